/*
 * Parses and documents the command line from one table, kOptions. Each row gives an option's name,
 * value names, help text and a function that stores it into CommandLine. ParseCommandLine walks
 * the arguments and splits --name=value. It looks each name up, refuses repeats, takes zero, one
 * or two values as the row says and applies them. CheckCombination then judges the options as a
 * whole. CommandLineUsage prints the same rows, so the help text and the parser cannot disagree.
 */
#include "app/CommandLine.h"

#include <array>

namespace warden {
namespace {

constexpr int kUnknownTab = -1;
constexpr int kTabCount = 8;

// 1-8 by number or name; kUnknownTab otherwise.
int PageTabOf(std::string_view tab) {
    // Names map to tabs 1 to 4 by their position in kPageTabNames, e.g. "macro" gives 3.
    for (size_t i = 0; i < std::size(kPageTabNames); ++i) {
        if (kPageTabNames[i] == tab) return static_cast<int>(i) + 1;
    }
    // A single digit from '1' to '8' gives its number, e.g. "6" gives 6. "0", "9", "10" and the
    // empty string all give kUnknownTab.
    if (tab.size() == 1 && tab[0] >= '1' && tab[0] < '1' + kTabCount) return tab[0] - '0';
    return kUnknownTab;
}

struct OptionRow {
    std::string_view name;
    std::string_view valueName;  // empty: a flag without value
    std::string_view help;
    // Stores the option; `value` is empty for flags, `second` empty unless
    // the row takes two values.
    void (*apply)(CommandLine& options, std::string_view value, std::string_view second);
    // Two values, both given as separate arguments (valueName names both).
    bool takesTwo = false;
};

// std::array deduces its size from the rows. Their order is also the order of the help text.
constexpr std::array kOptions = {
    OptionRow{"--help", "", "show this help and exit",
              [](CommandLine& o, std::string_view, std::string_view) { o.showHelp = true; }},
    OptionRow{"--version", "", "show the version and exit",
              [](CommandLine& o, std::string_view, std::string_view) { o.showVersion = true; }},
    OptionRow{"--screenshot", "FILE", "paint the main window into the PNG FILE and exit",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  o.screenshotFile = std::string(v);
              }},
    OptionRow{"--emulate", "KINDS",
              "serve virtual devices instead of real ones: mouse, keyboard, mousepad, "
              "headset (comma-separated) or all",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  o.emulateKinds = std::string(v);
              }},
    OptionRow{"--emulator-dump", "FILE",
              "with --emulate: write what the virtual devices hold to the JSON FILE, again "
              "after each completed write",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  o.emulatorDumpFile = std::string(v);
              }},
    OptionRow{"--emulate-plug", "KIND",
              "plug the emulated KIND into the running --emulate instance",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  o.emulatePlug = std::string(v);
              }},
    OptionRow{"--emulate-unplug", "KIND",
              "pull the emulated KIND out of the running --emulate instance",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  o.emulateUnplug = std::string(v);
              }},
    OptionRow{"--update-server", "URL",
              "ask the update service at URL (https, or http on this machine; usually ending "
              "in /api/) instead of settings.json \"updateServer\"",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  o.updateServer = std::string(v);
              }},
    OptionRow{"--list", "",
              "print each device found (kind, USB ids, interface paths, firmware, selected "
              "profile) and exit",
              [](CommandLine& o, std::string_view, std::string_view) { o.listDevices = true; }},
    OptionRow{"--json", "", "with --list: print the devices as JSON",
              [](CommandLine& o, std::string_view, std::string_view) { o.json = true; }},
    OptionRow{"--apply-profile", "KIND NAME",
              "select the profile NAME of the KIND device (mouse, keyboard, mousepad, headset), "
              "write it to the device and exit",
              [](CommandLine& o, std::string_view kind, std::string_view name) {
                  o.applyProfileKind = std::string(kind);
                  o.applyProfileName = std::string(name);
              },
              true},
    OptionRow{"--tray", "", "start in the tray; arriving devices do not raise the window",
              [](CommandLine& o, std::string_view, std::string_view) { o.startInTray = true; }},
    OptionRow{"--page", "KIND[:TAB]",
              "show the page of KIND (mouse, keyboard, mousepad, headset), at its function tab "
              "TAB (1-8, lighting, keys, macro or system)",
              [](CommandLine& o, std::string_view v, std::string_view) {
                  // Without a colon the whole value is the kind and pageTab stays 0.
                  // "keyboard:keys" gives page "keyboard" and tab 2. "mouse:" gives an empty tab
                  // name, hence kUnknownTab.
                  const size_t colon = v.find(':');
                  o.page = std::string(v.substr(0, colon));
                  o.pageTab = colon == std::string_view::npos ? 0 : PageTabOf(v.substr(colon + 1));
              }},
};

bool IsKindName(std::string_view name) {
    for (std::string_view kind : kDeviceKindNames) {
        if (kind == name) return true;
    }
    return false;
}

