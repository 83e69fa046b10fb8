// The mouse page: DPI stages, polling rate, pointer settings, the key
// function list and the settings pages.

#include <algorithm>

#include "devices/COrmandelMouseDevice.h"
#include "devices/KeyFunctionNames.h"
#include "devices/MouseSettingsBlock.h"
#include "macros/MacroList.h"
#include "platform/Trace.h"
#include "platform/pointer/IPointerSettings.h"
#include "platform/pointer/PointerFormulas.h"
#include "profiles/KeyCodeTables.h"
#include "ui/CResourceManager.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/CLabelUI.h"
#include "ui/controls/CLinearLayoutUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"
#include "ui/controls/CTabLayoutUI.h"

namespace warden {

namespace {

// Key records of this kind whose high byte is below kGunCount are named from the localized
// gun_N_txt texts instead of the shared key function names.
constexpr uint8_t kGunKind = 0x72;
constexpr int kGunCount = 4;
constexpr int kKeyRowHeight = 25;
constexpr Color kKeyNameColour = 0xFFFFFFFF;
constexpr Color kFunctionColour = 0xFF0099FF;

// Returns the localized text for a resource key from the shared resource manager.
std::string Text(std::string_view key) {
    return CResourceManager::GetInstance().GetText(key);
}

// A row of the key function list: the key's name beside its function.
CListContainerElementUI* MakeKeyRow() {
    // RefreshKeyFunctionList relies on this shape: the row's item 0 is the line, and the line's
    // items 0 and 1 are the name label and the function label.
    auto* row = new CListContainerElementUI;
    row->SetFixedHeight(kKeyRowHeight);
    auto* line = new CHorizontalLayoutUI;
    auto* name = new CLabelUI;
    name->SetFixedWidth(200);
    name->SetTextColor(kKeyNameColour);
    auto* function = new CLabelUI;
    function->SetFixedWidth(180);
    function->SetTextColor(kFunctionColour);
    line->Add(name);
    line->Add(function);
    row->Add(line);
    // New rows start hidden and disabled. A refresh shows a row only when its key's button is
    // shown, and rows padded in for skipped keys stay hidden and blank.
    row->SetVisible(false);
    row->SetEnabled(false);
    return row;
}

}  // namespace

// Returns null when no control has this name or the control does not expose the Slider interface,
// so every caller checks before use.
CSliderUI* COrmandelMouseDevice::Slider(std::string_view name) {
    CControlUI* control = Find(name);
    return control ? static_cast<CSliderUI*>(control->GetInterface("Slider")) : nullptr;
}

// Builds the indexed name: for example, prefix "DPI_slider_" with index 3 looks up "DPI_slider_3".
CSliderUI* COrmandelMouseDevice::Slider(std::string_view prefix, int index) {
    return Slider(std::string(prefix) + std::to_string(index));
}

COptionUI* COrmandelMouseDevice::Option(std::string_view name) {
    CControlUI* control = Find(name);
    return control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
}

// --- Showing the profile -------------------------------------------------------

void COrmandelMouseDevice::ApplyProfile() {
    LoadPanelLists();
    RefreshKeyFunctionList();
    ShowLightRecord();
    // Each stored stage, up to kStageRows, is shown checked at its stored X position. Rows past
    // the stored list keep whatever they showed.
    for (size_t i = 0; i < m_stages.size() && i < kStageRows; ++i) {
        ShowStageEnabled(static_cast<int>(i), true);
        ShowStageSlider(static_cast<int>(i), m_stages[i].dpiX);
    }
    ShowPointerControls();
    ApplyPointerSettings();
    // The high half of system word 2 holds the polling option, and its low half holds the wheel
    // slider.
    ShowPollingRate(HighHalf(m_systemWords[2]));
}

void COrmandelMouseDevice::ShowPointerControls() {
    // The system words pack two halves each. Word 0 holds the double-click slider (low) and the
    // pointer speed (high); word 1 holds precision (low) and page scrolling (high); word 2 holds
    // wheel lines (low) and the polling option (high).
    if (CSliderUI* speed = Slider("pointer_speed_slider"))
        speed->SetValue(HighHalf(m_systemWords[0]));
    if (COptionUI* precision = Option("pointer_precision_check")) {
        precision->Selected(LowHalf(m_systemWords[1]) == 1, false);
    }
    if (CSliderUI* click = Slider("double_click_slider"))
        click->SetValue(LowHalf(m_systemWords[0]));
    if (COptionUI* page = Option("scrolls_page_check")) {
        page->Selected(HighHalf(m_systemWords[1]) != 0, false);
    }
    if (CSliderUI* wheel = Slider("scroll_speed_slider"))
        wheel->SetValue(LowHalf(m_systemWords[2]));
}

void COrmandelMouseDevice::ApplyPointerSettings() {
    const std::shared_ptr<IPointerSettings> desktop = PointerSettings();
    const uint16_t precision = LowHalf(m_systemWords[1]);
    // Only 0 and 1 are pushed to the desktop. Any other stored value leaves the desktop's
    // precision setting unchanged.
    if (precision <= 1) desktop->SetPointerPrecision(precision == 1);
    desktop->SetPointerSpeed(pointer::SpeedFromSlider(HighHalf(m_systemWords[0])));
    const CSliderUI* click = Slider("double_click_slider");
    // Without the slider, its range is taken as 10, the same fallback that SetDoubleClickSpeed
    // uses.
    const int clickMax = click ? click->GetMaxValue() : 10;
    desktop->SetDoubleClickTime(pointer::DoubleClickMs(LowHalf(m_systemWords[0]), clickMax));
    desktop->SetWheelLines(
        pointer::WheelLines(HighHalf(m_systemWords[1]) != 0, LowHalf(m_systemWords[2])));
}

// --- DPI stages ------------------------------------------------------------------

void COrmandelMouseDevice::ShowStageEnabled(int stage, bool enabled) {
    if (stage < 0 || stage >= kStageRows) return;
    if (CControlUI* row = Find("DPI_layout_", stage)) row->SetEnabled(enabled);
    COptionUI* box = Option("DPI_enable_check_" + std::to_string(stage));
    if (box != nullptr) box->Selected(enabled, false);
    std::vector<COptionUI*> boxes;
    for (int i = 0; i < kStageRows; ++i) {
        if (COptionUI* other = Option("DPI_enable_check_" + std::to_string(i)))
            boxes.push_back(other);
    }
    // Checking any stage re-enables every box, since no box is the last checked one any more.
    if (enabled) {
        for (COptionUI* other : boxes) other->SetEnabled(true);
        return;
    }
    // The last checked stage cannot be switched off.
    const auto checked =
        std::count_if(boxes.begin(), boxes.end(), [](COptionUI* b) { return b->IsSelected(); });
    // For example, with stages 0 and 2 checked, unchecking 2 leaves one checked box, so box 0 is
    // disabled until another stage is checked.
    if (checked != 1) return;
    for (COptionUI* other : boxes) {
        if (other->IsSelected()) other->SetEnabled(false);
    }
}

int COrmandelMouseDevice::SetStageEnabled(int stage, bool enabled) {
    if (stage < 0 || stage >= kStageRows) return 0;
    ShowStageEnabled(stage, enabled);
    // StageRecord first grows the list when this stage has no record yet.
    StageRecord(stage).enable = enabled ? 1 : 0;
    return StoreStages();
}

bool COrmandelMouseDevice::IsStageEnabled(int stage) {
    COptionUI* box = Option("DPI_enable_check_" + std::to_string(stage));
    return box != nullptr && box->IsSelected();
}

void COrmandelMouseDevice::ShowStageSlider(int stage, int position) {
    if (stage < 0 || stage >= kStageRows) return;
    const int p = std::clamp(position, 0, mouseblock::kMaxPosition);
    const bool active = stage == m_profile.GetActiveStage();
    if (CSliderUI* slider = Slider("DPI_slider_", stage)) {
        slider->SetValue(p);
        slider->SetBkImage(active ? "Control/SliderBar_BK3.png" : "Control/SliderBar_BK1.png");
        slider->SetThumbImage(active ? "Control/SliderBar2_Thumb.png"
                                     : "Control/SliderBar1_Thumb.png");
    }
    if (CControlUI* edit = Find("DPI_edit_", stage)) {
        // The edit shows the DPI for the clamped position at the device's step, replacing any text
        // typed before.
        edit->SetText(std::to_string(mouseblock::DpiOfPosition(p, m_deviceInfo.DpiStep())));
    }
}

int COrmandelMouseDevice::SetStageSlider(int stage, int position) {
    if (stage < 0 || stage >= kStageRows) return 0;
    const int p = std::clamp(position, 0, mouseblock::kMaxPosition);
    ShowStageSlider(stage, p);
    StageRecord(stage).dpiX = static_cast<uint16_t>(p);
    return StoreStages();
}

DPIStageRecord& COrmandelMouseDevice::StageRecord(int stage) {
    // A stage past the profile's stored ones takes what its row shows, so
    // that a reload shows the row as the user left it.
    while (m_stages.size() <= static_cast<size_t>(stage)) {
        const int row = static_cast<int>(m_stages.size());
        DPIStageRecord record;
        const COptionUI* box = Option("DPI_enable_check_" + std::to_string(row));
        // A missing check box counts as enabled. For example, with two stored stages, asking for
        // stage 4 appends records for rows 2, 3 and 4 in turn.
        record.enable = box == nullptr || box->IsSelected() ? 1 : 0;
        record.dpiX =
            static_cast<uint16_t>(std::clamp(GetStageSlider(row), 0, mouseblock::kMaxPosition));
        m_stages.push_back(record);
    }
    return m_stages[static_cast<size_t>(stage)];
}

int COrmandelMouseDevice::GetStageSlider(int stage) {
    CSliderUI* slider = Slider("DPI_slider_", stage);
    return slider ? slider->GetValue() : 0;
}

int COrmandelMouseDevice::GetStageEdit(int stage) {
    CControlUI* edit = Find("DPI_edit_", stage);
    if (edit == nullptr) return 0;
    // Text that is not a number reads as the device's lowest DPI, and values above 10000 read as
    // 10000.
    return mouseblock::ParseDpiText(edit->GetText(), m_deviceInfo.LowestDpi());
}

void COrmandelMouseDevice::ConfirmStageEdit(int stage) {
    if (Find("DPI_edit_", stage) == nullptr) return;
    // Going through the position snaps the typed value. With a step of 100, 5150 becomes position
    // 48, and the edit is rewritten as 5000.
    SetStageSlider(stage, mouseblock::PositionOfDpi(GetStageEdit(stage)));
}

void COrmandelMouseDevice::SetDPIStageList(const std::vector<DPIStageRecord>& list) {
    // Replaces the cached stages only: nothing is shown, saved or sent.
    m_stages = list;
}

int COrmandelMouseDevice::StoreStages() {
    m_profile.SetDPIStages(m_stages);
    Save();
    // The profile is saved before sending, and the result is whatever SendCurrent returns.
    return SendCurrent();
}

// --- Polling rate and system words ----------------------------------------------

void COrmandelMouseDevice::ShowPollingRate(int index) {
    // An out-of-range index shows option 0, the same value that BuildBlock writes for it.
    const int shown = mouseblock::PollingOption(index);
    for (int i = 0; i < mouseblock::kPollingOptions; ++i) {
        if (COptionUI* option = Option("polling_rate_option_" + std::to_string(i))) {
            option->Selected(i == shown, false);
        }
    }
}

int COrmandelMouseDevice::SelectPollingRate(int index) {
    const int shown = mouseblock::PollingOption(index);
    ShowPollingRate(shown);
    // The shown index is stored rather than the raw one, so an out-of-range request stores 0.
    m_systemWords[2] = PackHalves(LowHalf(m_systemWords[2]), static_cast<uint32_t>(shown));
    StoreSystemWords();
    return SendCurrent();
}

void COrmandelMouseDevice::SetSystemWords(uint32_t word1, uint32_t word2, uint32_t word3) {
    m_systemWords = {word1, word2, word3};
    // Updates the cache and the profile without calling Save, unlike StoreSystemWords.
    m_profile.SetSystemStages(word1, word2, word3);
}

void COrmandelMouseDevice::StoreSystemWords() {
    m_profile.SetSystemStages(m_systemWords[0], m_systemWords[1], m_systemWords[2]);
    Save();
}

int COrmandelMouseDevice::SetPointerSpeed(int slider) {
    m_systemWords[0] = PackHalves(LowHalf(m_systemWords[0]), static_cast<uint32_t>(slider));
    StoreSystemWords();
    // Each pointer setter stores its word and saves first, then returns the desktop setter's
    // result.
    return PointerSettings()->SetPointerSpeed(pointer::SpeedFromSlider(slider));
}

int COrmandelMouseDevice::SetPointerPrecision(bool on) {
    m_systemWords[1] = PackHalves(on ? 1 : 0, HighHalf(m_systemWords[1]));
    StoreSystemWords();
    return PointerSettings()->SetPointerPrecision(on);
}

int COrmandelMouseDevice::SetWheelLines(int slider) {
    // Moving the wheel slider leaves page scrolling.
    m_systemWords[1] = PackHalves(LowHalf(m_systemWords[1]), 0);
    m_systemWords[2] = PackHalves(static_cast<uint32_t>(slider), HighHalf(m_systemWords[2]));
    if (COptionUI* page = Option("scrolls_page_check")) page->Selected(false, false);
    StoreSystemWords();
    return PointerSettings()->SetWheelLines(pointer::WheelLines(false, slider));
}

int COrmandelMouseDevice::SetScrollsPage(bool on) {
    m_systemWords[1] = PackHalves(LowHalf(m_systemWords[1]), on ? 1 : 0);
    StoreSystemWords();
    // The line count comes from the new flag together with the wheel slider kept in word 2's low
    // half.
    return PointerSettings()->SetWheelLines(pointer::WheelLines(on, LowHalf(m_systemWords[2])));
}

int COrmandelMouseDevice::SetDoubleClickSpeed(int slider) {
    m_systemWords[0] = PackHalves(static_cast<uint32_t>(slider), HighHalf(m_systemWords[0]));
    StoreSystemWords();
    const CSliderUI* click = Slider("double_click_slider");
    return PointerSettings()->SetDoubleClickTime(
        pointer::DoubleClickMs(slider, click ? click->GetMaxValue() : 10));
}

void COrmandelMouseDevice::SelectSettingsPage(int index) {
    if (CControlUI* control = Find("mouse_device_seting_layout")) {
        if (auto* tabs = static_cast<CTabLayoutUI*>(control->GetInterface("TabLayout"))) {
            // An out-of-range index shows tab 0.
            tabs->SelectItem(index >= 0 && index < tabs->GetCount() ? index : 0);
        }
    }
    // The light picture may have come into sight: show its zones now.
    PreviewComesIntoSight();
    CControlUI* options = Find("mouse_option_layout");
    if (options == nullptr) return;
    const std::string chosen = "mouse_device_seting_option_" + std::to_string(index);
    // Only the option whose name matches this index stays selected, and every other option in the
    // layout is cleared.
    options->ForEach([&](CControlUI* control) {
        if (auto* option = static_cast<COptionUI*>(control->GetInterface("Option"))) {
            option->Selected(control->GetName() == chosen, false);
        }
        return false;
    });
}

// --- Keys -----------------------------------------------------------------------

void COrmandelMouseDevice::SetKeyList(const std::vector<KeyAssignmentRecord>& list) {
    m_keyList = list;
    m_profile.SetKeyList(list);
}

void COrmandelMouseDevice::SelectKey(int key) {
    COrmandelUSBDevice::SelectKey(key);
    ShowKeyInPanel(key, m_keyList);
}

int COrmandelMouseDevice::StoreKeyAssignment(int key, KeyCode code) {
    // When StoreKeyCode returns false, this returns 0 without redrawing the list.
    if (!StoreKeyCode(m_keyList, key, code)) return 0;
    RefreshKeyFunctionList();
    return 1;
}

void COrmandelMouseDevice::CheckMacroAssignments() {
    LoadPanelLists();
    // Macro names are reloaded first, so assignments are checked against the current macro count.
    // The list is written back and redrawn only when some assignment was reset.
    if (!ResetMissingMacroAssignments(m_keyList, m_macroNames.size())) return;
    SetKeyList(m_keyList);
    RefreshKeyFunctionList();
}

void COrmandelMouseDevice::RefreshKeyFunctionList() {
    CControlUI* control = Find("device_setkeyinfo_list");
    auto* list = control ? static_cast<CListUI*>(control->GetInterface("List")) : nullptr;
    // Rows are rebuilt on every refresh, and row i belongs to key i.
    if (list != nullptr) list->RemoveAll();
    for (size_t i = 0; i < m_keyList.size(); ++i) {
        const KeyAssignmentRecord& key = m_keyList[i];
        std::optional<std::string> function;
        if (key.kind == kGunKind && key.high < kGunCount) {
            function = Text("gun_" + std::to_string(key.high + 1) + "_txt");
        } else {
            function = KeyFunctionName({key.kind, key.high, key.low}, m_macroNames, &Text);
        }
        CControlUI* button = i < m_keyButtons.size() ? m_keyButtons[i] : nullptr;
        // A key with no function name or no button gets neither a tooltip nor a filled row. If a
        // later key is shown, the loop below pads in blank hidden rows for such keys.
        if (!function || button == nullptr) continue;
        const std::string title =
            i < kMouseFactoryKeys.size() ? Text(kMouseFactoryKeys[i].name) : "";
        // The tooltip is the key's name, a newline, then its function. Keys past the factory key
        // table have an empty name.
        button->SetToolTip(title + "\n" + *function);
        if (list == nullptr) continue;
        while (list->GetCount() <= static_cast<int>(i)) list->Add(MakeKeyRow());
        auto* row = static_cast<CContainerUI*>(list->GetItemAt(static_cast<int>(i)));
        auto* line = static_cast<CContainerUI*>(row->GetItemAt(0));
        line->GetItemAt(0)->SetText(title);
        line->GetItemAt(1)->SetText(*function);
        // A key button on a picture view not shown still has its row.
        row->SetVisible(button->IsOwnVisible());
    }
}

}  // namespace warden
