/*
 * Tests how XDG_CURRENT_DESKTOP picks a settings program and its arguments, and that
 * OpenDesktopSettings starts that program from PATH. OpenDesktopSettings returns 1 when it started
 * a program and 0 when the desktop is unknown or the program is not found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/pointer/DesktopSettings.h"
#include "support/TempDir.h"

namespace warden {
namespace {

using Command = std::vector<std::string>;

// The value may be a colon list, as in "ubuntu:GNOME", and the first known name wins; empty,
// unknown or shell-like values give an empty command.
TEST(DesktopSettings, CommandFollowsTheFirstKnownDesktop) {
    const struct {
        const char* desktop;
        SettingsPage page;
        Command command;
    } cases[] = {
        {"GNOME", SettingsPage::Mouse, {"gnome-control-center", "mouse"}},
        {"ubuntu:GNOME", SettingsPage::Keyboard, {"gnome-control-center", "keyboard"}},
        {"KDE", SettingsPage::Mouse, {"systemsettings", "kcm_mouse"}},
        {"XFCE", SettingsPage::Keyboard, {"xfce4-keyboard-settings"}},
        {"MATE", SettingsPage::Mouse, {"mate-mouse-properties"}},
        {"X-Cinnamon", SettingsPage::Keyboard, {"cinnamon-settings", "keyboard"}},
        {"", SettingsPage::Mouse, {}},
        {"sway", SettingsPage::Mouse, {}},
        {"; rm -rf ~", SettingsPage::Mouse, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopSettingsCommand(c.desktop, c.page), c.command) << c.desktop;
    }
}

TEST(DesktopSettings, StartsTheProgramWithoutAShell) {
    test::TempDir folder;
    const auto marker = folder / "started";
    // A script named like the XFCE mouse program, found through the PATH set below.
    const auto program = folder / "xfce4-mouse-settings";
    {
        std::ofstream script(program);
        // The script writes its argument count and first argument; "0:" means it ran with no
        // arguments, which shows no shell split or added any words.
        script << "#!/bin/sh\necho \"$#:$1\" > '" << marker.string() << "'\n";
    }
    chmod(program.c_str(), 0755);
    test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    test::ScopedEnv path("PATH", folder.Path().string());

    // It returns as soon as the program is started and does not wait for it.
    ASSERT_EQ(OpenDesktopSettings(SettingsPage::Mouse), 1);
    // The program runs on its own; wait (bounded) for its mark.
    const auto markWritten = [&] {
        std::error_code missing;
        const auto size = std::filesystem::file_size(marker, missing);
        return !missing && size > 0;
    };
    // At most 500 rounds of 10 ms for the script to write its mark.
    for (int i = 0; i < 500 && !markWritten(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream written(marker);
    std::string line;
    std::getline(written, line);
    EXPECT_EQ(line, "0:");
}

TEST(DesktopSettings, UnknownDesktopOrMissingProgramStartsNothing) {
    test::TempDir folder;
    test::ScopedEnv path("PATH", folder.Path().string());
    {
        test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "sway");
        EXPECT_EQ(OpenDesktopSettings(SettingsPage::Mouse), 0);
    }
    // KDE is known, but systemsettings is not in the empty PATH folder, so nothing starts and the
    // result is 0.
    test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(OpenDesktopSettings(SettingsPage::Keyboard), 0);
}

}  // namespace
}  // namespace warden
