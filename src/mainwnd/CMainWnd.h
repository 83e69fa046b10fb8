#pragma once
// The one top-level window of the program and the owner of everything that
// lives for the whole run: the title bar and tray, the device pages and
// their list entries, the worker threads (discovery, synchronised lighting),
// the routing of every control's notifications to the selected device.
// Closing hides it to the tray; the tray menu's "exit" ends the program.
//
// The class is split by responsibility: CMainWnd.cpp (window, messages,
// tray, scaling), MainWndThreads.cpp (worker slots), MainWndPages.cpp
// (pages, arrivals and removals, the device list), MainWndSyncLighting.cpp
// (synchronised lighting), MainWndRouting.cpp (notifications),
// MainWndLongWrites.cpp (the devices' long writes), MainWndKeyCapture.cpp
// (key capture and macro recording), MainWndUpdates.cpp (update check,
// settings window), MainWndLanguage.cpp (the language), MainWndSkin.cpp
// (the background).

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/DeviceIoWorker.h"
#include "mainwnd/CSyncLighting.h"
#include "platform/MessageTarget.h"
#include "platform/WorkerThread.h"
#include "platform/hook/InputCapture.h"
#include "profiles/ProfileRecords.h"
#include "transport/CSlotTable.h"
#include "ui/CTrayIcon.h"
#include "ui/LanguageList.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowMessageTarget.h"
#include "update/CUpdateChecker.h"
#include "widgets/SkinChoice.h"

namespace warden {

class CButtonUI;
class CDeviceHook;
class IRoutedPanel;
class CNotifyRouter;
class CDeviceOptionUI;
class COrmandelUSBDevice;
class CTabLayoutUI;

class CMainWnd : public WindowImplBase, public ReceiverImpl {
public:
    static constexpr size_t kWorkerSlots = 20;
    static constexpr size_t kDiscoverySlot = 0;
    static constexpr size_t kUpdateSlot = 2;
    static constexpr size_t kSyncLightingSlot = 8;

    CMainWnd();
    ~CMainWnd() override;

    // Process-wide: the main window's handle (0 before InitWindow).
    static WindowHandle MainWindowHandle();

    void Notify(TNotifyUI& msg) override;
    // Sub-layouts by their class name, then the program's classes as
    // registered: "Name" is looked up as "CNameUI", then "CName".
    CControlUI* CreateControl(std::string_view className) override;

    // --- State the tests and the program read --------------------------------
    // Null before "windowinit".
    CSlotTable* Slots() const { return m_slots.get(); }
    // The device of the first visible, selected entry; null without one.
    COrmandelUSBDevice* SelectedDevice() const;
    // The kind of the page shown (a receiver mouse's is the mouse's); 0 with
    // no device selected.
    int SelectedPageKind() const;
    CDeviceOptionUI* SelectedEntry() const;
    // The entries of "device_select_layout", in list order.
    std::vector<CDeviceOptionUI*> Entries() const;
    // The device objects of a kind (2 and 6 are mice); empty for others.
    const std::vector<COrmandelUSBDevice*>& DevicesOfKind(int kind) const;
    int VisibleEntryCount() const;
    int GetScale() const { return m_scale; }
    bool IsAwake() const { return m_awake.load(); }
    int GetLightControl() const { return m_lightControl; }
    bool IsWorkerRunning(size_t slot) const;
    CSyncLighting& SyncLighting() { return m_sync; }
    // The page of this device kind is selected whenever its device arrives
    // (0: the first arrival is selected, as usual).
    void SetPreferredPage(int kind) { m_preferredKind = kind; }
    // Arrivals do not raise the window until the user shows it (tray or a
    // second start): a start at login stays out of the way.
    void SetStayInTray(bool stay) { m_stayInTray = stay; }
    // How the lighting-control flag reaches other programs (the session
    // bus in the program; none in tests). Called with the flag at
    // "windowinit" and on each toggle of "control_light_status".
    void SetLightControlBroadcast(std::function<void(int)> broadcast) {
        m_broadcastLightControl = std::move(broadcast);
    }
    // The update service (as UpdateServerAddress gives it; empty: no check,
    // no request). Set before "windowinit".
    void SetUpdateService(std::string endpoint) { m_updateEndpoint = std::move(endpoint); }
    // Opens the settings window (modal): centred, or at the window's top
    // right. Nothing while one is open.
    void OpenSettings(bool centred);
    // Told of every long write's event on the UI thread, before the window
    // shows anything of it, with the device whose write it was (null when
    // its entry is gone). One observer; empty removes it.
    using LongWriteObserver = std::function<void(COrmandelUSBDevice*, const LongWriteEvent&)>;
    void SetLongWriteObserver(LongWriteObserver observer) {
        m_longWriteObserver = std::move(observer);
    }
    int ScreenWidth() const { return m_screenWidth; }
    // The synchronised-lighting file's base name (in the user data folder).
    const std::string& SyncFileBase() const { return m_syncFileBase; }
    int ScreenHeight() const { return m_screenHeight; }

