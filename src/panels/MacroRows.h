#pragma once
// The event rows of the macro editor's list: a row named "macro_action"
// whose user data is the event's JSON text and whose three labels show the
// event's name, its direction (or a move's distance) and its delay. The
// delay edit is the authority for the delay when the macro is saved.

#include <optional>

#include "macros/MacroEvent.h"

namespace warden {

class CControlUI;
class CEditUI;
class CListContainerElementUI;

inline constexpr std::string_view kEventRowName = "macro_action";
inline constexpr std::string_view kDelayEditName = "macro_delay";
inline constexpr int kEventRowHeight = 30;

// A new, empty row; ShowEventOnRow fills it once it is in its list (the
// label styles come from the list's paint manager).
CListContainerElementUI* MakeEventRow();

// Shows `event` on `row`: user data, name label, direction label and delay
// (above 65535 shown as 65535).
void ShowEventOnRow(CControlUI& row, const MacroEvent& event);

// The row's event as its user data holds it; nullopt when that does not
// parse (saving ends at such a row).
std::optional<MacroEvent> RowEvent(const CControlUI& row);
// The row's delay edit, or null.
CEditUI* RowDelayEdit(const CControlUI& row);
// The delay the edit shows (an empty edit reads and is set to "0").
int RowDelay(const CControlUI& row);
// Sets the delay in the edit and in the user data.
void SetRowDelay(CControlUI& row, int delay);

// The language key of an event's name; empty when the tables know none.
std::string_view EventNameId(const MacroEvent& event);

}  // namespace warden
