#pragma once
// Time since the process started, for the start-up figures in the traces.

#include <optional>
#include <string_view>

namespace warden {

// Milliseconds since the kernel started this process (10 ms resolution),
// or -1 when /proc cannot tell.
long long MillisecondsSinceProcessStart();

// The start time field (22) of a /proc/<pid>/stat line, in clock ticks since
// boot; nothing when the line is short, odd or the field is not a number.
std::optional<long long> StartTicksOfStatLine(std::string_view stat);

}  // namespace warden
