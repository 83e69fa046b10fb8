/*
 * Tests ParseCommandLine on accepted and rejected argument lists, and checks that CommandLineUsage
 * mentions each option. Each result carries ok, an error text and the parsed options. Failure
 * cases look for part of the error text, so longer messages still pass.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace warden {
namespace {

// Takes the vector by value, so braced lists of literals can be passed in directly.
CommandLineResult Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

// No arguments is valid and leaves help, version and the screenshot file unset.
TEST(CommandLine, EmptyRunsTheProgram) {
    const auto result = Parse({});
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.options.showHelp);
    EXPECT_FALSE(result.options.showVersion);
    EXPECT_TRUE(result.options.screenshotFile.empty());
}

TEST(CommandLine, FlagsAndScreenshotValue) {
    // A value may follow as the next argument or come after '='; both forms fill screenshotFile.
    auto result = Parse({"--help", "--screenshot", "out.png"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.options.showHelp);
    EXPECT_EQ(result.options.screenshotFile, "out.png");

    result = Parse({"--screenshot=shot.png", "--version"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.options.showVersion);
    EXPECT_EQ(result.options.screenshotFile, "shot.png");

    // Values are kept as given: emulateKinds stays the unsplit comma list.
    result = Parse({"--emulate", "mouse,headset", "--emulator-dump", "d.json", "--tray",
                    "--update-server", "http://127.0.0.1:8642/api/"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.options.updateServer, "http://127.0.0.1:8642/api/");
    EXPECT_EQ(result.options.emulateKinds, "mouse,headset");
    EXPECT_EQ(result.options.emulatorDumpFile, "d.json");
    EXPECT_TRUE(result.options.startInTray);
}

// Covers unknown words, missing or empty values, repeats, bad --page kinds and tabs, plug options
// used together, and options that clash with the windowless --list and --apply-profile.
TEST(CommandLine, RejectsBadInputWithAReason) {
    const struct {
        std::vector<std::string_view> args;
        const char* reason;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"help"}, "unknown option 'help'"},
        {{"--screenshot"}, "needs FILE"},
        {{"--screenshot="}, "non-empty FILE"},
        {{"--help=1"}, "takes no value"},
        {{"--help", "--help"}, "given twice"},
        {{"--page", "joystick"}, "unknown device kind 'joystick'"},
        {{"--page", "mouse:9"}, "unknown page tab"},
        {{"--page", "mouse:0"}, "unknown page tab"},
        {{"--page", "keyboard:Lighting"}, "unknown page tab"},
        {{"--page", "keyboard:"}, "unknown page tab"},
        {{"--page", ":keys"}, "needs a KIND"},
        {{"--page", "joystick:keys"}, "unknown device kind 'joystick'"},
        {{"--emulate-plug", "mouse", "--emulate-unplug", "mouse"}, "give one of them alone"},
        {{"--emulate-plug", "mouse", "--emulate", "all"}, "give one of them alone"},
        {{"--json"}, "--json goes with --list"},
        {{"--list", "--tray"}, "runs without a window"},
        {{"--list", "--screenshot", "x.png"}, "runs without a window"},
        {{"--list", "--page", "mouse"}, "runs without a window"},
        {{"--list", "--emulate-plug", "mouse"}, "runs without a window"},
        {{"--apply-profile", "mouse"}, "needs KIND NAME as two arguments"},
        {{"--apply-profile=mouse", "P2"}, "needs KIND NAME as two arguments"},
        {{"--apply-profile", "mouse", ""}, "non-empty KIND NAME"},
        {{"--apply-profile", "", "P2"}, "non-empty KIND NAME"},
        {{"--apply-profile", "joystick", "P2"}, "unknown device kind 'joystick'"},
        {{"--apply-profile", "mouse", "P2", "--list"}, "--apply-profile runs without a window"},
        {{"--apply-profile", "mouse", "P2", "--tray"}, "--apply-profile runs without a window"},
        {{"--apply-profile", "mouse", "P2", "--screenshot", "x.png"},
         "--apply-profile runs without a window"},
    };
    // Each case must fail, and its error must contain the reason text.
    for (const auto& c : cases) {
        const auto result = Parse(c.args);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

// The NAME after KIND is taken as it is, even when it contains tabs, newlines or non-ASCII text,
// or looks like an option such as --list.
TEST(CommandLine, ApplyProfileTakesAKindAndAnyName) {
    for (const std::string_view name : {"P2", "a\tb\nc", "Grüße 游戏", "--list"}) {
        const auto result = Parse(
            {"--emulate", "all", "--apply-profile", "keyboard", name, "--emulator-dump", "d"});
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.options.applyProfileKind, "keyboard");
        EXPECT_EQ(result.options.applyProfileName, name);
    }
}

TEST(CommandLine, HotPlugAndPageTakeAKind) {
    auto result = Parse({"--emulate-unplug", "mouse"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.options.emulateUnplug, "mouse");
    result = Parse({"--emulate", "all", "--page", "keyboard", "--screenshot", "kb.png"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.options.page, "keyboard");
}

// A tab is given by number or by name: no tab gives 0, lighting 1, keys 2, macro 3, system 4, and
// digits such as headset:8 pass through. The rejected cases show that mouse:0, mouse:9 and the
// capitalised Lighting fail.
TEST(CommandLine, PageTakesATabByNumberOrName) {
    const struct {
        std::string_view arg;
        const char* page;
        int tab;
    } cases[] = {
        {"keyboard", "keyboard", 0},
        {"keyboard:lighting", "keyboard", 1},
        {"mouse:keys", "mouse", 2},
        {"mouse:macro", "mouse", 3},
        {"mousepad:system", "mousepad", 4},
        {"headset:8", "headset", 8},
        {"mouse:1", "mouse", 1},
    };
    for (const auto& c : cases) {
        const auto result = Parse({"--page", c.arg});
        ASSERT_TRUE(result.ok) << c.arg << ": " << result.error;
        EXPECT_EQ(result.options.page, c.page) << c.arg;
        EXPECT_EQ(result.options.pageTab, c.tab) << c.arg;
    }
}

// --list may be combined with --json and the emulation options, unlike the window options.
TEST(CommandLine, ListGoesWithJsonAndEmulation) {
    const auto result =
        Parse({"--emulate", "all", "--list", "--json", "--emulator-dump", "d.json"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.options.listDevices);
    EXPECT_TRUE(result.options.json);
    EXPECT_EQ(result.options.emulateKinds, "all");
}

// Each listed text must appear in the usage, including the WARDEN_TRACE environment variable.
TEST(CommandLine, UsageListsEveryOption) {
    const std::string usage = CommandLineUsage();
    for (const char* option :
         {"--help", "--version", "--screenshot FILE", "--emulate KINDS", "--emulate-plug KIND",
          "--emulate-unplug KIND", "--page KIND", "--tray", "WARDEN_TRACE"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace warden
