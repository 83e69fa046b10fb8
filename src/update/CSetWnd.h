#pragma once
// The settings window: the interface language, the background update check
// box, the start-at-login box, and the update list with its downloads. One at a time, modal over
// the main window. Nothing downloaded is ever run: a downloaded file's folder is handed to the
// desktop, and a firmware tool the user starts from there reports back through the settings relay
// message (forwarded by the main window).
//
// Split by responsibility: CSetWnd.cpp (opening, controls, messages,
// closing) and SetWndItems.cpp (the update list, the workers' reports, the
// relay and the window's update state).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AutostartEntry.h"
#include "platform/FolderOpener.h"
#include "platform/MessageTarget.h"
#include "ui/WindowImplBase.h"
#include "update/CUpdateChecker.h"
#include "update/SetWndWork.h"
#include "widgets/TitleButtons.h"

namespace warden {

class CButtonUI;
class CComboUI;
class CListUI;
class CTabLayoutUI;
class CUpdateInfoListItemUI;
class SettingsStore;

// The window's update state, shown by the status ring, text and image.
enum SetWndState : int {
    kSetWndChecking = 0,  // "GetUpdateInfoText", ring shown
    kSetWndHaveNew = 1,   // "HaveUpdateInfoText"
    kSetWndNoLink = 2,    // "NoUpdateInfoText": no row could be checked
    kSetWndUpdating = 3,  // "ISUpdateINGText"
    kSetWndCurrent = 4,   // "UpdateIsLastText" + the date of the last check
};

struct SetWndOptions {
    // The main window's scale: 48, 72, 96, 120, 144, 168 or 192 (else 96,
    // traced "SET_WND DPI SET ERROR").
    int scale = 96;
    // Centred on the screen (a find of the background check), else at the
    // owner's top right.
    bool centred = false;
    // The products to show, each with its installed version (rows with
    // version 0 are left out).
    std::vector<UpdateCheckRow> rows;
    // The language list's texts (language keys) and the current entry.
    std::vector<std::string> languageKeys;
    int languageIndex = -1;
    // As UpdateServerAddress gives it; empty: nothing is asked.
    std::string endpoint;
    // Empty: UpdateDataFolder().
    std::filesystem::path downloadFolder;
    // Empty: "updatetime.config" in the user data folder.
    std::filesystem::path updateTimeFile;
    // Null: xdg-open.
    IFolderOpener* opener = nullptr;
    // Where "updateCheck" lives; null: the user's settings.json.
    SettingsStore* settings = nullptr;
    // The start-at-login entry behind "autostart_option"; empty: this
    // user's entry for the running program.
    std::optional<AutostartEntry> autostart;
    // Empty: TodayText().
    std::string today;
    // Tests only: the certificate authority the update service is checked
    // against instead of the system's.
    std::filesystem::path testCaFile;
};

class CSetWnd : public WindowImplBase {
public:
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 500;
    // The owner's top right, less these (scaled): where the window opens
    // when it is not centred.
    static constexpr int kRightOffset = 30;
    static constexpr int kTopOffset = 60;

    // Opens the window owned by `owner` and returns when it closes. Does
    // nothing while one is open (false at once); false when no window could
    // be made.
    static bool Open(WindowHandle owner, SetWndOptions options);
    // The open settings window, or 0.
    static WindowHandle OpenHandle();

    // --- What tests read ------------------------------------------------------
    int GetState() const { return m_state; }
    std::vector<CUpdateInfoListItemUI*> Items() const;
    // The item the relay message acts on, or -1.
    int InstallingItem() const { return m_installing; }
    const std::string& LastCheckDate() const { return m_lastCheck; }

protected:
    std::string GetWindowClassName() const override { return "SetWnd"; }
    std::string GetSkinFile() override { return "setwnd.xml"; }
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnClick(TNotifyUI& msg) override;
    LResult OnClose(uint32_t message, WParam wParam, LParam lParam, bool& handled) override;
    LResult OnSysCommand(uint32_t message, WParam wParam, LParam lParam, bool& handled) override;
    LResult HandleCustomMessage(uint32_t message, WParam wParam, LParam lParam,
                                bool& handled) override;
    void OnFinalMessage(WindowHandle handle) override;

private:
    explicit CSetWnd(SetWndOptions options);
    ~CSetWnd() override;

    // --- CSetWnd.cpp -------------------------------------------------------------
    void Place(WindowHandle owner);
    void OnWindowInit();
    void FillLanguages();
    void OnLanguagePicked(int index);
    void OnUpdateCheckBox();
    // Writes or removes the autostart entry as the box now says; a failure
    // puts the box back and tells the user why.
    void OnAutostartBox();
    // True when the window may close now: no item is waiting for or in a
    // download.
    bool MayClose() const;
    // Stops the workers and closes, unless MayClose says no.
    void TryClose(uint32_t result);
    void OnDpiChanged(int dpi, LParam suggested);

    // --- SetWndItems.cpp ---------------------------------------------------------
    void BuildItems();
    void TakeReports();
    void OnChecked(int item, UpdateResult result);
    void OnCheckDone();
    void OnHandedOver(int item, bool opened);
    void OnUpdateOk();
    void OnItemCheckChanged();
    // The relay message of a firmware tool: wParam 1 success, 2 or 3
    // failure, 4 progress (lParam percent).
    void OnRelay(WParam wParam, LParam lParam);
    // After an item's work ended: the window state that follows.
    void Settle();
    void SetState(int state);
    CUpdateInfoListItemUI* Item(int index) const;

    SetWndOptions m_options;
    std::unique_ptr<XdgFolderOpener> m_ownOpener;
    std::unique_ptr<MessageTarget> m_selfTarget;
    std::unique_ptr<SetWndWork> m_work;
    WindowHandle m_owner = 0;
    TitleButtons m_title;
    CButtonUI* m_laterButton = nullptr;
    CListUI* m_list = nullptr;
    CComboUI* m_languages = nullptr;
    CTabLayoutUI* m_tabs = nullptr;
    int m_scale = 96;
    int m_state = -1;
    int m_installing = -1;
    // Per row: its last result (the check's, or the placeholder) and the
    // name its download gets.
    std::vector<UpdateResult> m_results;
    std::vector<std::string> m_fileNames;
    std::vector<bool> m_failed;
    std::string m_lastCheck;
};

}  // namespace warden
