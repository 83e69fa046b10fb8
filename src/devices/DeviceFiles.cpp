/*
 * Builds the paths of a device kind's files: the shipped default profile under the data folder,
 * and the user's profiles and light configurations in a per-kind folder under the user data
 * folder. Both the folder name and the base name of a user path pass a component check. Any
 * failure (an unsafe name, no user data folder, a folder that cannot be created) gives an empty
 * path, which callers must treat as "no file". Asking for a user path creates its folder.
 */
#include "devices/DeviceFiles.h"

#include <string>

#include "platform/Folders.h"

namespace warden::devicefiles {

namespace {

// Folder and base names become path components: anything that could leave
// the user data folder (a profile UUID of "../x" from a damaged profile
// list) is refused.
bool IsSafeComponent(std::string_view name) {
    // Only a whole "." or ".." is refused, so "..x" passes; "a/b" or "a\b" fails because of the
    // separator.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

std::filesystem::path InUserFolder(std::string_view deviceFolderName, std::string_view baseName,
                                   std::string_view extension) {
    // The base name is checked before UserFolder runs, so a refused name never creates the device
    // folder.
    if (!IsSafeComponent(baseName)) return {};
    std::filesystem::path folder = UserFolder(deviceFolderName);
    if (folder.empty()) return {};
    // The extension is appended to the string rather than set with replace_extension, so a base
    // name "a.b" gives "a.b.Json", not "a.Json".
    return folder / (std::string(baseName) + std::string(extension));
}

}  // namespace

std::filesystem::path DefaultFolder() {
    return folders::DataFolder() / "DefaultData";
}

std::filesystem::path DefaultProfilePath(std::string_view deviceFolderName) {
    return DefaultFolder() / (std::string(deviceFolderName) + ".Json");
}

std::filesystem::path UserFolder(std::string_view deviceFolderName) {
    if (!IsSafeComponent(deviceFolderName)) return {};
    const std::filesystem::path base = folders::UserDataFolder();
    if (base.empty()) return {};
    std::filesystem::path folder = base / std::string(deviceFolderName);
    return folders::EnsureFolder(folder) ? folder : std::filesystem::path{};
}

std::filesystem::path ProfilePath(std::string_view deviceFolderName,
                                  std::string_view profileBaseName) {
    return InUserFolder(deviceFolderName, profileBaseName, ".Json");
}

std::filesystem::path LightConfigPath(std::string_view deviceFolderName,
                                      std::string_view lightConfigBaseName) {
    return InUserFolder(deviceFolderName, lightConfigBaseName, ".config");
}

}  // namespace warden::devicefiles
