#include "platform/FolderOpener.h"

#include "platform/Spawn.h"
#include "platform/Trace.h"

namespace warden {

bool XdgFolderOpener::OpenFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // A file handed to xdg-open would be opened by its type's program, and
    // for an installer that is running it.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, error)) {
        Trace("not a folder, not opened: %s\n", folder.c_str());
        return false;
    }
    return SpawnDetached({"xdg-open", folder.string()});
}

}  // namespace warden
