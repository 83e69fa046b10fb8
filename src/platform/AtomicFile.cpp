/*
 * Replaces a file by writing a hidden temporary beside it, flushing and syncing it, giving it the
 * old file's permissions, renaming it over the target and then syncing the folder. Each step first
 * asks PassFileStep, so a test hook can fail a step (a positive verdict, used as errno) or skip a
 * sync. The WriteFileAtomic forms first settle a write of the same target queued on FileWrites(),
 * so an older queued content cannot land after this one; the Now forms do not.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/FileSteps.h"
#include "platform/QueuedFileWriter.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;

bool WriteFileAtomicNow(const fs::path& target, const std::function<bool(std::FILE*)>& produce) {
    // A bare name such as "a.json" has no parent, so the temporary goes in ".", the folder the
    // rename then targets.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string hidden(".");
    // For "a.json" the pattern is "<folder>/.a.json.XXXXXX"; mkstemp rewrites the X's in place, so
    // `pattern` then names the real temporary for chmod, rename and unlink.
    hidden.append(target.filename().string()).append(".XXXXXX");
    std::string pattern = (folder / hidden).string();
    // A positive verdict skips mkstemp and takes the same failure path, with errno set by the
    // hook.
    const int fd = PassFileStep(FileStep::CreateTemp, target) > 0 ? -1 : mkstemp(pattern.data());
    if (fd < 0) {
        Trace("cannot create a temporary file for %s: %s\n", target.c_str(), std::strerror(errno));
        return false;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    bool ok = PassFileStep(FileStep::Write, target) <= 0 && produce(file);
    // fflush runs even when `ok` is already false, so it is never skipped by short-circuiting.
    ok = (std::fflush(file) == 0) && ok;
    const int syncVerdict = ok ? PassFileStep(FileStep::Sync, target) : kFileStepGo;
    // kFileStepSkip counts as synced without calling fsync.
    ok = ok && syncVerdict <= 0 && (syncVerdict == kFileStepSkip || fsync(fd) == 0);
    // fclose also closes `fd`, so the cleanup below only unlinks.
    ok = (std::fclose(file) == 0) && ok;
    if (ok) {
        // Keep the permissions the user gave the old file; new files get 0644.
        struct stat old {};
        // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits.
        const mode_t mode = (stat(target.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
        chmod(pattern.c_str(), mode);
        ok = RenameFile(pattern, target);
    }
    if (!ok) {
        Trace("writing %s failed: %s\n", target.c_str(), std::strerror(errno));
        unlink(pattern.c_str());
        return false;
    }
    // Without this the rename itself may be lost in a power cut, and with it
    // the order in which callers commit several files. The new content is in
    // place either way, so the write counts as done.
    if (!SyncFolder(folder)) {
        Trace("syncing the folder of %s failed: %s\n", target.c_str(), std::strerror(errno));
    }
    return true;
}

bool WriteFileAtomic(const fs::path& target, const std::function<bool(std::FILE*)>& produce) {
    FileWrites().Settle(target);
    return WriteFileAtomicNow(target, produce);
}

bool WriteFileAtomicNow(const fs::path& target, std::string_view data) {
    return WriteFileAtomicNow(target, [data](std::FILE* file) {
        return std::fwrite(data.data(), 1, data.size(), file) == data.size();
    });
}

bool WriteFileAtomic(const fs::path& target, std::string_view data) {
    FileWrites().Settle(target);
    return WriteFileAtomicNow(target, data);
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

}  // namespace warden
