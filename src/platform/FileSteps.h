#pragma once
// The one seam every change to a file passes: creating a temporary, writing
// it, syncing it, renaming, syncing the folder and unlinking. The program runs
// without a hook; tests install one to fail a chosen step with an errno value
// (as a full disk or a size limit would) or to end the process there, and
// fuzzers install one that skips the syncs so that thousands of saves a second
// stay possible on a memory file system.

#include <filesystem>
#include <functional>

namespace warden {

enum class FileStep { CreateTemp, Write, Sync, Rename, SyncFolder, Unlink };

// What a hook tells the step: go on, skip it (only honoured for the two
// syncs, which change no content), or fail with a positive errno value.
inline constexpr int kFileStepGo = 0;
inline constexpr int kFileStepSkip = -1;

using FileStepHook = std::function<int(FileStep step, const std::filesystem::path& path)>;

// Asks the installed hook about one step. Returns kFileStepGo without a hook.
// A failure is also left in errno.
int PassFileStep(FileStep step, const std::filesystem::path& path);

// Installs `hook` for the whole process until the guard goes. Not for use
// while other threads write files.
class ScopedFileStepHook {
public:
    explicit ScopedFileStepHook(FileStepHook hook);
    ~ScopedFileStepHook();
    ScopedFileStepHook(const ScopedFileStepHook&) = delete;
    ScopedFileStepHook& operator=(const ScopedFileStepHook&) = delete;

private:
    FileStepHook m_previous;
};

// Renames `from` over `to` through the seam. False (errno set, traced) on
// failure; nothing changed then.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Unlinks `path` through the seam, after a queued write of it settled. True when the file is gone
// afterwards, including when it was not there.
bool RemoveFile(const std::filesystem::path& path);
// Makes the folder's entries (a rename, an unlink) durable. False on failure.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace warden
