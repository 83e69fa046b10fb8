/*
 * Edits macros: a list of macro names loaded from a folder, and a list of event rows for the
 * selected macro, filled by hand or recorded from hook messages. Controls are looked up by name
 * through the paint manager on every call, without a cache. Selecting a macro reloads its rows
 * from the folder. Each move, delete or insert, and the end of each recording, writes the rows
 * back through SaveSelectedMacro, which queues the write. During recording, BeginRecording locks
 * the lists and edit tabs, OnHookMessage turns hook records into events through m_recorder, Record
 * inserts them, and EndRecording unlocks and saves. Most panel actions are refused while a
 * recording runs.
 */
#include "panels/CMacroControlUI.h"

#include <algorithm>
#include <array>

#include "macros/MacroList.h"
#include "macros/MouseActionTable.h"
#include "panels/MacroRows.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"

namespace warden {

namespace {

constexpr std::string_view kNameList = "macro_name_list";
constexpr std::string_view kActionLayout = "macro_action_layout";
constexpr std::string_view kActionList = "macro_action_list";
constexpr std::string_view kNameTab = "macro_name_tab";
constexpr std::string_view kActionEditTab = "macro_tab_macroaction_edit";
constexpr std::string_view kDelayEditTab = "macro_tab_macrodelay_edit";
constexpr std::string_view kStartButton = "macro_btn_starredio";
constexpr std::string_view kStopButton = "macro_btn_stopredio";
constexpr std::string_view kCheckTime = "macro_check_time";
constexpr std::string_view kFixedTimeEdit = "macro_fixed_time_edit";

// The edit that holds the distance, and the type byte passed to MoveEvent. The array index is the
// direction argument of InsertMove: 0 left, 1 right, 2 up, 3 down.
struct MoveRow {
    std::string_view edit;
    uint8_t typeByte;
};
constexpr std::array<MoveRow, 4> kMoves{{
    {"mouse_x_left_edit", 0x84},
    {"mouse_x_right_edit", 0x04},
    {"mouse_y_up_edit", 0x85},
    {"mouse_y_down_edit", 0x05},
}};

// The menu's button items by prefix: the press row of MouseActionTable.
struct ButtonItem {
    std::string_view prefix;
    size_t pressRow;
};
// The release row always follows the press row, so "middle_up" inserts row 5.
constexpr std::array<ButtonItem, 5> kButtonItems{{
    {"left_", 0},
    {"right_", 2},
    {"middle_", 4},
    {"forward_", 6},
    {"back_", 8},
}};

enum class Insertion { Append, Before, After, Replace };

// The handler is a hook message's offset from KeyboardMacro, so the keyboard handlers 0-3 and the
// mouse handlers 4 and up map alike: handler 6 gives 6 % 4 = 2, which is After. The order of the
// enum's values must stay as it is.
Insertion InsertionOfHandler(size_t handler) {
    return static_cast<Insertion>(handler % 4);
}

// Only these four modes can start a recording; BeginRecording refuses any other mode.
bool IsRecordingMode(uint32_t mode) {
    return mode == hook::HOOK_MODE_MACRO || mode == hook::HOOK_MODE_MACRO_PREVIOUS ||
           mode == hook::HOOK_MODE_MACRO_LATER || mode == hook::HOOK_MODE_MACRO_SINGLE;
}

// A disabled container still passes clicks to its children: the whole
// tree changes.
void SetTreeEnabled(CControlUI* control, bool enabled) {
    // Accepts null, so a control the skin lacks is simply skipped.
    if (control == nullptr) return;
    control->ForEach([enabled](CControlUI* c) {
        c->SetEnabled(enabled);
        return false;
    });
}

// Digits only, as an unsigned number saturating beyond 32 bits.
uint32_t UnsignedText(std::string_view text) {
    // A negative result from ParseDelayText becomes 0.
    const int32_t value = ParseDelayText(text);
    return value < 0 ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

std::string_view CMacroControlUI::GetClass() const {
    return "MacroControlUI";
}

void* CMacroControlUI::GetInterface(std::string_view name) {
    if (name == kMacroActionsInterface) return static_cast<IRoutedPanel*>(this);
    if (name == kMacroPanelInterface) return static_cast<IMacroPanel*>(this);
    return name == kClassName ? this : CVerticalLayoutUI::GetInterface(name);
}

void CMacroControlUI::DoEvent(TEventUI& event) {
    // The timer fires only once, because its first tick kills it. The scroll to the selected row
    // therefore runs on a later tick, not inside Record.
    if (event.Type == UIEVENT_TIMER && event.wParam == kScrollTimer) {
        if (m_pManager != nullptr) m_pManager->KillTimer(this, kScrollTimer);
        if (CListUI* list = ActionList(); list != nullptr && list->GetCurSel() >= 0)
            list->EnsureVisible(list->GetCurSel());
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}

CControlUI* CMacroControlUI::Find(std::string_view name) const {
    return m_pManager ? m_pManager->FindSubControlByName(const_cast<CMacroControlUI*>(this), name)
                      : nullptr;
}

CListUI* CMacroControlUI::NameList() const {
    CControlUI* control = Find(kNameList);
    return control ? static_cast<CListUI*>(control->GetInterface("List")) : nullptr;
}

CListUI* CMacroControlUI::ActionList() const {
    CControlUI* control = Find(kActionList);
    return control ? static_cast<CListUI*>(control->GetInterface("List")) : nullptr;
}

// --- Macro list -------------------------------------------------------------------

void CMacroControlUI::SetMacroFolder(const std::filesystem::path& userFolder) {
    m_folder = userFolder;
    // The first macro of the folder gets selected, or none when the folder has no macros.
    const std::vector<MacroListEntry> entries = LoadMacroList(m_folder);
    ShowMacroList(entries, entries.empty() ? std::string() : entries.front().guid);
}

void CMacroControlUI::RefreshMacroList() {
    // The list is not reloaded while recording. The selected macro is found again by its guid,
    // which is the row's user data; if that guid is gone, nothing is selected.
    if (IsRecording()) return;
    CListUI* list = NameList();
    CControlUI* selected =
        list != nullptr && list->GetCurSel() >= 0 ? list->GetItemAt(list->GetCurSel()) : nullptr;
    ShowMacroList(LoadMacroList(m_folder), selected ? selected->GetUserData() : std::string());
}

void CMacroControlUI::ShowMacroList(const std::vector<MacroListEntry>& entries,
                                    const std::string& selectGuid) {
    CListUI* list = NameList();
    if (list == nullptr) return;
    list->RemoveAll();
    int select = -1;
    for (const MacroListEntry& entry : entries) {
        auto* row = new CListLabelElementUI;
        row->SetText(entry.name);
        row->SetUserData(entry.guid);
        // The count before Add is the new row's index. If guids repeat, the last match is
        // selected.
        if (!selectGuid.empty() && entry.guid == selectGuid) select = list->GetCount();
        list->Add(row);
    }
    // An index of -1 clears the selection and empties the action list.
    SelectMacro(select);
}

bool CMacroControlUI::SelectMacro(int index) {
    CListUI* list = NameList();
    // A negative index clears the selection. Every accepted call reloads the rows from the folder,
    // so unsaved row edits are lost.
    if (list == nullptr || IsRecording() || index >= list->GetCount()) return false;
    if (index < 0) {
        list->UnSelectItem(list->GetCurSel());
    } else {
        list->SelectItem(index, false, false);
    }
    LoadSelectedMacro();
    return true;
}

int CMacroControlUI::SelectedMacro() const {
    CListUI* list = NameList();
    return list != nullptr ? list->GetCurSel() : -1;
}

bool CMacroControlUI::AddMacro() {
    if (IsRecording() || m_folder.empty()) return false;
    // The namespace-qualified free function, not this member; an empty result counts as failure.
    // m_listChanged is called before the list is reloaded, and then the last row is selected.
    if (::warden::AddMacro(m_folder).empty()) return false;
    if (m_listChanged) m_listChanged();
    ShowMacroList(LoadMacroList(m_folder), {});
    CListUI* list = NameList();
    return list != nullptr && SelectMacro(list->GetCount() - 1);
}

void CMacroControlUI::EnableEditor(bool enabled) {
    SetTreeEnabled(Find(kActionLayout), enabled);
}

void CMacroControlUI::LoadSelectedMacro() {
    CListUI* rows = ActionList();
    if (rows == nullptr) return;
    rows->RemoveAll();
    CListUI* names = NameList();
    const int selected = SelectedMacro();
    // The editor is disabled whenever no macro is selected.
    EnableEditor(selected >= 0);
    if (selected < 0) return;
    // The name row's user data is the guid that LoadMacroEvents reads.
    const MacroRecord events = LoadMacroEvents(m_folder, names->GetItemAt(selected)->GetUserData());
    for (const MacroEvent& event : events) {
        CControlUI* row = MakeEventRow();
        rows->Add(row);
        ShowEventOnRow(*row, event);
    }
}

bool CMacroControlUI::SaveSelectedMacro() {
    CListUI* rows = ActionList();
    const int selected = SelectedMacro();
    if (rows == nullptr || selected < 0) return false;
    MacroRecord events;
    events.reserve(static_cast<size_t>(rows->GetCount()));
    for (int i = 0; i < rows->GetCount(); ++i) {
        CControlUI& row = *rows->GetItemAt(i);
        std::optional<MacroEvent> event = RowEvent(row);
        if (!event) break;  // a row that does not parse ends the macro
        // The saved delay is always RowDelay's value. If the parsed event's delay differs, the
        // row's delay is rewritten to match.
        const int delay = RowDelay(row);
        if (event->delay != delay) SetRowDelay(row, delay);
        event->delay = delay;
        events.push_back(*event);
    }
    // The UI thread does not wait for the disk: the file writer does.
    const bool saved = QueueMacroEvents(m_folder, selected, events);
    if (!saved) Trace("macro %d not saved\n", selected);
    return saved;
}

// --- Rows ----------------------------------------------------------------------

int CMacroControlUI::RowCount() const {
    CListUI* rows = ActionList();
    return rows != nullptr ? rows->GetCount() : 0;
}

int CMacroControlUI::SelectedRow() const {
    CListUI* rows = ActionList();
    return rows != nullptr ? rows->GetCurSel() : -1;
}

bool CMacroControlUI::SelectRow(int row) {
    CListUI* rows = ActionList();
    return rows != nullptr && rows->SelectItem(row, false, false);
}

std::optional<MacroEvent> CMacroControlUI::EventAt(int row) const {
    CListUI* rows = ActionList();
    CControlUI* control = rows != nullptr ? rows->GetItemAt(row) : nullptr;
    if (control == nullptr) return std::nullopt;
    std::optional<MacroEvent> event = RowEvent(*control);
    // The delay is taken from the row, as SaveSelectedMacro does.
    if (event) event->delay = RowDelay(*control);
    return event;
}

CControlUI* CMacroControlUI::InsertRow(int index, const MacroEvent& event) {
    CListUI* rows = ActionList();
    CControlUI* row = MakeEventRow();
    rows->AddAt(row, index);
    ShowEventOnRow(*row, event);
    // The inserted row ends up selected.
    rows->SelectItem(index, false, false);
    return row;
}

void CMacroControlUI::MoveSelectedRow(int where) {
    CListUI* rows = ActionList();
    const int s = SelectedRow();
    if (rows == nullptr || s < 0 || IsRecording()) return;
    const int last = rows->GetCount() - 1;
    int target = s;
    // where 0 moves the row up, 1 down, 2 to the top, and any other value to the bottom. With s =
    // 0 and where 0 the target is -1, so nothing moves.
    switch (where) {
        case 0:
            target = s - 1;
            break;
        case 1:
            target = s + 1;
            break;
        case 2:
            target = 0;
            break;
        default:
            target = last;
            break;
    }
    if (target < 0 || target > last || target == s) return;
    // The row is unselected before it moves and selected again at its new place, and then the
    // macro is saved.
    rows->UnSelectItem(s);
    rows->SetItemIndex(rows->GetItemAt(s), target);
    rows->SelectItem(target, false, false);
    SaveSelectedMacro();
}

void CMacroControlUI::DeleteRows(bool all) {
    CListUI* rows = ActionList();
    if (rows == nullptr || SelectedMacro() < 0 || IsRecording()) return;
    if (all) {
        rows->RemoveAll();
    } else {
        const int s = SelectedRow();
        if (s < 0) return;
        rows->RemoveAt(s);
        // The selection stays at the same index, or moves to the new last row: deleting index 4 of
        // 5 rows selects index 3.
        if (rows->GetCount() > 0) rows->SelectItem(std::min(s, rows->GetCount() - 1), false, false);
    }
    SaveSelectedMacro();
}

void CMacroControlUI::InsertManual(const MacroEvent& event) {
    CListUI* rows = ActionList();
    if (rows == nullptr || SelectedMacro() < 0 || IsRecording()) return;
    const int count = rows->GetCount();
    const int s = SelectedRow();
    // After the selected row; after the first without one; first when empty.
    const int index = count == 0 ? 0 : (s >= 0 ? s + 1 : 1);
    InsertRow(index, event);
    rows->EnsureVisible(index);
    SaveSelectedMacro();
}

void CMacroControlUI::InsertButton(size_t tableRow) {
    // Rows past kMouseButtonRows are ignored. The event's delay is the recorder's fixed delay.
    if (tableRow >= kMouseButtonRows) return;
    InsertManual(MouseRowEvent(tableRow, m_recorder.FixedDelay()));
}

void CMacroControlUI::InsertMove(int direction) {
    if (direction < 0 || direction >= static_cast<int>(kMoves.size())) return;
    const MoveRow& move = kMoves[static_cast<size_t>(direction)];
    CControlUI* edit = Find(move.edit);
    // A missing edit gives a distance of 0.
    const uint32_t distance = edit != nullptr ? UnsignedText(edit->GetText()) : 0;
    InsertManual(MoveEvent(move.typeByte, distance, m_recorder.FixedDelay()));
}

// --- Recording -----------------------------------------------------------------------

DelayMode CMacroControlUI::DelayOfItem(std::string_view item) const {
    // The item name decides the delay mode: "x_constant_time" gives Fixed, "x_ignore_time" or
    // "macro_action_edit" gives None, and any other name lets the kCheckTime box choose between
    // Fixed and Recorded.
    if (item.ends_with("_constant_time")) return DelayMode::Fixed;
    if (item.ends_with("_ignore_time") || item == "macro_action_edit") return DelayMode::None;
    CControlUI* check = Find(kCheckTime);
    auto* option = check ? static_cast<COptionUI*>(check->GetInterface("Option")) : nullptr;
    return option != nullptr && option->IsSelected() ? DelayMode::Fixed : DelayMode::Recorded;
}

void CMacroControlUI::TakeFixedDelayFromEdit() {
    CControlUI* edit = Find(kFixedTimeEdit);
    if (edit == nullptr) return;
    const uint32_t value = UnsignedText(edit->GetText());
    // An unchanged value leaves the edit alone. Otherwise the edit is rewritten with what the
    // recorder holds after the set.
    if (value == m_recorder.FixedDelay()) return;
    m_recorder.SetFixedDelay(value);
    edit->SetText(std::to_string(m_recorder.FixedDelay()));
}

void CMacroControlUI::Lock(bool locked) {
    // Locking stops mouse input to the name tab and the action list and to their children, and
    // disables both edit tabs. The start button is swapped for stop; unlocking reverses each step.
    for (std::string_view name : {kNameTab, kActionList}) {
        if (CControlUI* control = Find(name)) {
            control->SetMouseEnabled(!locked);
            if (auto* container = static_cast<CContainerUI*>(control->GetInterface("Container")))
                container->SetMouseChildEnabled(!locked);
        }
    }
    if (CListUI* rows = ActionList()) rows->GetList()->SetMouseChildEnabled(!locked);
    for (std::string_view name : {kActionEditTab, kDelayEditTab}) {
        SetTreeEnabled(Find(name), !locked);
    }
    if (CControlUI* start = Find(kStartButton)) start->SetVisible(!locked);
    if (CControlUI* stop = Find(kStopButton)) stop->SetVisible(locked);
}

bool CMacroControlUI::BeginRecording(uint32_t mode, DelayMode delay) {
    // A recording needs no recording in progress, a macro hook mode and a selected macro. The
    // fixed delay is read from the edit before Start, so the recorder starts with it.
    if (IsRecording() || !IsRecordingMode(mode) || SelectedMacro() < 0) return false;
    if (delay == DelayMode::Fixed) TakeFixedDelayFromEdit();
    m_recorder.Start(delay, GetTickCount());
    m_recordingMode = mode;
    Lock(true);
    return true;
}

bool CMacroControlUI::EndRecording() {
    if (!IsRecording()) return false;
    // Unlocks first and then saves the recorded rows.
    m_recordingMode = 0;
    Lock(false);
    SaveSelectedMacro();
    return true;
}

void CMacroControlUI::ScrollSoon() {
    // A one-shot timer, because DoEvent kills it on its first tick.
    if (m_pManager != nullptr) m_pManager->SetTimer(this, kScrollTimer, kScrollTimerMs);
}

bool CMacroControlUI::ReplaceSelected(const MacroEvent& captured) {
    CListUI* rows = ActionList();
    const int s = SelectedRow();
    if (rows == nullptr || s < 0) return false;
    CControlUI& row = *rows->GetItemAt(s);
    std::optional<MacroEvent> event = RowEvent(row);
    if (!event) return false;
    // Only the button and the type come from the capture; the row keeps its delay and its other
    // fields. A row that does not parse is refused.
    event->button = captured.button;
    event->type = captured.type;
    event->delay = RowDelay(row);
    ShowEventOnRow(row, *event);
    return true;
}

bool CMacroControlUI::Record(size_t handler, const MacroEvent& event) {
    CListUI* rows = ActionList();
    if (rows == nullptr) return false;
    const Insertion insertion = InsertionOfHandler(handler);
    // Replace is not limited by kMaxRecordedRows.
    if (insertion == Insertion::Replace) return ReplaceSelected(event);
    const int n = rows->GetCount();
    const int s = rows->GetCurSel();
    if (n >= kMaxRecordedRows) return false;
    // Before and After need a selected row.
    if (insertion != Insertion::Append && s < 0) return false;
    int index = n;
    int select = n;
    // With n = 5 and s = 2: Append inserts at 5 and selects 5; Before inserts at 2 and selects 3,
    // which is the row that was selected; After inserts at 3 and selects 3.
    if (insertion == Insertion::Before) {
        index = s;
        select = s + 1;
    } else if (insertion == Insertion::After) {
        index = select = s + 1;
    }
    // The gap becomes the delay of the row before the new one, and the new row gets NewRowDelay. A
    // first row gets delay 0 and changes no other row.
    const uint32_t gap = m_recorder.Gap(GetTickCount());
    const bool first = index == 0;
    MacroEvent inserted = event;
    inserted.delay = first ? 0 : static_cast<int32_t>(m_recorder.NewRowDelay());
    InsertRow(index, inserted);
    if (!first) SetRowDelay(*rows->GetItemAt(index - 1), static_cast<int>(gap));
    rows->SelectItem(select, false, false);
    ScrollSoon();
    return true;
}

bool CMacroControlUI::OnStopButton(const hook::MouseRecord& record) const {
    CControlUI* stop = Find(kStopButton);
    if (stop == nullptr || m_pManager == nullptr || m_pManager->GetPaintWindow() == nullptr)
        return false;
    // GetPos is relative to the window, so it is offset by the window's top-left before it is
    // compared with the record's point.
    const Rect window = m_pManager->GetPaintWindow()->GetWindowRect();
    Rect button = stop->GetPos();
    button.Offset(window.left, window.top);
    return button.Contains({record.x, record.y});
}

int CMacroControlUI::OnHookMessage(HookMessage message, uintptr_t wParam, intptr_t lParam) {
    // Returns 0 when not recording, when lParam is 0, and for SingleKey.
    if (!IsRecording() || lParam == 0 || message == HookMessage::SingleKey) return 0;
    // Depends on the order of the message enum: offsets 0-3 carry keyboard records, higher ones
    // carry mouse records.
    const size_t handler =
        static_cast<size_t>(message) - static_cast<size_t>(HookMessage::KeyboardMacro);
    std::optional<MacroEvent> event;
    if (handler < 4) {
        const auto& record = *reinterpret_cast<const hook::KeyboardRecord*>(lParam);
        event = m_recorder.TakeKey(handler, wParam, record.scanCode,
                                   (record.flags & hook::kRecordExtended) != 0);
    } else {
        const auto& record = *reinterpret_cast<const hook::MouseRecord*>(lParam);
        // The high word of mouseData goes to the recorder.
        event = m_recorder.TakeButton(handler, wParam, record.mouseData >> 16);
        // Clicking "stop" is not part of the macro.
        if (event && (wParam == hook::kLeftDown || wParam == hook::kLeftUp) && OnStopButton(record))
            return 0;
    }
    // Returns 1 only when a row was inserted or replaced.
    return event && Record(handler, *event) ? 1 : 0;
}

// --- Routing -----------------------------------------------------------------------

int CMacroControlUI::OnPanelAction(PanelAction action, int index, std::string_view text) {
    switch (action) {
        case PanelAction::MacroStartRecording: {
            // Index 0 means the plain macro mode. Any other index is taken as the hook mode
            // itself, which BeginRecording checks.
            const uint32_t mode = index == 0 ? hook::HOOK_MODE_MACRO : static_cast<uint32_t>(index);
            return BeginRecording(mode, DelayOfItem(text)) ? 1 : 0;
        }
        case PanelAction::MacroStopRecording:
            return EndRecording() ? 1 : 0;
        case PanelAction::MacroAdd:
            return AddMacro() ? 1 : 0;
        case PanelAction::MacroSave:
            return !IsRecording() && SaveSelectedMacro() ? 1 : 0;
        // Cancel and Show both reload the rows from the folder, which drops unsaved edits. Both
        // are refused while recording.
        case PanelAction::MacroCancel:
            if (IsRecording()) return 0;
            LoadSelectedMacro();
            return 1;
        case PanelAction::MacroShow:
            if (IsRecording()) return 0;
            LoadSelectedMacro();
            return 1;
        case PanelAction::MacroMove:
            MoveSelectedRow(index);
            return 1;
        case PanelAction::MacroDelete:
            // Index 1 deletes every row; any other index deletes the selected row.
            DeleteRows(index == 1);
            return 1;
        case PanelAction::MacroInsertMove:
            InsertMove(index);
            return 1;
        case PanelAction::MacroInsertButton:
            // The text is a prefix plus "down", "up" or "click". "right_click" inserts row 2 and
            // then row 3. InsertRow selects each new row, so the release lands after the press. A
            // matching prefix returns 1 even when the suffix is unknown.
            for (const ButtonItem& item : kButtonItems) {
                if (!text.starts_with(item.prefix)) continue;
                const std::string_view what = text.substr(item.prefix.size());
                if (what == "down" || what == "click") InsertButton(item.pressRow);
                if (what == "up" || what == "click") InsertButton(item.pressRow + 1);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace warden
