// The keyboard's page: binding its controls and panels, showing the
// profile's settings and key labels, and the macro check of the key list.
// Every control is looked up by name and may be missing.

#include <string>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/IKeyPanel.h"
#include "devices/IKeySetMark.h"
#include "devices/ILightingPanel.h"
#include "devices/IMacroPanel.h"
#include "devices/KeyFunctionNames.h"
#include "macros/MacroFiles.h"
#include "macros/MacroList.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "ui/CResourceManager.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CProgressUI.h"

namespace warden {

namespace {

// The container whose key buttons BindKeyButtons binds.
constexpr std::string_view kKeyLightContainer = "keyboard_device_key_light";
// The key button that SetPageTab enables on tab 1 and disables on tab 2.
constexpr int kFunctionKey = 110;
constexpr int kLightingTab = 1;
constexpr int kKeyTab = 2;
// Repeat delay choice n means (n + 1) * 250 ms: choice 0 is 250 ms and choice 3 is 1000 ms.
constexpr int kRepeatDelayUnitMs = 250;

// The interface `name` of `control`, or null when either is missing.
template <typename Interface>
Interface* PanelOf(CControlUI* control, std::string_view name) {
    // The result is cast without a check, so `name` must be the name under which the control
    // exposes Interface.
    return control ? static_cast<Interface*>(control->GetInterface(name)) : nullptr;
}

// Values outside 0 to count - 1, negatives included, fall back to choice 0, so one option is
// always selected.
int ChoiceOrZero(int value, int count) {
    return value >= 0 && value < count ? value : 0;
}

}  // namespace

void COrmandelKeyboardDevice::BindLayout() {
    InitLayout();
}

// Without a layout file, the page shows no zones and no keys and binds nothing more. Otherwise the
// buttons and the profile, lighting, macro and key panels are bound in that order, and the macro
// names are loaded before InitKeyPanel receives them.
void COrmandelKeyboardDevice::InitLayout() {
    if (GetLayoutFile().empty()) {
        SetZoneCount(0);
        SetKeyCount(0);
        return;
    }
    m_keyButtonContainer = FindPageControl(kKeyLightContainer);
    // Looked up once: relabelling translates two texts per key.
    m_textProbe = FindPageControl("text_test");
    if (m_keyButtonContainer) BindKeyButtons(*m_keyButtonContainer);
    InitProfilePanel(kKindKeyboard);
    InitLightingPanel(kKindKeyboard);
    if (auto* panel =
            PanelOf<IMacroPanel>(FindPageControl("MacroControlItem"), kMacroPanelInterface)) {
        // Each change to the macro list rechecks the key assignments against the new names.
        panel->SetListChanged([this] { CheckMacroAssignments(); });
        panel->SetMacroFolder(UserFolder());
    }
    m_macroNames = LoadMacroNames();
    InitKeyPanel(kKindKeyboard, *this, m_macroNames);
}

// Uses the probe label when it exists, setting and reading back its text, so the key goes through
// the page's own text path. Without it, the resource manager translates.
std::string COrmandelKeyboardDevice::Translate(std::string_view key) {
    if (CControlUI* label = m_textProbe) {
        label->SetText(key);
        return label->GetText();
    }
    return CResourceManager::GetInstance().GetText(key);
}

void COrmandelKeyboardDevice::SelectOption(std::string_view name, bool selected) {
    // "Option" is the interface name under which the control exposes COptionUI.
    if (auto* option = PanelOf<COptionUI>(FindPageControl(name), "Option")) {
        option->Selected(selected, false);
    }
}

// Selects option prefix + selected among prefix0 to prefix(count - 1) and clears the rest. A
// `selected` outside that range clears them all.
void COrmandelKeyboardDevice::SelectNumbered(std::string_view prefix, int selected, int count) {
    for (int i = 0; i < count; ++i)
        SelectOption(std::string(prefix) + std::to_string(i), i == selected);
}

// The lists are loaded before the labels, because the labels name macros from m_macroNames. System
// word 0 holds the repeat rate in its low half and the delay in its high half, word 1 holds the
// report rate in its high half and a flag, and word 2 holds two flags.
void COrmandelKeyboardDevice::ApplyProfile() {
    LoadPanelLists();
    RefreshKeyLabels();
    ShowLightRecord();
    const SystemWords& w = m_systemWords;
    // Cleared as well as set, so that another profile's flags do not linger.
    SelectOption("winlockflag_option", HighHalf(w[2]) != 0);
    SelectOption("wflag_option", LowHalf(w[2]) != 0);
    SelectOption("6flag_option", LowHalf(w[1]) != 0);
    if (auto* slider = PanelOf<CProgressUI>(FindPageControl("repeat_rate_slider"), "Progress")) {
        slider->SetValue(LowHalf(w[0]));
    }
    ShowRepeatDelay(HighHalf(w[0]));
    if (CControlUI* edit = FindPageControl("repeat_input_richedit")) {
        edit->SetText("");
        edit->SetToolTip(Translate("Repeat_input_text"));
    }
    SelectNumbered("polling_rate_option_", ReportRateChoice(static_cast<int>(HighHalf(w[1]))),
                   kReportRateChoices);
}

// The delay is first brought into range. Choice 2, for example, shows 2 * 250 + 250 = 750ms.
void COrmandelKeyboardDevice::ShowRepeatDelay(int delay) {
    delay = ChoiceOrZero(delay, kRepeatDelayChoices);
    SelectNumbered("repeat_delay_check_", delay, kRepeatDelayChoices);
    if (CControlUI* label = FindPageControl("repeat_delay_time_label1")) {
        label->SetText(Translate("Repeat_Delay_Time") +
                       std::to_string(delay * kRepeatDelayUnitMs + kRepeatDelayUnitMs) + "ms");
    }
}

void COrmandelKeyboardDevice::ClearRepeatTest() {
    if (CControlUI* edit = FindPageControl("repeat_input_richedit")) edit->SetText("");
}

std::vector<std::string> COrmandelKeyboardDevice::LoadMacroNames() {
    std::vector<std::string> names;
    for (const MacroListEntry& entry : LoadMacroList(UserFolder())) names.push_back(entry.name);
    return names;
}

// Reloads the default light list and the macro names, and passes them to whichever panels exist.
void COrmandelKeyboardDevice::LoadPanelLists() {
    m_defaultLightList = ReadJsonValue(DefaultFolder() / "default_light.json");
    if (ILightingPanel* panel = LightingPanel()) {
        panel->FillEffectLists(m_defaultLightList, m_lightConfig);
    }
    m_macroNames = LoadMacroNames();
    if (IKeyPanel* panel = GetKeyPanel()) panel->SetMacroNames(m_macroNames);
}

// Only assignments that have a function name and a button are shown. The text is the UI key's
// standard name, or empty beyond kUiKeys, and the tooltip is name + Key_Set + function. The mark
// image is hidden when name and function are equal, ignoring case.
void COrmandelKeyboardDevice::RefreshKeyLabels() {
    const TranslateText translate = [this](std::string_view key) { return Translate(key); };
    const auto& buttons = GetKeyButtons();
    for (size_t i = 0; i < m_assignments.size(); ++i) {
        const KeyAssignmentRecord& entry = m_assignments[i];
        const std::optional<std::string> function =
            KeyFunctionName({entry.kind, entry.high, entry.low}, m_macroNames, translate);
        if (!function || i >= buttons.size() || buttons[i] == nullptr) continue;
        const std::string name = i < kUiKeys ? KeyName(kStandardKeyCodes[i], translate) : "";
        CControlUI* button = buttons[i];
        button->SetText(name);
        if (auto* mark = PanelOf<IKeySetMark>(button, kKeySetMarkInterface)) {
            mark->SetKeySetImageHidden(EqualsNoCase(name, *function));
        }
        button->SetToolTip(name + Translate("Key_Set") + *function);
    }
}

// Reloads the macro names and resets every assignment that refers to a macro index no longer
// present. Only when something was reset is the list stored in the profile and the panels and
// labels refreshed.
void COrmandelKeyboardDevice::CheckMacroAssignments() {
    LoadPanelLists();
    if (!ResetMissingMacroAssignments(m_assignments, m_macroNames.size())) return;
    SetKeyList(m_assignments);
    LoadPanelLists();
    RefreshKeyLabels();
}

// Tabs other than 1 and 2 leave button 110 as it was, and a missing button is skipped.
void COrmandelKeyboardDevice::SetPageTab(int tab) {
    COrmandelUSBDevice::SetPageTab(tab);
    const auto& buttons = GetKeyButtons();
    if (static_cast<size_t>(kFunctionKey) >= buttons.size() || !buttons[kFunctionKey]) return;
    if (tab == kLightingTab) buttons[kFunctionKey]->SetEnabled(true);
    if (tab == kKeyTab) buttons[kFunctionKey]->SetEnabled(false);
}

void COrmandelKeyboardDevice::SelectKey(int key) {
    COrmandelUSBDevice::SelectKey(key);
    ShowKeyInPanel(key, m_assignments);
}

// Keeps the device's copy of the assignments and the profile's copy the same.
void COrmandelKeyboardDevice::SetKeyList(const std::vector<KeyAssignmentRecord>& list) {
    m_assignments = list;
    m_profile.SetKeyList(list);
}

// Returns 0 and leaves the labels alone when StoreKeyCode refuses the code.
int COrmandelKeyboardDevice::StoreKeyAssignment(int key, KeyCode code) {
    if (!StoreKeyCode(m_assignments, key, code)) return 0;
    RefreshKeyLabels();
    return 1;
}

}  // namespace warden
