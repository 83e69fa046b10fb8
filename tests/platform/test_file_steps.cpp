/*
 * Tests for the file-step hook: while a ScopedFileStepHook lives, each step of WriteFileAtomic,
 * RemoveFile and RenameFile is reported to it with its path, and its return value steers the step:
 * kFileStepGo lets it run, kFileStepSkip skips it, and an errno value fails it with that error.
 * Tests record the step order, inject a failure at each step and check which outcomes keep the old
 * file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileSteps.h"
#include "support/TempDir.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

// Records the steps of one successful write, letting each of them run.
std::vector<FileStep> StepsOfOneWrite(const fs::path& file) {
    std::vector<FileStep> steps;
    ScopedFileStepHook hook([&](FileStep step, const fs::path&) {
        steps.push_back(step);
        return kFileStepGo;
    });
    EXPECT_TRUE(WriteFileAtomic(file, "new"));
    return steps;
}

TEST(FileSteps, AnAtomicWritePassesEveryStepInOrder) {
    test::TempDir dir;
    EXPECT_EQ(StepsOfOneWrite(dir / "f"),
              (std::vector<FileStep>{FileStep::CreateTemp, FileStep::Write, FileStep::Sync,
                                     FileStep::Rename, FileStep::SyncFolder}));
}

TEST(FileSteps, EachFailedStepBeforeTheRenameKeepsTheOldFile) {
    // For each failure before the rename, the old content must survive and the folder must hold
    // one entry, so no temporary file was left.
    for (const FileStep failing :
         {FileStep::CreateTemp, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        test::TempDir dir;
        ASSERT_TRUE(WriteFileAtomic(dir / "f", "old"));
        ScopedFileStepHook hook(
            [&](FileStep step, const fs::path&) { return step == failing ? ENOSPC : kFileStepGo; });
        EXPECT_FALSE(WriteFileAtomic(dir / "f", "new")) << static_cast<int>(failing);
        std::string content;
        ASSERT_TRUE(ReadWholeFile(dir / "f", content));
        EXPECT_EQ(content, "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    }
}

// The rename has already put the new content in place, so a failing folder sync afterwards does
// not turn the write into a failure.
TEST(FileSteps, AFailedFolderSyncAfterTheRenameStillCountsAsWritten) {
    test::TempDir dir;
    ScopedFileStepHook hook([](FileStep step, const fs::path&) {
        return step == FileStep::SyncFolder ? EIO : kFileStepGo;
    });
    EXPECT_TRUE(WriteFileAtomic(dir / "f", "new"));
}

// A count of 2 shows the outer hook saw only the second write's Sync and SyncFolder: while the
// inner hook lived, it alone was asked. The second write still succeeds although the outer hook
// answers kFileStepSkip to every step.
TEST(FileSteps, SyncsCanBeSkippedAndHooksNest) {
    test::TempDir dir;
    int syncs = 0;
    ScopedFileStepHook outer([&](FileStep step, const fs::path&) {
        syncs += step == FileStep::Sync || step == FileStep::SyncFolder;
        return kFileStepSkip;
    });
    {
        ScopedFileStepHook inner([](FileStep, const fs::path&) { return ENOSPC; });
        EXPECT_FALSE(WriteFileAtomic(dir / "f", "x"));
    }
    EXPECT_TRUE(WriteFileAtomic(dir / "f", "x"));
    EXPECT_EQ(syncs, 2);
}

TEST(FileSteps, RemoveAndRenamePassTheSeam) {
    test::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "a", "a"));
    {
        ScopedFileStepHook hook([](FileStep, const fs::path&) { return EROFS; });
        EXPECT_FALSE(RemoveFile(dir / "a"));
        EXPECT_FALSE(RenameFile(dir / "a", dir / "b"));
        // After the refused call, errno holds the code the hook returned.
        EXPECT_EQ(errno, EROFS);
    }
    EXPECT_TRUE(RenameFile(dir / "a", dir / "b"));
    EXPECT_TRUE(RemoveFile(dir / "b"));
    // Removing a file that is already gone still reports success.
    EXPECT_TRUE(RemoveFile(dir / "b")) << "already gone counts as removed";
}

}  // namespace
}  // namespace warden
