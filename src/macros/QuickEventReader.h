#pragma once
// A fast reader for the common case of a macro or gun file: plain JSON text
// (no comments, escapes, fractions or byte-order mark) whose root object has
// an "Events" array. A recording of thousands of events would otherwise be
// most of the cost of sending the macros. Anything else is left to the general
// JSON reader, which stays the judge of what a valid file is.

#include <optional>
#include <string_view>

#include "macros/MacroEvent.h"

namespace warden {

// The events, read exactly as the general reader reads them; nullopt when the
// text is not in the plain form this reader takes.
std::optional<MacroRecord> ReadEventsQuickly(std::string_view text);

}  // namespace warden