    // The languages as the settings window lists them: each list entry's
    // "Language_text" key, in list order (empty when the list is
    // unreadable), and the index applied (-1 before the first). The
    // settings window sends 3089 with the index the user picks.
    struct LanguageChoices {
        std::vector<std::string> keys;
        int current = -1;
    };
    LanguageChoices GetLanguageChoices() const;

    // A background picked in the skin frame: "root" takes the colour (no
    // picture) or the picture (no colour). Returns 1.
    int Receive(SkinChangedParam param) override;
    int CurrentLanguage() const { return m_language; }

    // --- Operations the routing calls ------------------------------------------
    // "deng_same_mode": every connected device takes the selected device's
    // effect (its kind's mode for it) and the window drives them together.
    // Nothing without a selected device or for a mode without an effect.
    void OnSameMode();
    // The device takes `record` as its lighting: stored, saved, written to
    // the hardware, its settings sent.
    void WriteLighting(COrmandelUSBDevice& device, const LightInfoRecord& record);
    // While keys are edited or a macro records, the user may not leave the
    // device or its profile: the selected page's profile strip (and, with
    // `changeList`, the device list and the page's key panel: a recording)
    // is disabled when `enabled` is false and enabled again when true. The
    // flag is kept (PanelsEnabled).
    void EnableState(bool changeList, bool enabled);
    bool PanelsEnabled() const { return m_panelsEnabled; }
    // The nearest visible entry before (-1) or after (1) the selected one
    // becomes selected; nothing at the ends.
    void SelectNeighbour(int step);
    // "device_select": the selected entry's page and power panel are shown.
    void OnSelectionChanged();
    // Hides to the tray (minimises without one).
    void HideToTray();
    // Sets the lighting-control flag, its status text and every device's
    // light output.
    void SetLightControl(int flag);
    void BroadcastLightControl(int flag);
    // Records a macro into the selected page's macro panel: hook mode
    // `mode` (0: the start button's 4), the delay mode named by the menu
    // `item`. The panel locks, the capture starts, the device list and
    // profile lock. A capture that cannot start leaves all idle and says
    // why. False when nothing records.
    bool StartRecording(int mode, std::string_view item);
    // Ends any capture; a recording's panel unlocks and saves its macro.
    void StopCapture(const char* why);
    bool IsRecording() const { return m_recordingPanel != nullptr; }

protected:
    std::string GetWindowClassName() const override { return "MainWnd"; }
    std::string GetSkinFile() override { return "XML_MAIN"; }
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    // Escape must not close the main window; Enter is not handled either.
    bool ResponseDefaultKeyEvent(WParam) override { return false; }
    LResult HandleCustomMessage(uint32_t message, WParam wParam, LParam lParam,
                                bool& handled) override;
    LResult OnDestroy(uint32_t message, WParam wParam, LParam lParam, bool& handled) override;

private:
    enum TitleButton { kClose, kMax, kRestore, kMin, kSkin, kGameMode, kCloud, kSmartEyes, kSet };

