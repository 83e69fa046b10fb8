/*
 * Tests for the folder helpers: per-user data, config and cache folders derived from XDG variables
 * or HOME, the runtime folder, and PrivateFolder, which takes or creates a folder only if it is a
 * real directory of the current user with mode 0700, and otherwise returns an empty path and
 * traces why. ScopedEnv sets an environment variable for one test's scope and TraceCapture
 * collects the traces.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/Folders.h"
#include "platform/Trace.h"
#include "support/TempDir.h"

namespace warden {
namespace {

TEST(Folders, UserFoldersFollowXdgAndAreCreated) {
    test::TempDir dir;
    test::ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    test::ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").string());

    // Each user folder is its XDG base with "VDL-K42 WARDEN" appended.
    EXPECT_EQ(folders::UserDataFolder(), dir / "data/VDL-K42 WARDEN");
    EXPECT_EQ(folders::ConfigFolder(), dir / "config/VDL-K42 WARDEN");
    EXPECT_EQ(folders::CacheFolder(), dir / "cache/VDL-K42 WARDEN");
    // Only the data and config folders are checked for creation; the cache folder is not.
    for (const char* created : {"data/VDL-K42 WARDEN", "config/VDL-K42 WARDEN"}) {
        EXPECT_TRUE(std::filesystem::is_directory(dir / created)) << created;
    }
}

TEST(Folders, RelativeXdgValuesAreIgnoredForHome) {
    test::TempDir dir;
    test::ScopedEnv home("HOME", dir.Path().string());
    test::ScopedEnv data("XDG_DATA_HOME", "relative/path");
    // A relative XDG_DATA_HOME is ignored and the default .local/share below HOME is used instead.
    EXPECT_EQ(folders::UserDataFolder(), dir / ".local/share/VDL-K42 WARDEN");
}

TEST(Folders, RuntimeFolderIsPrivate) {
    test::TempDir dir;
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().string());
    const auto folder = folders::RuntimeFolder();
    ASSERT_EQ(folder, dir / "VDL-K42 WARDEN");
    const auto perms = std::filesystem::status(folder).permissions();
    // Only the owner bits may be set, which is mode 0700.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

// lstat reads a link's own mode instead of its target's; 07777 keeps the special bits as well, and
// a missing path gives 0.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(Folders, PrivateFolderIsCreatedWithMode0700) {
    test::TempDir dir;
    // With umask 0, the mode seen later comes from PrivateFolder itself rather than being masked
    // down; the old mask is restored at once.
    const mode_t previous = ::umask(0);
    EXPECT_EQ(folders::PrivateFolder(dir / "mine"), dir / "mine");
    ::umask(previous);
    EXPECT_EQ(ModeOf(dir / "mine"), 0700u);
    // An existing folder with the right mode and owner is accepted a second time.
    EXPECT_EQ(folders::PrivateFolder(dir / "mine"), dir / "mine") << "and is taken again";
}

TEST(Folders, PrivateFolderRefusesASymbolicLinkAndLeavesItsTargetAlone) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "elsewhere");
    ::chmod((dir / "elsewhere").c_str(), 0700);
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "link");
    TraceCapture traces;
    EXPECT_TRUE(folders::PrivateFolder(dir / "link").empty());
    EXPECT_TRUE(traces.Contains("is a symbolic link"));
    // Nothing was created inside the target through the link.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
}

TEST(Folders, PrivateFolderRefusesAWrongModeWithoutChangingIt) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "open");
    ::chmod((dir / "open").c_str(), 0755);
    TraceCapture traces;
    EXPECT_TRUE(folders::PrivateFolder(dir / "open").empty());
    EXPECT_TRUE(traces.Contains("does not have mode 0700"));
    // The folder is refused and its mode is left at 0755.
    EXPECT_EQ(ModeOf(dir / "open"), 0755u);
}

TEST(Folders, PrivateFolderRefusesAFile) {
    test::TempDir dir;
    { std::ofstream(dir / "file") << "x"; }
    EXPECT_TRUE(folders::PrivateFolder(dir / "file").empty());
}

TEST(Folders, PrivateFolderRefusesAFolderOfAnotherUser) {
    // Giving a folder to another user needs root, so the test is skipped for anyone else.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
    test::TempDir dir;
    std::filesystem::create_directory(dir / "theirs");
    ::chmod((dir / "theirs").c_str(), 0700);
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown((dir / "theirs").c_str(), kNobody, kNobody), 0);
    TraceCapture traces;
    EXPECT_TRUE(folders::PrivateFolder(dir / "theirs").empty());
    EXPECT_TRUE(traces.Contains("belongs to another user"));
}

TEST(Folders, RuntimeFolderIsEmptyWhenItIsASymbolicLink) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "elsewhere");
    // The runtime folder itself is a link, so the runtime lookup yields an empty path.
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "VDL-K42 WARDEN");
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().string());
    EXPECT_TRUE(folders::RuntimeFolder().empty());
}

TEST(Folders, DataFolderCanBeOverridden) {
    test::TempDir dir;
    // The override is used as given, with no program name appended.
    test::ScopedEnv data("WARDEN_DATA_DIR", dir.Path().string());
    EXPECT_EQ(folders::DataFolder(), dir.Path());
}

TEST(Folders, ProgramFolderHoldsTheTestExecutable) {
    EXPECT_TRUE(std::filesystem::is_directory(folders::ProgramFolder()));
}

TEST(Folders, EnsureFolderFailsWhereAFileStands) {
    test::TempDir dir;
    std::FILE* file = std::fopen((dir / "plain").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // A path component is a regular file, so nothing can be created below it.
    EXPECT_FALSE(folders::EnsureFolder(dir / "plain/below"));
}

}  // namespace
}  // namespace warden
