#pragma once
// The shooting panel of the mouse page: edits the four recoil patterns one
// bullet at a time. Every edit goes straight to the gun files of the user
// folder; the mouse receives all four guns only on "shootdate_save_btn".
// The owner (the mouse) gives the folders, how to send the patterns and how
// to show a message, then calls InitShootPanel, SelectGun(0), SelectBullet(0).

#include <filesystem>
#include <string_view>

#include "devices/IShootPanel.h"
#include "macros/ShootPatterns.h"
#include "panels/IRoutedPanel.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CEditUI;
class CLabelUI;
class COptionUI;
class CTabLayoutUI;

// Offered to the main window's routing as kShootActionsInterface, and to the
// mouse as kShootPanelInterface.
class CShootControlUI : public CVerticalLayoutUI, public IRoutedPanel, public IShootPanel {
public:
    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    void SetFolders(const std::filesystem::path& userFolder,
                    const std::filesystem::path& defaultFolder) override;
    void SetUploader(Uploader uploader) override { m_uploader = std::move(uploader); }
    void SetMessageSink(MessageSink sink) override { m_showMessage = std::move(sink); }

    // Finds the controls (the panel must be in its window) and restores,
    // from the defaults, every gun whose file is missing or unreadable.
    void InitShootPanel() override;
    // Clamped to 0-3 / 0-29; both show the selected bullet afterwards.
    void SelectGun(int gun) override;
    void SelectBullet(int bullet) override;
    // Editor <- file, and editor -> file (values clamped to what the device
    // keeps: distances 0-255, delay 0-65535).
    void LoadBullet();
    void SaveBullet();
    // The selected gun's file from the defaults, then the bullet again.
    void ResetGun();
    // The selected gun's file from / to `path`. A file that is not a gun
    // file is refused with a message and changes nothing; a failed export
    // shows a message too. False on refusal or failure.
    bool ImportGun(const std::filesystem::path& path);
    bool ExportGun(const std::filesystem::path& path);
    // The same through the file dialog; a cancelled dialog changes nothing.
    void ImportGunFromDialog();
    void ExportGunFromDialog();
    // Saves the bullet being edited, then queues the four guns' upload; a
    // refused queueing shows "message_text_7" (the upload's own outcome is
    // the window's to show). Returns the uploader's result (0 without one).
    int StoreToDevice();

    // The routing's shooting actions: save (queues the guns; 0 when that
    // was refused), reset, previous/next bullet (index -1/1), gun and
    // bullet by index, a toggled axis, an edited value, import and export
    // through the file dialog. Returns 1 when done, 0 for an action of
    // another panel.
    int OnPanelAction(PanelAction action, int index, std::string_view text) override;

    int SelectedGun() const { return m_gun; }
    int SelectedBullet() const { return m_bullet; }

private:
    CControlUI* Find(std::string_view name) const;
    void ShowDirections();
    void Message(std::string_view key) const;

    std::filesystem::path m_userFolder;
    std::filesystem::path m_defaultFolder;
    Uploader m_uploader;
    MessageSink m_showMessage;
    int m_gun = 0;
    int m_bullet = 0;

    COptionUI* m_gunOptions[kGunCount] = {};
    COptionUI* m_bulletOptions[kBulletCount] = {};
    CTabLayoutUI* m_gunPages = nullptr;
    CLabelUI* m_bulletIndex = nullptr;
    COptionUI* m_xCheck = nullptr;
    COptionUI* m_yCheck = nullptr;
    CEditUI* m_xEdit = nullptr;
    CEditUI* m_yEdit = nullptr;
    CEditUI* m_delayEdit = nullptr;
};

}  // namespace warden
