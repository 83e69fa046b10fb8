#pragma once
// Starting another program of the desktop: found on PATH, run with its own
// argument vector (never through a shell), not waited for and never left a
// zombie.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace warden {

// The first executable `program` in the folders of PATH; empty when none.
std::filesystem::path FindOnPath(std::string_view program);

// Runs `command` (command[0] found on PATH, the rest its arguments) as a
// process of its own. True when it was started; false (traced) for an empty
// command, a program not on PATH or a failed start.
bool SpawnDetached(const std::vector<std::string>& command);

}  // namespace warden
