#pragma once
// Start at login: the desktop's autostart entry
// <config home>/autostart/vdl-k42-warden.desktop, which runs this program
// with --tray. The settings window's "autostart_option" box shows IsEnabled()
// and calls Set() when the user ticks or clears it.

#include <filesystem>
#include <string>
#include <string_view>

namespace warden {

class AutostartEntry {
public:
    static constexpr std::string_view kFileName = "vdl-k42-warden.desktop";

    // The entry in `configHome` (usually $XDG_CONFIG_HOME) that starts
    // `program` (an absolute path).
    AutostartEntry(std::filesystem::path configHome, std::filesystem::path program);
    // The entry of this user for the running executable.
    static AutostartEntry ForCurrentUser();

    std::filesystem::path Path() const;
    // True when the entry exists and the desktop would run it (no
    // "Hidden=true" in its [Desktop Entry] group).
    bool IsEnabled() const;
    // On: writes the entry atomically, creating autostart/ when missing;
    // an entry already enabled (perhaps edited by hand) is left as it is.
    // Off: removes the entry. Returns an empty text when done, otherwise
    // the reason to show the user, with nothing changed.
    std::string Set(bool enabled) const;

private:
    std::filesystem::path m_configHome;
    std::filesystem::path m_program;
};

// The entry's text: Exec is `program`, double-quoted and escaped as desktops
// parse an Exec key, then --tray. Empty when the path cannot
// be written in an Exec key (a control character in it).
std::string AutostartEntryText(const std::filesystem::path& program);

}  // namespace warden
