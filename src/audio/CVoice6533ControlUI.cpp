/*
 * Finds each child control of the headset's equaliser and microphone panel by name on every call,
 * through the paint manager, and casts it to the slider, option or combo it needs. A missing or
 * wrongly typed control makes a setter do nothing, and a getter return -1, 0 or an empty string.
 * The panel itself keeps only the chosen preset, the custom mode and the three groups'
 * availability. SetGroupAvailable and SetCustomMode together decide whether the custom equaliser
 * controls take input, and both must allow it. The combo's rows hold the custom equaliser names in
 * the order they were added.
 */
#include "audio/CVoice6533ControlUI.h"

#include "audio/AudioGroupView.h"
#include "ui/CPaintManagerUI.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"

namespace warden {

namespace {

// Numbered names: preset options 1 to kPresets and the band sliders are found as a prefix plus the
// number, so preset 4 is "6533_eq_option_4".
constexpr std::string_view kPresetPrefix = "6533_eq_option_";
constexpr std::string_view kBandPrefix = "6533_eq_hz_slider_";
constexpr std::string_view kCustomLayout = "custom_eq_option_layout";
constexpr std::string_view kCustomCombo = "custom_eq_name_combo";
constexpr std::string_view kCustomEdit = "custom_eq_name_edit";
constexpr std::string_view kMicOption = "6533_MicIn_option";
constexpr std::string_view kMonitorOption = "6533_MicMoniter_option";
constexpr std::string_view kMicSlider = "6533_MicIn_slider";
constexpr std::string_view kMonitorSlider = "6533_MicMoniter_slider";
// Height given to each row that AddCustomName adds to the combo.
constexpr int kCustomRowHeight = 30;

struct GroupNames {
    std::string_view layout;
    std::string_view label;
};
// Equaliser, microphone, monitor: the group's layout and its "unavailable"
// label.
constexpr std::array<GroupNames, 3> kGroups{{
    {"hs_eq_group", "hs_eq_unavailable"},
    {"hs_mic_group", "hs_mic_unavailable"},
    {"hs_monitor_group", "hs_monitor_unavailable"},
}};

// Slot of a group in kGroups and m_available. Any other group gives -1, which SetGroupAvailable
// ignores and IsGroupAvailable reports as unavailable.
int GroupIndex(AudioGroup group) {
    switch (group) {
        case AudioGroup::Equaliser:
            return 0;
        case AudioGroup::Microphone:
            return 1;
        case AudioGroup::Monitor:
            return 2;
        default:
            return -1;
    }
}

// For example, Numbered(kBandPrefix, 3) gives "6533_eq_hz_slider_3".
std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

}  // namespace

std::string_view CVoice6533ControlUI::GetClass() const {
    return kClassName;
}

void* CVoice6533ControlUI::GetInterface(std::string_view name) {
    if (name == kEqualiserPanelInterface) return static_cast<IEqualiserPanel*>(this);
    return name == kClassName ? this : CHorizontalLayoutUI::GetInterface(name);
}

// Searches this panel's subtree on each call, and gives null before the panel has a paint manager.
// The const_cast only serves the manager's non-const parameter.
CControlUI* CVoice6533ControlUI::Find(std::string_view name) const {
    return m_pManager != nullptr
               ? m_pManager->FindSubControlByName(const_cast<CVoice6533ControlUI*>(this), name)
               : nullptr;
}

// Also null when the named control exists but is not a slider; Option and Combo work the same way.
CSliderUI* CVoice6533ControlUI::Slider(std::string_view name) const {
    return dynamic_cast<CSliderUI*>(Find(name));
}

COptionUI* CVoice6533ControlUI::Option(std::string_view name) const {
    return dynamic_cast<COptionUI*>(Find(name));
}

CComboUI* CVoice6533ControlUI::Combo() const {
    return dynamic_cast<CComboUI*>(Find(kCustomCombo));
}

// The flag is stored first, so ShowGroup, and through it SetCustomMode, read the new value.
void CVoice6533ControlUI::SetGroupAvailable(AudioGroup group, bool available) {
    const int index = GroupIndex(group);
    if (index < 0) return;
    m_available[static_cast<size_t>(index)] = available;
    ShowGroup(group);
}

bool CVoice6533ControlUI::IsGroupAvailable(AudioGroup group) const {
    const int index = GroupIndex(group);
    return index >= 0 && m_available[static_cast<size_t>(index)];
}

// Reached only from SetGroupAvailable after its index check, so index is 0 to 2 here.
void CVoice6533ControlUI::ShowGroup(AudioGroup group) {
    const int index = GroupIndex(group);
    const GroupNames& names = kGroups[static_cast<size_t>(index)];
    ShowGroupAvailable(Find(names.layout), Find(names.label),
                       m_available[static_cast<size_t>(index)]);
    // The custom controls follow the mode within an available equaliser.
    if (group == AudioGroup::Equaliser) SetCustomMode(m_customMode);
}

// Every preset option is unselected first, so at most one stays selected. An out-of-range preset
// stores 0 and leaves none selected: SetPreset(14) makes GetPreset() return 0.
void CVoice6533ControlUI::SetPreset(int preset) {
    for (int n = 1; n <= kPresets; ++n) {
        if (COptionUI* option = Option(Numbered(kPresetPrefix, n))) option->Selected(false, false);
    }
    m_preset = preset >= 1 && preset <= kPresets ? preset : 0;
    if (m_preset == 0) return;
    if (COptionUI* option = Option(Numbered(kPresetPrefix, m_preset)))
        option->Selected(true, false);
}

// The mode is stored even while the equaliser is unavailable, so ShowGroup can apply it again when
// the group becomes available.
void CVoice6533ControlUI::SetCustomMode(bool custom) {
    m_customMode = custom;
    // An unavailable equaliser stays disabled whatever the mode.
    const bool enable = custom && IsGroupAvailable(AudioGroup::Equaliser);
    // No label is passed, because the custom layout has no unavailable label of its own.
    ShowGroupAvailable(Find(kCustomLayout), nullptr, enable);
}

void CVoice6533ControlUI::SetBandSlider(int band, int value) {
    if (CSliderUI* slider = Slider(Numbered(kBandPrefix, band))) slider->SetValue(value);
}

// -1 tells the caller that this band's slider is missing; HasBandSlider answers the same question
// without reading a value.
int CVoice6533ControlUI::GetBandSlider(int band) const {
    const CSliderUI* slider = Slider(Numbered(kBandPrefix, band));
    return slider != nullptr ? slider->GetValue() : -1;
}

bool CVoice6533ControlUI::HasBandSlider(int band) const {
    return Slider(Numbered(kBandPrefix, band)) != nullptr;
}

void CVoice6533ControlUI::SetMicrophoneOn(bool on) {
    if (COptionUI* option = Option(kMicOption)) option->Selected(on, false);
}

void CVoice6533ControlUI::SetMonitorOn(bool on) {
    if (COptionUI* option = Option(kMonitorOption)) option->Selected(on, false);
}

void CVoice6533ControlUI::SetMicSlider(int value) {
    if (CSliderUI* slider = Slider(kMicSlider)) slider->SetValue(value);
}

int CVoice6533ControlUI::GetMicSlider() const {
    const CSliderUI* slider = Slider(kMicSlider);
    return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetMonitorSlider(int value) {
    if (CSliderUI* slider = Slider(kMonitorSlider)) slider->SetValue(value);
}

int CVoice6533ControlUI::GetMonitorSlider() const {
    const CSliderUI* slider = Slider(kMonitorSlider);
    return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetCustomName(const std::string& name) {
    if (CControlUI* edit = Find(kCustomEdit)) edit->SetText(name);
}

std::string CVoice6533ControlUI::GetCustomName() const {
    const CControlUI* edit = Find(kCustomEdit);
    return edit != nullptr ? std::string(edit->GetText()) : std::string();
}

// Each row keeps the name both as its text and as user data. Names are not compared, so a repeated
// name gets a second row.
void CVoice6533ControlUI::AddCustomName(const std::string& name) {
    CComboUI* combo = Combo();
    if (combo == nullptr) return;
    auto* row = new CListLabelElementUI();
    row->SetFixedHeight(kCustomRowHeight);
    // Shown as typed, even a name that looks like a text id.
    row->SetResourceText(false);
    row->SetText(name);
    row->SetUserData(name);
    combo->Add(row);
}

int CVoice6533ControlUI::GetCustomSelection() const {
    const CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCurSel() : -1;
}

int CVoice6533ControlUI::GetCustomCount() const {
    const CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCount() : 0;
}

std::string CVoice6533ControlUI::GetCustomNameAt(int index) const {
    const CComboUI* combo = Combo();
    const CControlUI* row = combo != nullptr ? combo->GetItemAt(index) : nullptr;
    return row != nullptr ? std::string(row->GetText()) : std::string();
}

// An index outside the combo's rows clears the current selection instead, so -1 means no custom
// equaliser is chosen. The name edit is emptied in every case, even when there is no combo.
void CVoice6533ControlUI::SelectCustom(int index) {
    if (CComboUI* combo = Combo()) {
        if (index >= 0 && index < combo->GetCount()) {
            combo->SelectItem(index, false, false);
        } else if (combo->GetCurSel() >= 0) {
            combo->UnSelectItem(combo->GetCurSel());
        }
    }
    SetCustomName("");
}

// Out-of-range indexes are ignored, including the -1 that GetCustomSelection gives when nothing is
// chosen.
void CVoice6533ControlUI::RemoveCustom(int index) {
    CComboUI* combo = Combo();
    if (combo != nullptr && index >= 0 && index < combo->GetCount()) combo->RemoveAt(index);
}

void CVoice6533ControlUI::RemoveAllCustom() {
    if (CComboUI* combo = Combo()) combo->RemoveAll();
}

}  // namespace warden