// Checks the options against each other; empty when they fit.
std::string CheckCombination(const CommandLine& o) {
    // Empty fields are skipped. An unknown kind is reported before any other clash, e.g. for
    // "--page mice --tray --list".
    for (const std::string* kind :
         {&o.emulatePlug, &o.emulateUnplug, &o.page, &o.applyProfileKind}) {
        if (!kind->empty() && !IsKindName(*kind)) {
            return "unknown device kind '" + *kind + "' (mouse, keyboard, mousepad, headset)";
        }
    }
    // ":3" alone leaves page empty but pageTab 3.
    if (o.pageTab != 0 && o.page.empty()) return "--page needs a KIND before ':TAB'";
    // PageTabOf has already stored -1 here, so a bad tab is only reported after the kind names
    // pass.
    if (o.pageTab == kUnknownTab) {
        return "unknown page tab (1-8, lighting, keys, macro, system)";
    }
    const bool hotPlug = !o.emulatePlug.empty() || !o.emulateUnplug.empty();
    if (o.json && !o.listDevices) return "--json goes with --list";
    if (o.listDevices &&
        (hotPlug || !o.screenshotFile.empty() || o.startInTray || !o.page.empty())) {
        return "--list runs without a window: give it alone, with --json or --emulate";
    }
    if (!o.applyProfileKind.empty() && (o.listDevices || hotPlug || !o.screenshotFile.empty() ||
                                        o.startInTray || !o.page.empty())) {
        return "--apply-profile runs without a window: give it alone, with --emulate or "
               "--emulator-dump";
    }
    // Exactly one of plug and unplug is allowed: with both given, the two emptiness tests are
    // equal and the request is refused. It is also refused together with a screenshot or
    // --emulate.
    if (hotPlug && (!o.emulatePlug.empty() == !o.emulateUnplug.empty() ||
                    !o.screenshotFile.empty() || !o.emulateKinds.empty())) {
        return "--emulate-plug and --emulate-unplug are requests to a running instance: give one "
               "of them alone";
    }
    return {};
}

const OptionRow* FindOption(std::string_view name) {
    for (const auto& row : kOptions) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string_view>& args) {
    CommandLineResult result;
    std::vector<std::string_view> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split, at the first '='. "--page=mouse:keys" gives
        // the name "--page" and the value "mouse:keys"; the value itself may contain further '='
        // signs.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionRow* row = FindOption(arg);
        if (row == nullptr) {
            // The error quotes the argument as typed, with any =value.
            result.error = "unknown option '" + std::string(args[i]) + "'";
            return result;
        }
        // Repeats are found by row name, so "--page=a --page b" fails here even though the forms
        // differ.
        for (auto name : seen) {
            if (name == row->name) {
                result.error = "option '" + std::string(row->name) + "' given twice";
                return result;
            }
        }
        seen.push_back(row->name);
        std::string_view second;
        if (row->takesTwo) {
            // Fewer than two arguments must follow. With {"--apply-profile", "mouse"}, i is 0 and
            // 2 >= 2 refuses it.
            if (inlineValue || i + 2 >= args.size()) {
                result.error = "option '" + std::string(row->name) + "' needs " +
                               std::string(row->valueName) + " as two arguments";
                return result;
            }
            // Following arguments are taken verbatim, even when they start with "--".
            value = args[++i];
            second = args[++i];
            // Only the second value is checked here; the first is checked with all other values
            // below.
            if (second.empty()) {
                result.error = "option '" + std::string(row->name) + "' needs a non-empty " +
                               std::string(row->valueName);
                return result;
            }
        } else if (row->valueName.empty()) {
            if (inlineValue) {
                result.error = "option '" + std::string(row->name) + "' takes no value";
                return result;
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                result.error =
                    "option '" + std::string(row->name) + "' needs " + std::string(row->valueName);
                return result;
            }
            value = args[++i];
        }
        // Catches "--screenshot=", an empty following argument and an empty first value of a
        // two-value row alike.
        if (!row->valueName.empty() && value.empty()) {
            result.error = "option '" + std::string(row->name) + "' needs a non-empty " +
                           std::string(row->valueName);
            return result;
        }
        row->apply(result.options, value, second);
    }
    // Combinations are judged only after every argument is read, so the order of options does not
    // matter.
    result.error = CheckCombination(result.options);
    result.ok = result.error.empty();
    return result;
}

std::string CommandLineUsage() {
    std::string usage =
        "Usage: vdl-k42-warden [OPTION]...\n"
        "Configure VDL-K42 WARDEN mice, keyboards, mousepads and headsets.\n\n";
    for (const auto& row : kOptions) {
        std::string left = "  " + std::string(row.name);
        if (!row.valueName.empty()) left += " " + std::string(row.valueName);
        // Names are padded to 22 columns so the help texts line up. "  --emulator-dump FILE" is
        // exactly 22 columns, so it gets two spaces instead, as does the 27-column "
        // --apply-profile KIND NAME".
        if (left.size() < 22)
            left.resize(22, ' ');
        else
            left += "  ";
        usage += left + std::string(row.help) + "\n";
    }
    usage += "\nSet WARDEN_TRACE=1 to write diagnostic traces to standard error.\n";
    return usage;
}

}  // namespace warden
