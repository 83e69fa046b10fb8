#pragma once
// The start-up sequence and the end of the process: fonts, the single
// instance, skin resources and controls, registered messages, the main
// window and its loop, teardown in reverse.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace warden {

// Plugs in (true) or pulls out (false) the emulated device of a kind named
// as in kDeviceKindNames; false when refused. Null without emulation.
using EmulationHotPlug = std::function<bool(bool plug, std::string_view kind)>;

// Runs the program with parsed options; `argc`/`argv` go to Qt. Returns the
// process exit code: 0 in every case of the normal run (as a second
// instance too), 1 when it has no display to show its window on (said on
// standard error; see DisplayChoice.h); with --screenshot, 1 when the picture could not be written;
// with --emulate-plug or --emulate-unplug, 1 when no running instance took
// the request; with --apply-profile, the command's (see CliService.h). The
// running instance accepts hot-plug requests only when it has `hotPlug`, and
// answers --list and --apply-profile requests. `args` are the program's
// arguments as given (a request to an instance carries them).
int RunProgram(const CommandLine& options, int& argc, char** argv, EmulationHotPlug hotPlug = {},
               const std::vector<std::string>& args = {});

// --list and --apply-profile: when an instance of this user runs, it does
// the work; its output is printed here and its exit code returned (1 when
// it could not be reached or did not answer in time). Null when no
// instance runs: the caller does the work itself.
std::optional<int> AskRunningInstance(const CommandLine& options,
                                      const std::vector<std::string>& args);

}  // namespace warden