    // --- Window (CMainWnd.cpp) ------------------------------------------------
    void OnWindowInit();
    void OnTrayMouse(LParam mouseMessage);
    void OnTimer(uint32_t id);
    // A tray menu item: "setwnd_menu", "about_menu" or "exit". False for
    // other items (the device pages' menus).
    bool OnTrayCommand(const std::string& name);
    void OpenTrayMenu();
    void ApplyFonts(std::string_view face);
    // Shows the overlay when no entry of the device list is present.
    void UpdateNoDeviceOverlay();
    void BringToFront();
    // Shows the window after the tray or a second start: preview restarts.
    void OnShown();
    // 96 or 144 from the window's screen; sizes and centres the window.
    void RunScaling();
    void TellDevicesLightControl(int flag);
    void TellDevicesPointerInside(bool inside);
    void OnPowerBroadcast(WParam event);
    // WM_DPICHANGED: a scale of ours is taken, the window takes the
    // suggested size (a Rect, may be null) and is centred; others ignored.
    void OnDpiChanged(int dpi, LParam suggested);

    // --- Language (MainWndLanguage.cpp) ---------------------------------------
    // "windowinit": the stored choice's language, else the locale's.
    void StartLanguage();
    // 3089 from the settings window: the user picked list entry `index`;
    // one outside the list is ignored.
    void OnLanguagePicked(WParam index);
    // Makes `index` the current language: the faces (fonts built anew
    // unless old and new both use the shared face), the entry's texts
    // (kept without the list), the stored choice when the user `picked` it,
    // the key labels, and 3089 (0, 0) to the open about and settings
    // windows. Nothing for the current index. No device I/O.
    void ApplyLanguage(int index, const std::optional<std::vector<LanguageEntry>>& list,
                       bool picked);
    // The key labels of mice and keyboards in the current language.
    void RefreshKeyLabels();

    // --- Background (MainWndSkin.cpp) -----------------------------------------
    // "windowinit": the stored background, when it is still usable.
    void RestoreSkin();
    // "skinbtn": the skin frame below the button.
    void OpenSkinFrame();
    // The input hook's messages to the selected page's panels; other
    // messages are left alone.
    void RouteHookMessage(uint32_t message, WParam wParam, LParam lParam);
    // Messages handled whether awake or not; true when `message` was one.
    bool HandleAlwaysMessage(uint32_t message, WParam wParam, LParam lParam, LResult& result);

    // --- Long writes of the devices (MainWndLongWrites.cpp) -------------------
    // kMsgLongWrite from the list entry `serial`: the overlay
    // "setting_progress" shows while any device's long write runs. The
    // outcome of one the user asked for: a failure is shown in a box
    // ("message_text_7", or "message_text_16" with the events too many);
    // a key table written disables the key panel's three buttons of the
    // device's page, a failure leaves them as they were.
    void OnLongWrite(WParam serial, const LongWriteEvent& event);
    void ShowProgress(bool shown);
    // The file writer's failures reach the window as kMsgFileWriteFailed
    // (watch), or nowhere (before the window goes).
    void WatchFileWrites(bool watch);
    // kMsgFileWriteFailed: "profile_write_failed_text" in a box.
    void OnFileWriteFailed();

    // --- Capture (MainWndKeyCapture.cpp) ---------------------------------------
    // Registers the hook names and picks the capture backend.
    void CreateDeviceHook();
    // 1054: wParam 1 while the key panel's keyboard-key edit has the focus,
    // 0 when it lost it.
    void OnKeyCaptureHook(WParam on);
    // Captures in `mode` (hook modes); the reason, nothing captured, when
    // the capture could not start. The first window-only recording of a run
    // says that only this window's input counts.
    hook::StartResult StartCapture(uint32_t mode);
    // A key message of the window while a capture runs that takes the
    // window's own keys: sent on as the mode's hook message (repeated
    // presses dropped). False, nothing done, otherwise.
    bool CaptureWindowKey(uint32_t message, WParam virtualKey, LParam lParam);
    // The same for a button of the window (client point in lParam); a left
    // click on the recording's stop button still reaches the button.
    bool CaptureWindowButton(uint32_t message, LParam lParam);
    // kTimerCaptureWatch: a recording whose capture ended by itself stops.
    void OnCaptureWatch();

    // --- Worker slots (MainWndThreads.cpp) ------------------------------------
    void StartWorkers();
    // Hides the window, then StopWorkerThreads.
    void StopWorkers();
    // Signals every slot, then waits for each within its bound.
    void StopWorkerThreads();

