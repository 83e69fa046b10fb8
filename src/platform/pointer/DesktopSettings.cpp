/*
 * Turns the XDG_CURRENT_DESKTOP list into the command of that desktop's mouse or keyboard settings
 * program and starts it. DesktopSettingsCommand walks the list from the left and looks each name
 * up in a fixed table. OpenDesktopSettings reads the variable, traces a desktop that has no table
 * row, and hands the command to SpawnDetached.
 */
#include "platform/pointer/DesktopSettings.h"

#include <array>
#include <cstdlib>

#include "platform/Spawn.h"
#include "platform/Trace.h"

namespace warden {

namespace {

struct DesktopRow {
    std::string_view desktop;  // an XDG_CURRENT_DESKTOP name
    std::string_view program;
    std::string_view mouseArgument;     // empty: none
    std::string_view keyboardArgument;  // empty: none
};

// Rows are matched by exact, case-sensitive name. GNOME, Unity and Budgie share one program.
constexpr std::array<DesktopRow, 8> kDesktops{{
    {"GNOME", "gnome-control-center", "mouse", "keyboard"},
    {"Unity", "gnome-control-center", "mouse", "keyboard"},
    {"KDE", "systemsettings", "kcm_mouse", "kcm_keyboard"},
    {"X-Cinnamon", "cinnamon-settings", "mouse", "keyboard"},
    {"MATE", "mate-mouse-properties", "", ""},
    {"XFCE", "xfce4-mouse-settings", "", ""},
    {"LXQt", "lxqt-config-input", "", ""},
    {"Budgie", "gnome-control-center", "mouse", "keyboard"},
}};

// Programs of desktops whose keyboard page is a program of its own.
std::string_view KeyboardProgram(std::string_view program) {
    // MATE and XFCE have no page argument, so their keyboard page comes from a separate program
    // named here.
    if (program == "mate-mouse-properties") return "mate-keyboard-properties";
    if (program == "xfce4-mouse-settings") return "xfce4-keyboard-settings";
    return program;
}

}  // namespace

std::vector<std::string> DesktopSettingsCommand(std::string_view currentDesktop,
                                                SettingsPage page) {
    // Example: "ubuntu:GNOME" with Keyboard gives no row for "ubuntu", then GNOME gives
    // {"gnome-control-center", "keyboard"}. For "XFCE" with Keyboard the result is
    // {"xfce4-keyboard-settings"}. Empty pieces such as those in "a::b" match no row.
    while (!currentDesktop.empty()) {
        const size_t colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        currentDesktop =
            colon == std::string_view::npos ? std::string_view{} : currentDesktop.substr(colon + 1);
        for (const DesktopRow& row : kDesktops) {
            if (row.desktop != name) continue;
            const bool mouse = page == SettingsPage::Mouse;
            std::vector<std::string> command{
                std::string(mouse ? row.program : KeyboardProgram(row.program))};
            const std::string_view argument = mouse ? row.mouseArgument : row.keyboardArgument;
            if (!argument.empty()) command.emplace_back(argument);
            return command;
        }
    }
    return {};
}

int OpenDesktopSettings(SettingsPage page) {
    // An unset variable is treated as an empty list, which gives an empty command.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::vector<std::string> command =
        DesktopSettingsCommand(desktop != nullptr ? desktop : "", page);
    if (command.empty()) {
        Trace("no settings program known for desktop \"%s\"\n", desktop ? desktop : "");
        return 0;
    }
    return SpawnDetached(command) ? 1 : 0;
}

}  // namespace warden
