#include "platform/pointer/DesktopSettings.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/Trace.h"

extern char** environ;

namespace warden {

namespace {

struct DesktopRow {
    std::string_view desktop;  // an XDG_CURRENT_DESKTOP name
    std::string_view program;
    std::string_view mouseArgument;     // empty: none
    std::string_view keyboardArgument;  // empty: none
};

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
    if (program == "mate-mouse-properties") return "mate-keyboard-properties";
    if (program == "xfce4-mouse-settings") return "xfce4-keyboard-settings";
    return program;
}

std::filesystem::path FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view list = path != nullptr ? path : "";
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

std::vector<std::string> DesktopSettingsCommand(std::string_view currentDesktop,
                                                SettingsPage page) {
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
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::vector<std::string> command =
        DesktopSettingsCommand(desktop != nullptr ? desktop : "", page);
    if (command.empty()) {
        Trace("no settings program known for desktop \"%s\"\n", desktop ? desktop : "");
        return 0;
    }
    const std::filesystem::path program = FindOnPath(command[0]);
    if (program.empty()) {
        Trace("settings program %s not found\n", command[0].c_str());
        return 0;
    }
    // Everything the children use is prepared here: between fork and exec
    // only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    // The intermediate child starts the program and ends at once, so the
    // program is nobody's child here and never left a zombie.
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(program.c_str(), argv.data(), environ);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    if (child < 0) {
        Trace("settings program %s not started\n", command[0].c_str());
        return 0;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started) Trace("settings program %s not started\n", command[0].c_str());
    return started ? 1 : 0;
}

}  // namespace warden
