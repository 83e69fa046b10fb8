#pragma once
// The desktop's own mouse and keyboard settings program, opened on request
// of the mouse and keyboard pages.

#include <string>
#include <string_view>
#include <vector>

namespace warden {

enum class SettingsPage { Mouse, Keyboard };

// The program and its arguments for `page` on the desktop named by
// `currentDesktop` (the colon-separated XDG_CURRENT_DESKTOP list; the first
// known name wins). Empty for an unknown desktop.
std::vector<std::string> DesktopSettingsCommand(std::string_view currentDesktop, SettingsPage page);

// Starts the settings program of the current desktop, found on PATH, as a
// process of its own (no shell, not waited for). Returns 1 when it was
// started, 0 for an unknown desktop, a program not on PATH or a failed
// start (traced).
int OpenDesktopSettings(SettingsPage page);

}  // namespace warden
