#pragma once
// The program's command line: one table of options, parsed in one place so
// that new options only add a row and a field.

#include <string>
#include <string_view>
#include <vector>

namespace warden {

struct CommandLine {
    bool showHelp = false;
    bool showVersion = false;
    // The window stays in the tray until the user shows it.
    bool startInTray = false;
    // Paint the main window once into this PNG and exit (empty: run normally).
    std::string screenshotFile;
    // Virtual devices to serve instead of real hardware (empty: real HID).
    std::string emulateKinds;
    // With emulateKinds: where the virtual devices' memory is dumped.
    std::string emulatorDumpFile;
    // Hot plug in the running emulation: the kind to plug in or pull out
    // (empty: none). The request goes to the running instance, then ends.
    std::string emulatePlug;
    std::string emulateUnplug;
    // The kind whose page is selected once its device is present.
    std::string page;
    // --page KIND:TAB: the function tab of that page, 1 to 8 (0: none).
    int pageTab = 0;
    // The update service's address, over settings.json "updateServer"
    // (empty: the setting's, or none).
    std::string updateServer;
    // Print the devices found and exit, without a window; as JSON with json.
    bool listDevices = false;
    bool json = false;
    // --apply-profile KIND NAME: the device kind (a kDeviceKindNames name)
    // and the profile to select and write, then exit (empty: none).
    std::string applyProfileKind;
    std::string applyProfileName;
};

// The device kind names of --page, --emulate-plug and --emulate-unplug.
inline constexpr std::string_view kDeviceKindNames[] = {"mouse", "keyboard", "mousepad", "headset"};

// The names --page takes for function tabs 1 to 4 (the numbers 1-8 work too).
inline constexpr std::string_view kPageTabNames[] = {"lighting", "keys", "macro", "system"};

struct CommandLineResult {
    bool ok = false;
    CommandLine options;
    // Why parsing failed, ready to print; empty when ok.
    std::string error;
};

// Parses argv[1..]. Unknown options, a missing value, a repeated option, an
// unknown kind name, or a hot-plug request together with another action
// give ok == false with the reason; nothing is printed here. --list goes with
// --json, --emulate and --emulator-dump only; --apply-profile with --emulate
// and --emulator-dump only.
CommandLineResult ParseCommandLine(const std::vector<std::string_view>& args);

// The --help text, built from the same table the parser uses.
std::string CommandLineUsage();

}  // namespace warden
