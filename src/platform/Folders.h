#pragma once
// Where the program and its user's files live. Every folder function creates
// the folder (and its parents, except for the runtime folder) when it is
// missing and returns it; an empty path means it could not be created or used.

#include <filesystem>
#include <string>
#include <string_view>

namespace warden::folders {

inline constexpr const char* kProductName = "VDL-K42 WARDEN";

// The folder of the running executable (from /proc/self/exe).
std::filesystem::path ProgramFolder();

// The folder holding skin/, DefaultData/ and Font/: the program folder when
// it has them (a build run in place), else the installed share folder.
// WARDEN_DATA_DIR overrides both.
std::filesystem::path DataFolder();

// $XDG_DATA_HOME/VDL-K42 WARDEN (default ~/.local/share/...): user data.
std::filesystem::path UserDataFolder();
// $XDG_CONFIG_HOME/VDL-K42 WARDEN: settings.
std::filesystem::path ConfigFolder();
// $XDG_CONFIG_HOME itself (default ~/.config), not created: the desktop's
// folders below it (autostart/) are not ours to make in advance.
std::filesystem::path ConfigHome();
// $XDG_CACHE_HOME/VDL-K42 WARDEN: downloads and other disposable files.
std::filesystem::path CacheFolder();
// $XDG_RUNTIME_DIR/VDL-K42 WARDEN, or /tmp/vdl-k42-warden-<uid> without
// XDG_RUNTIME_DIR: the single-instance lock and socket. Made private as by
// PrivateFolder; an empty path when it is not (then there is no guard), with
// the reason in `refusal` when given.
std::filesystem::path RuntimeFolder(std::string* refusal = nullptr);

// True when `name` can stand as one file-name component inside a folder of
// ours: 1 to `maxBytes` bytes, not "." or "..", no '/' or '\\', no control
// bytes. Names from files and lists pass here before they become paths.
bool IsSafeFileNameComponent(std::string_view name, size_t maxBytes = 200);
// `folder` when it is a folder only this user controls: created with mode
// 0700 when missing (its parent must exist), or already a real folder (not a
// symbolic link) owned by this user with mode 0700. Anything else gives an
// empty path, traced with the reason (also put in `refusal` when given;
// emptied on success); the folder is never changed then.
std::filesystem::path PrivateFolder(const std::filesystem::path& folder,
                                    std::string* refusal = nullptr);

// Creates `folder` and its parents when missing; false when that failed.
bool EnsureFolder(const std::filesystem::path& folder);

}  // namespace warden::folders
