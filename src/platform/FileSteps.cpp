/*
 * Runs the rename, remove and folder-sync steps of file writes through one process-wide hook that
 * tests install with ScopedFileStepHook to fail or skip any step. Without a hook PassFileStep
 * returns kFileStepGo; a positive verdict is an errno value the step fails with.
 */
#include "platform/FileSteps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/QueuedFileWriter.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

FileStepHook& Hook() {
    static FileStepHook hook;
    return hook;
}

}  // namespace

int PassFileStep(FileStep step, const fs::path& path) {
    if (!Hook()) return kFileStepGo;
    const int verdict = Hook()(step, path);
    // Setting errno lets the callers' strerror traces report the injected error.
    if (verdict > 0) errno = verdict;
    return verdict;
}

// The previous hook is kept and restored on destruction, so guards nest.
ScopedFileStepHook::ScopedFileStepHook(FileStepHook hook) : m_previous(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedFileStepHook::~ScopedFileStepHook() {
    Hook() = std::move(m_previous);
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (PassFileStep(FileStep::Rename, to) > 0 || std::rename(from.c_str(), to.c_str()) != 0) {
        Trace("renaming %s to %s failed: %s\n", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool RemoveFile(const fs::path& path) {
    // A queued write must not bring the file back.
    FileWrites().Settle(path);
    if (PassFileStep(FileStep::Unlink, path) > 0) {
        Trace("removing %s failed: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // ENOENT counts as removed, so removing a missing file succeeds.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        Trace("removing %s failed: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int verdict = PassFileStep(FileStep::SyncFolder, folder);
    // A skipped step reports success without opening the folder.
    if (verdict == kFileStepSkip) return true;
    if (verdict > 0) return false;
    // An empty path means the current folder.
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace warden
