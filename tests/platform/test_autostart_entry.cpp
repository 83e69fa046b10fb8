/*
 * Tests for the autostart desktop entry: AutostartEntryText builds the entry text for a program
 * path, quoting it in the Exec line, and AutostartEntry writes, reads and removes that file under
 * "<config>/autostart". Parameterised rows pin the exact escaping, and fixture tests cover
 * switching on and off, entries hidden by Hidden=true, hand-edited entries and a blocked folder.
 * Set returns an empty string on success and a reason otherwise.
 */
#include <gtest/gtest.h>

#include "platform/AutostartEntry.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

namespace warden {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// Returns the first whole line that follows a newline and starts with "Exec=", without its
// newline, or an empty string if there is none; a line at the very start is not found. Example:
// "[D]\nExec=a\nX" gives start 3 and end 10, so substr(4, 6) is "Exec=a".
std::string ExecLine(const std::string& entry) {
    const size_t start = entry.find("\nExec=");
    if (start == std::string::npos) return {};
    const size_t end = entry.find('\n', start + 1);
    return entry.substr(start + 1, end - start - 1);
}

// One row per program path; name becomes the test's suffix through the lambda passed at
// instantiation.
struct QuotingCase {
    const char* name;
    const char* program;
    const char* exec;  // the Exec line as it stands in the file
};

class AutostartQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(AutostartQuoting, ExecQuotesTheProgramThenTray) {
    EXPECT_EQ(ExecLine(AutostartEntryText(GetParam().program)), GetParam().exec);
}

// The expected lines are C++ literals: in the file, $, ` and " each get two backslashes in front,
// a backslash becomes four, and % becomes %%, while blanks and UTF-8 letters pass unchanged inside
// the double quotes.
INSTANTIATE_TEST_SUITE_P(
    Paths, AutostartQuoting,
    ::testing::Values(QuotingCase{"plain", "/usr/bin/vdl-k42-warden",
                                  "Exec=\"/usr/bin/vdl-k42-warden\" --tray"},
                      QuotingCase{"blanks", "/home/a b/my apps/vdl-k42-warden",
                                  "Exec=\"/home/a b/my apps/vdl-k42-warden\" --tray"},
                      QuotingCase{"shellCharacters", "/opt/$x`y\"z/w",
                                  "Exec=\"/opt/\\\\$x\\\\`y\\\\\"z/w\" --tray"},
                      QuotingCase{"backslash", "/opt/a\\b/w", "Exec=\"/opt/a\\\\\\\\b/w\" --tray"},
                      QuotingCase{"fieldCodeSign", "/opt/100%/w", "Exec=\"/opt/100%%/w\" --tray"},
                      QuotingCase{"utf8", "/opt/Grüße/w", "Exec=\"/opt/Grüße/w\" --tray"}),
    [](const auto& row) { return std::string(row.param.name); });

// A newline cannot stand inside one Exec line, so the path is refused with an empty text.
TEST(AutostartEntryText, APathWithAControlCharacterIsRefused) {
    EXPECT_EQ(AutostartEntryText("/opt/a\nb/w"), "");
}

class AutostartEntryTest : public ::testing::Test {
protected:
    TempDir m_home;
    // The temporary folder is passed as the config home, so tests never touch the user's real
    // autostart folder; the path has a blank to exercise quoting.
    AutostartEntry m_entry{m_home.Path(), "/opt/my apps/vdl-k42-warden"};
};

TEST_F(AutostartEntryTest, OnWritesTheEntryOffRemovesIt) {
    EXPECT_FALSE(m_entry.IsEnabled());
    EXPECT_EQ(m_entry.Set(true), "");
    EXPECT_EQ(m_entry.Path(), m_home.Path() / "autostart" / "vdl-k42-warden.desktop");
    const std::string text = ReadText(m_entry.Path());
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\n"));
    EXPECT_EQ(ExecLine(text), "Exec=\"/opt/my apps/vdl-k42-warden\" --tray");
    EXPECT_TRUE(m_entry.IsEnabled());

    EXPECT_EQ(m_entry.Set(false), "");
    EXPECT_FALSE(fs::exists(m_entry.Path()));
    EXPECT_FALSE(m_entry.IsEnabled());
    // Switching off an entry that is already gone still reports success.
    EXPECT_EQ(m_entry.Set(false), "") << "nothing to remove is no failure";
}

TEST_F(AutostartEntryTest, HiddenTrueInTheEntryGroupMeansOff) {
    fs::create_directories(m_entry.Path().parent_path());
    // Blanks around '=' are allowed; Hidden=true in the [Desktop Entry] group makes the entry
    // count as off.
    WriteText(m_entry.Path(), "[Desktop Entry]\nExec=x\nHidden = true\n");
    EXPECT_FALSE(m_entry.IsEnabled());
    // Turned on, the hidden entry is replaced by ours.
    EXPECT_EQ(m_entry.Set(true), "");
    EXPECT_TRUE(m_entry.IsEnabled());
    EXPECT_EQ(ExecLine(ReadText(m_entry.Path())), "Exec=\"/opt/my apps/vdl-k42-warden\" --tray");

    // The same key under another group header leaves the entry enabled.
    WriteText(m_entry.Path(), "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n");
    EXPECT_TRUE(m_entry.IsEnabled()) << "Hidden of another group does not count";
}

TEST_F(AutostartEntryTest, AHandEditedEnabledEntryIsKept) {
    fs::create_directories(m_entry.Path().parent_path());
    const std::string edited = "[Desktop Entry]\nExec=/somewhere/else --tray\nX-Mine=1\n";
    WriteText(m_entry.Path(), edited);
    // An existing enabled entry is left byte for byte, even though its Exec points at another
    // program.
    EXPECT_EQ(m_entry.Set(true), "");
    EXPECT_EQ(ReadText(m_entry.Path()), edited);
}

TEST_F(AutostartEntryTest, AnUnwritableFolderGivesAReasonAndChangesNothing) {
    // A file where the autostart folder should be: nothing can be made or
    // removed below it, root or not.
    WriteText(m_home / "autostart", "not a folder");
    // Both directions fail with a reason, since nothing can be created or removed below a regular
    // file.
    EXPECT_NE(m_entry.Set(true), "");
    EXPECT_NE(m_entry.Set(false), "");
    EXPECT_EQ(ReadText(m_home / "autostart"), "not a folder");
    EXPECT_FALSE(m_entry.IsEnabled());
}

TEST(AutostartEntry, TheCurrentUsersEntryFollowsXdgConfigHome) {
    TempDir home;
    // The variable holds only for this test's scope, and ForCurrentUser places the entry below it.
    const test::ScopedEnv config("XDG_CONFIG_HOME", home.Path().string());
    const AutostartEntry entry = AutostartEntry::ForCurrentUser();
    EXPECT_EQ(entry.Path(), home.Path() / "autostart" / "vdl-k42-warden.desktop");
    ASSERT_EQ(entry.Set(true), "");
    // The program written into the entry is the running test binary, read from /proc/self/exe.
    EXPECT_NE(ReadText(entry.Path()).find(fs::read_symlink("/proc/self/exe").string()),
              std::string::npos);
}

}  // namespace
}  // namespace warden
