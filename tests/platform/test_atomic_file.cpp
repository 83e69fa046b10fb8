/*
 * Tests for the atomic whole-file writer and reader: a write either replaces the target's whole
 * content or leaves the old file as it was, and no temporary sibling is left in the folder. Each
 * test writes through the string or callback form of WriteFileAtomic, reads back with
 * ReadWholeFile and counts folder entries with FilesIn.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace warden {
namespace {

// Counts every entry of folder, files and subfolders alike, without recursing; an expected count
// of 1 shows that no temporary file remained beside the target.
size_t FilesIn(const std::filesystem::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFile, WritesAndReplacesWholeContent) {
    test::TempDir dir;
    const auto file = dir / "profile.json";
    ASSERT_TRUE(WriteFileAtomic(file, "first version, longer"));
    // The second text is shorter, so an in-place overwrite without truncation would read back with
    // the tail of the first text; "second" alone shows a true replacement.
    ASSERT_TRUE(WriteFileAtomic(file, "second"));
    std::string content;
    ASSERT_TRUE(ReadWholeFile(file, content));
    EXPECT_EQ(content, "second");
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file may be left behind";
}

TEST(AtomicFile, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    test::TempDir dir;
    const auto file = dir / "profile.json";
    ASSERT_TRUE(WriteFileAtomic(file, "the user's settings"));
    // The callback gets the open output file; returning false fails the whole write even though
    // some bytes already went out.
    const bool written = WriteFileAtomic(file, [](std::FILE* out) {
        std::fputs("{\"half\": ", out);
        return false;  // e.g. the disk filled up mid-way
    });
    EXPECT_FALSE(written);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(file, content));
    EXPECT_EQ(content, "the user's settings");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(AtomicFile, FailsCleanlyWhenTheFolderIsMissing) {
    test::TempDir dir;
    EXPECT_FALSE(WriteFileAtomic(dir / "missing/profile.json", "data"));
}

TEST(AtomicFile, KeepsThePermissionsOfTheReplacedFile) {
    test::TempDir dir;
    const auto file = dir / "private.json";
    ASSERT_TRUE(WriteFileAtomic(file, "a"));
    // 0600 is set by hand after the first write, so the second write must carry this mode over to
    // its replacement file.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(file, "b"));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, ReadingAMissingFileFails) {
    test::TempDir dir;
    std::string content = "unchanged";
    // On failure the output string keeps whatever it held before the call.
    EXPECT_FALSE(ReadWholeFile(dir / "nothing", content));
    EXPECT_EQ(content, "unchanged");
}

}  // namespace
}  // namespace warden
