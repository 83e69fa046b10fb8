#pragma once
// The shooting panel of the mouse page, as the mouse binds it. A control
// offers it through GetInterface(kShootPanelInterface).

#include <filesystem>
#include <functional>
#include <string_view>

namespace warden {

inline constexpr std::string_view kShootPanelInterface = "ShootPanel";

class IShootPanel {
public:
    // Queues the upload of the guns of `userFolder` to the device: 0 when
    // queued (its outcome reaches the window as the device's long write),
    // -1 when it could not be.
    using Uploader = std::function<int(const std::filesystem::path& userFolder)>;
    // Shows the language key's message to the user.
    using MessageSink = std::function<void(std::string_view key)>;

    virtual ~IShootPanel() = default;
    virtual void SetFolders(const std::filesystem::path& userFolder,
                            const std::filesystem::path& defaultFolder) = 0;
    virtual void SetUploader(Uploader uploader) = 0;
    virtual void SetMessageSink(MessageSink sink) = 0;
    // Finds the controls and restores every gun file that is missing or
    // unreadable from the defaults.
    virtual void InitShootPanel() = 0;
    virtual void SelectGun(int gun) = 0;
    virtual void SelectBullet(int bullet) = 0;
};

}  // namespace warden
