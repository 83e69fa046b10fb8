/*
 * Builds and reads the rows of the macro panel's event list. Each row keeps its event as indented
 * JSON text in its user data and shows it on one horizontal line of three children: a name label,
 * a direction label and a delay edit. The helpers find these children by position, so the order
 * MakeEventRow adds them in is what ShowEventOnRow, RowDelayEdit and SetRowDelay depend on.
 * RowEvent parses the user data back into an event, and SetRowDelay keeps the edit and the stored
 * event in step.
 */
#include "panels/MacroRows.h"

#include <json/json.h>

#include <algorithm>
#include <string>

#include "macros/MacroKeyTable.h"
#include "macros/MacroRecorder.h"
#include "macros/MouseActionTable.h"
#include "platform/JsonFile.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/CLabelUI.h"
#include "ui/controls/CLinearLayoutUI.h"
#include "ui/controls/CListElementUI.h"

namespace warden {

namespace {

constexpr std::string_view kKeyboardStyle = "macro_label_keyboard_style";
constexpr std::string_view kMouseStyle = "macro_label_mouse_style";
constexpr std::string_view kDownStyle = "macro_label_down_style";
constexpr std::string_view kUpStyle = "macro_label_up_style";
constexpr std::string_view kTextStyle = "macro_label_text_style";
// Look of the delay edit: dark background, 25 pixels high, at most six typed characters.
constexpr Color kDelayBackground = 0xFF444444;
constexpr int kDelayHeight = 25;
constexpr int kDelayDigits = 6;

std::string EventText(const MacroEvent& event) {
    // The writer is built once, with tab indentation, and reused for every row.
    static const Json::StreamWriterBuilder writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "\t";
        return builder;
    }();
    return Json::writeString(writer, EventToJson(event, DelayForm::Text));
}

// Gives nullptr when the row is not a container, has no first item, or that item does not answer
// as a horizontal layout.
CHorizontalLayoutUI* Line(const CControlUI& row) {
    auto* container = dynamic_cast<const CContainerUI*>(&row);
    CControlUI* line = container != nullptr ? container->GetItemAt(0) : nullptr;
    return line != nullptr
               ? static_cast<CHorizontalLayoutUI*>(line->GetInterface("HorizontalLayout"))
               : nullptr;
}

CControlUI* Child(const CControlUI& row, int index) {
    CHorizontalLayoutUI* line = Line(row);
    return line != nullptr ? line->GetItemAt(index) : nullptr;
}

bool IsMove(const MacroEvent& event) {
    return event.type == kEventMoveX || event.type == kEventMoveY;
}

// Negative delays show as 0, and large ones show as kMaxMacroDelay.
int ShownDelay(int32_t delay) {
    return std::clamp<int32_t>(delay, 0, static_cast<int32_t>(kMaxMacroDelay));
}

}  // namespace

// Gives the language key of the event's name, or an empty view when no table row matches. Mouse
// buttons are looked up with 0x81 for a press and 0x01 for a release; moves combine the type with
// the down bit.
std::string_view EventNameId(const MacroEvent& event) {
    std::optional<size_t> row;
    switch (event.type) {
        case kEventKey:
            row = FindMacroKeyByUsage(event.button);
            return row ? MacroKeyTable[*row].nameId : std::string_view();
        case kEventModifier:
            row = FindMacroModifier(event.button);
            return row ? MacroKeyTable[*row].nameId : std::string_view();
        case kEventMouseButton:
            row = FindMouseButtonAction(event.button, event.down ? 0x81 : 0x01);
            return row ? MouseActionTable[*row].nameId : std::string_view();
        case kEventMoveX:
        case kEventMoveY:
            row = FindMouseMoveAction(
                static_cast<uint8_t>(event.type | (event.down ? kTypeByteDownBit : 0)));
            return row ? MouseActionTable[*row].nameId : std::string_view();
        default:
            return {};
    }
}

// The row is allocated with new and returned unattached. The top padding centres the 25-pixel edit
// in the row height.
CListContainerElementUI* MakeEventRow() {
    auto* row = new CListContainerElementUI;
    row->SetName(kEventRowName);
    row->SetFixedHeight(kEventRowHeight);
    auto* line = new CHorizontalLayoutUI;
    auto* name = new CLabelUI;
    auto* direction = new CLabelUI;
    auto* delay = new CEditUI;
    delay->SetName(kDelayEditName);
    delay->SetFixedHeight(kDelayHeight);
    delay->SetPadding({0, (kEventRowHeight - kDelayHeight) / 2, 0, 0});
    delay->SetBkColor(kDelayBackground);
    delay->SetMaxChar(kDelayDigits);
    delay->SetNumberOnly(true);
    delay->SetRange(0, static_cast<int>(kMaxMacroDelay));
    line->Add(name);
    line->Add(direction);
    line->Add(delay);
    row->Add(line);
    return row;
}

// The JSON is stored first, so RowEvent sees the event even if a child control is missing.
void ShowEventOnRow(CControlUI& row, const MacroEvent& event) {
    row.SetUserData(EventText(event));
    const bool keyboard = event.type == kEventKey || event.type == kEventModifier;
    if (CControlUI* name = Child(row, 0)) {
        name->SetAttribute("style", keyboard ? kKeyboardStyle : kMouseStyle);
        name->SetResourceText(true);
        name->SetText(EventNameId(event));
    }
    if (CControlUI* direction = Child(row, 1)) {
        // A move event shows its button field as plain number text in place of a down or up mark.
        if (IsMove(event)) {
            direction->SetAttribute("style", kTextStyle);
            direction->SetResourceText(false);
            direction->SetText(std::to_string(event.button));
        } else {
            direction->SetAttribute("style", event.down ? kDownStyle : kUpStyle);
        }
    }
    if (CControlUI* delay = Child(row, 2)) {
        delay->SetAttribute("style", kTextStyle);
        delay->SetBkColor(kDelayBackground);
        delay->SetFixedHeight(kDelayHeight);
        // The shown delay is clamped to the range the edit accepts.
        delay->SetText(std::to_string(ShownDelay(event.delay)));
    }
}

// Gives nullopt when the user data is not a JSON object; otherwise gives whatever EventFromJson
// makes of it.
std::optional<MacroEvent> RowEvent(const CControlUI& row) {
    Json::Value element;
    if (!ParseJsonText(row.GetUserData(), element) || !element.isObject()) return std::nullopt;
    return EventFromJson(element);
}

CEditUI* RowDelayEdit(const CControlUI& row) {
    CControlUI* edit = Child(row, 2);
    return edit != nullptr ? static_cast<CEditUI*>(edit->GetInterface("Edit")) : nullptr;
}

int RowDelay(const CControlUI& row) {
    CEditUI* edit = RowDelayEdit(row);
    if (edit == nullptr) return 0;
    // An emptied edit is rewritten to "0", so the text shown matches the value returned.
    if (edit->GetText().empty()) edit->SetText("0");
    return ShownDelay(ParseDelayText(edit->GetText()));
}

// Updates both the edit and the stored JSON, so RowEvent sees the new delay. A row whose data does
// not parse gets only the edit change.
void SetRowDelay(CControlUI& row, int delay) {
    if (CEditUI* edit = RowDelayEdit(row)) edit->SetText(std::to_string(ShownDelay(delay)));
    if (std::optional<MacroEvent> event = RowEvent(row)) {
        event->delay = ShownDelay(delay);
        row.SetUserData(EventText(*event));
    }
}

}  // namespace warden
