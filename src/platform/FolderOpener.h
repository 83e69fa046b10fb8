#pragma once
// Handing a folder to the desktop: its file manager shows it. This is how a
// downloaded update reaches the user; the program never runs the file.

#include <filesystem>

namespace warden {

class IFolderOpener {
public:
    virtual ~IFolderOpener() = default;
    // Asks the desktop to show `folder`. False when it is not a folder or
    // nothing could be started.
    virtual bool OpenFolder(const std::filesystem::path& folder) = 0;
};

// "xdg-open FOLDER", found on PATH, run without a shell and not waited for.
class XdgFolderOpener : public IFolderOpener {
public:
    bool OpenFolder(const std::filesystem::path& folder) override;
};

}  // namespace warden