    // --- Updates (MainWndUpdates.cpp) ----------------------------------------------
    // One row per product: the version of the connected device of its kind
    // (0: none), the application's own.
    std::vector<UpdateCheckRow> UpdateRows() const;
    // Starts the background check's worker when a service is set and
    // settings.json "updateCheck" is not 0.
    void StartUpdateCheck();
    // Asks the background check about the rows as they are now.
    void RequestUpdateCheck();
    // A device of `kind` connected: checked again when its row was not.
    void OnUpdateDeviceArrived(int kind);
    // 3093: "setbtn" marked, the settings window opened centred (once the
    // window is shown, when it is in the tray).
    void OnUpdateFound();
    void CloseSettings();
    // The settings relay goes to the open settings window; false for other
    // messages.
    bool ForwardSettingsRelay(uint32_t message, WParam wParam, LParam lParam);

    // --- Pages and the device list (MainWndPages.cpp) --------------------------
    void BuildPages();
    void BuildPage(size_t kindRow, size_t catalogueIndex);
    void OnDeviceArrived(size_t slot);
    void OnDeviceRemoved(size_t slot);
    void CloseAllDevices();
    COrmandelUSBDevice* FindDevice(const DeviceCatalogueEntry& slot) const;
    CDeviceOptionUI* EntryOf(const COrmandelUSBDevice* device) const;
    void SelectEntry(int index, bool visible, bool select);
    void ShowPowerPanelOf(const CDeviceOptionUI& entry);
    std::vector<COrmandelUSBDevice*>* ListOfKind(int kind);
    // Mice, keyboards, mousepads, headsets, in that order.
    void ForEachDevice(const std::function<void(COrmandelUSBDevice&)>& visit) const;

    // --- Routing (MainWndRouting.cpp) -------------------------------------------
    void RouteNotification(TNotifyUI& msg);

    // --- Synchronised lighting (MainWndSyncLighting.cpp) -----------------------

    void RunSyncLightingThread(Event& stop);
    bool AnyDeviceSynchronised() const;
    // Any thread: the synchronised-lighting thread looks again at which
    // devices are synchronised.
    void WakeSyncLighting();

    std::array<CButtonUI*, 9> m_titleButtons{};
    CTrayIcon m_trayIcon;
    // The open tray menu (it deletes itself when closed).
    WindowHandle m_trayMenu = 0;

    std::unique_ptr<CSlotTable> m_slots;
    std::unique_ptr<WindowMessageTarget> m_selfTarget;
    std::array<WorkerThread, kWorkerSlots> m_workers;
    std::vector<COrmandelUSBDevice*> m_mousePads;
    std::vector<COrmandelUSBDevice*> m_mice;
    std::vector<COrmandelUSBDevice*> m_keyboards;
    std::vector<COrmandelUSBDevice*> m_headsets;
    std::vector<CControlUI*> m_powerPanels;
    std::unique_ptr<CNotifyRouter> m_router;
    CSyncLighting m_sync;
    Event m_syncLightingWake{Event::ResetMode::Auto};
    std::string m_syncFileBase;
    std::function<void(int)> m_broadcastLightControl;
    LongWriteObserver m_longWriteObserver;
    std::atomic<bool> m_awake{true};
    int m_lightControl = 1;
    bool m_windowInitialised = false;
    bool m_panelsEnabled = true;
    int m_scale = 96;
    bool m_displayChanged = false;
    bool m_windowActive = false;
    bool m_pointerInside = false;
    int m_preferredKind = 0;
    bool m_stayInTray = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_longWritesRunning = 0;
    bool m_fileFailureShown = false;
    std::unique_ptr<CDeviceHook> m_deviceHook;
    // The panel of the running recording; null while none runs.
    IRoutedPanel* m_recordingPanel = nullptr;
    std::string m_updateEndpoint;
    std::unique_ptr<CUpdateChecker> m_updateChecker;
    std::vector<uint16_t> m_checkedKinds;  // kinds the last check covered
    bool m_updateCheckDue = false;         // discovery's first pass is done
    bool m_settingsPending = false;        // a find waits for the window
    bool m_windowOnlyNoted = false;
    int m_language = -1;
};

}  // namespace warden
