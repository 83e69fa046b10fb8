/*
 * Works out where the program's folders are from XDG environment variables, HOME, /proc/self/exe
 * and fixed fallbacks. FromEnvironment accepts only absolute values, XdgBase falls back to a
 * folder below Home, and XdgFolder appends kProductName and creates the result through
 * EnsureFolder. RuntimeFolder takes a different path through PrivateFolder, which creates just one
 * level and then checks type, owner and mode with lstat before it accepts the folder.
 * IsSafeFileNameComponent stands apart: it is a pure check on names before they are joined to
 * these folders.
 */
#include "platform/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/Text.h"
#include "platform/Trace.h"

namespace warden::folders {
namespace fs = std::filesystem;
namespace {

// Unset and relative values both come back as an empty path, so callers treat a relative value
// exactly as if it were absent.
fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // XDG says relative values are invalid and must be ignored.
    if (value == nullptr || value[0] != '/') return {};
    return fs::path(value);
}

fs::path Home() {
    fs::path home = FromEnvironment("HOME");
    // Without an absolute HOME every home-relative fallback lands under /tmp, for example
    // /tmp/.cache for the cache base.
    return home.empty() ? fs::path("/tmp") : home;
}

fs::path XdgBase(const char* variable, const char* fallbackBelowHome) {
    fs::path base = FromEnvironment(variable);
    // With XDG_CONFIG_HOME unset and HOME=/home/u, the config base is /home/u/.config.
    return base.empty() ? Home() / fallbackBelowHome : base;
}

fs::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
    fs::path folder = XdgBase(variable, fallbackBelowHome) / kProductName;
    // An empty path signals that the folder could not be created; the reason was already traced by
    // EnsureFolder.
    return EnsureFolder(folder) ? folder : fs::path();
}

bool HasData(const fs::path& folder) {
    // Only the skin folder marks a folder as holding the program's data.
    return fs::is_directory(folder / "skin");
}

}  // namespace

bool EnsureFolder(const fs::path& folder) {
    std::error_code error;
    // A folder that already exists is accepted without any change to it.
    if (fs::is_directory(folder, error)) return true;
    fs::create_directories(folder, error);
    if (error) {
        Trace("cannot create folder %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

fs::path ProgramFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the working directory stands in, and the error_code overload of
    // current_path gives an empty path if that fails too.
    if (error) return fs::current_path(error);
    return exe.parent_path();
}

fs::path DataFolder() {
    // The lookup order is the override, then the program folder, then the share folder, and
    // finally the program folder even when it has no data.
    fs::path overridden = FromEnvironment("WARDEN_DATA_DIR");
    if (!overridden.empty()) return overridden;
    const fs::path program = ProgramFolder();
    if (HasData(program)) return program;
    // An executable in /usr/bin gives /usr/share/vdl-k42-warden.
    const fs::path installed = program.parent_path() / "share" / "vdl-k42-warden";
    if (HasData(installed)) return installed;
    return program;
}

fs::path UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}
fs::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}
fs::path ConfigHome() {
    // Unlike the other XDG folders, this one gets no product name and is not created.
    return XdgBase("XDG_CONFIG_HOME", ".config");
}
fs::path CacheFolder() {
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

fs::path PrivateFolder(const fs::path& folder, std::string* refusal) {
    std::string why;
    // mkdir makes only the last level, so a missing parent fails here with ENOENT; EEXIST falls
    // through to checking whatever is already there.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken bits away; the folder is ours to set.
        ::chmod(folder.c_str(), 0700);
    } else if (errno != EEXIST) {
        why = Format("private folder %s cannot be made: %s", folder.c_str(), std::strerror(errno));
    }
    struct stat info {};
    // lstat examines a symbolic link itself rather than its target, which is what lets the S_ISLNK
    // check below see it.
    if (why.empty() && ::lstat(folder.c_str(), &info) != 0) {
        why = Format("private folder %s cannot be inspected: %s", folder.c_str(),
                     std::strerror(errno));
    }
    if (why.empty()) {
        const char* fault = nullptr;
        if (!S_ISDIR(info.st_mode)) {
            fault = S_ISLNK(info.st_mode) ? "is a symbolic link" : "is not a folder";
        } else if (info.st_uid != ::geteuid()) {
            fault = "belongs to another user";
        } else if ((info.st_mode & 07777) != 0700) {
            fault = "does not have mode 0700";
        }
        if (fault != nullptr) why = Format("private folder %s %s", folder.c_str(), fault);
    }
    // On success refusal is set to the empty string, which clears any reason left from an earlier
    // call.
    if (refusal != nullptr) *refusal = why;
    if (why.empty()) return folder;
    Trace("%s; not using it\n", why.c_str());
    return {};
}

fs::path RuntimeFolder(std::string* refusal) {
    const fs::path base = FromEnvironment("XDG_RUNTIME_DIR");
    const fs::path folder =
        base.empty() ? fs::path("/tmp") / ("vdl-k42-warden-" + std::to_string(::geteuid()))
                     : base / kProductName;
    return PrivateFolder(folder, refusal);
}

bool IsSafeFileNameComponent(std::string_view name, size_t maxBytes) {
    if (name.empty() || name.size() > maxBytes || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes at 0x80 and above pass, so UTF-8 names are accepted.
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace warden::folders
