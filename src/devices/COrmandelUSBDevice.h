#pragma once
// What every device kind shares: the device's page (a horizontal layout
// built from the device layout file) and its driver at once. It owns the
// command and notification channels, the lighting state and engine, the
// key and zone controls of the picture, the key maps and two worker threads
// (lighting and synchronisation). Kinds override the virtual operations.
//
// Threads: everything runs on the UI thread except the lighting thread (the
// effect primitives and the per-zone pass), the synchronisation thread
// (notification reports), the main window's synchronised lighting
// (SetZoneColour) and the I/O worker (the long writes a kind builds in
// MakeProfileJob). A kind that overrides an operation the worker threads
// call must stop them in its own destructor (StopIoWorker first).
//
// A device's commands go out in order through one channel: every
// transaction takes the device's turn (TakeTurn), which waits for the
// queued long writes and holds the device until the transaction ended.

#include <json/json.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "devices/DeviceIoWorker.h"
#include "devices/LightingEngine.h"
#include "platform/CriticalSection.h"
#include "platform/MessageTarget.h"
#include "platform/WorkerThread.h"
#include "profiles/KeyCodeTables.h"
#include "profiles/ProfileRecords.h"
#include "transport/CCommandChannel.h"
#include "transport/DeviceCatalogue.h"
#include "transport/DeviceInfoBlock.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CBasicProfiledata;
class CTabLayoutUI;
class IDeviceListEntry;
class IKeyAssignmentOwner;
class IKeyPanel;
class ILightingPanel;
class IPowerPanel;
class IProfilePanel;

class COrmandelUSBDevice : public CHorizontalLayoutUI {
public:
    COrmandelUSBDevice();
    // Stops the I/O worker, the lighting thread, then the synchronisation
    // thread; the channels close their connections.
    ~COrmandelUSBDevice() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // --- Virtual operations, in slot order ----------------------------------
    // Binds the "DeviceKeyButton" controls of the first "SelectPanel": "key_N"
    // becomes key button N, "light_N" zone control N; names without "_", with
    // another prefix, without a whole decimal number or with N outside the
    // arrays are skipped.
    virtual void BindLayout();
    // Base: returns 0.
    virtual int ReloadLighting();
    virtual void StepBreathing();
    virtual void StepBreathingFour();
    virtual void StepStatic();
    virtual void StepSpectrum();
    virtual void StepFlash();
    virtual void StepFlashFour();
    virtual void StepOff();
    // When light output is enabled, hands every visible zone control its zone
    // colour, level and light-on flag. Notes whether any did (see
    // MarkPreviewInSight).
    virtual void ShowLighting();
    // A zone outside the frame is ignored (Get gives 0). Any thread; a set
    // wakes the lighting thread so that the zone is delivered.
    virtual void SetZoneColour(int zone, uint32_t colour);
    virtual uint32_t GetZoneColour(int zone);
    virtual void OnConnected();
    virtual void ReloadFromDevice();
    virtual void ReservedOperation1();
    virtual void ReservedOperation2();
    // While the command channel is open: reads the six status bytes, sets
    // byte 3 to the wireless flag, hands them to the power panel and sends
    // message 3329 (wParam byte 4) to the main window. A failed read is
    // traced and changes nothing.
    virtual void ReadPowerStatus();
    // Base: returns 0.
    virtual int LoadCurrentProfile();
    virtual void ApplyProfile();
    virtual void CheckMacroAssignments();
    virtual void RestoreDefaults();
    // Base: returns 0.
    virtual int SendKeyAssignments(int index, const std::vector<KeyAssignmentRecord>& list);
    // Base: returns 0.
    virtual int SendKeys(int index);
    // Base: returns 0.
    virtual int WriteMacros();
    // Base: returns 0.
    virtual int Send(int profileNumber, int value, int reserved, int screenWidth, int screenHeight);
    virtual void LoadPanelLists();
    virtual void SetKeyMap(const std::map<int, int>& map);
    // Reactive state; a key outside the 126 is ignored.
    virtual void FadeKey(int key, int modeFlag);
    virtual void LightPressedKeys();
    virtual void ShiftRipple(int direction);
    virtual void ClearReactive();
    // Stores the tab and shows the function and key pages it stands for, when
    // the page has both "device_function_switch" and
    // "device_key_function_switch" tab layouts.
    virtual void SetPageTab(int tab);
    virtual int GetPageTab();
    virtual void LoadProfileFiles();
    // The profile file of the bound profile data; empty without one and
    // while the selected profile's name is refused (see TakeProfilePath).
    virtual std::string GetProfileFile();
    // Writes the bound profile data; nothing (traced) while the selected
    // profile's name is refused.
    virtual void Save();
    virtual void SetPageType(int type);
    virtual int GetPageType();
    // Publishes the light settings from their three words (any thread; see
    // ApplyLightSettings) and stores them in the bound profile data.
    virtual void SetLightInfo(uint32_t word1, uint32_t word2, uint32_t word3);
    virtual void SelectKey(int key);

    // --- Setters of the main window, in the order it calls them -------------
    void SetLayoutFile(std::string_view file) { m_layoutFile = file; }
    void SetMainWindow(MessageTarget* window) { m_mainWindow = window; }
    // How the page's panels show a message to the user (a language key);
    // UI thread. Without one a message is only traced.
    void SetMessageSink(std::function<void(std::string_view key)> sink) {
        m_messageSink = std::move(sink);
    }
    void ShowMessage(std::string_view key);
    // Resizes the key buttons; nothing when unchanged.
    void SetKeyCount(int count);
    // Resizes zone controls, zone colours and zone settings, zeroing every
    // zone colour and setting. Negative counts count as 0. Only while the
    // lighting thread is stopped: the frame it writes is reallocated.
    void SetZoneCount(int count);
    // Passed on to the power panel when one is attached.
    void SetPowerPanelMode(int mode);
    void SetProfileBaseName(std::string_view name) { m_profileBaseName = name; }
    void SetDeviceFolderName(std::string_view name) { m_deviceFolderName = name; }
    // The panel receives the power panel mode; null detaches.
    void AttachPowerPanel(IPowerPanel* panel);
    // Copies the entry and takes its device kind and interface role.
    void SetCatalogueEntry(const DeviceCatalogueEntry& entry);
    void SetLightConfigBaseName(std::string_view name) { m_lightConfigBaseName = name; }

    void AttachListEntry(IDeviceListEntry* entry) { m_listEntry.store(entry); }
    IDeviceListEntry* GetListEntry() const { return m_listEntry.load(); }
    void AttachLightingPanel(CControlUI* panel) { m_lightingPanel = panel; }
    void AttachProfilePanel(IProfilePanel* panel) { m_profilePanel = panel; }
    IProfilePanel* GetProfilePanel() const { return m_profilePanel; }
    // The kinds' InitLayout step for the profile strip: the attached panel,
    // or else the page's "DeviceProfileItem", gets `kind`, the user folder
    // and the default profile, loads its list and selects the lighting tab;
    // the selected profile becomes the profile base name. False (nothing
    // done) when the page has no strip.
    bool InitProfilePanel(int kind);
    // The kinds' InitLayout step for the key panel: the page's
    // "KeySetControlItem" is initialised for `kind`, with the key count,
    // `owner` and the macro names, its editor hidden. Null (nothing done)
    // when the page has none.
    IKeyPanel* InitKeyPanel(int kind, IKeyAssignmentOwner& owner,
                            std::span<const std::string> macroNames);
    IKeyPanel* GetKeyPanel() const { return m_keyPanel; }
    // The kinds' InitLayout step for the lighting panel: the page's
    // "LightControlItem" is attached and learns `kind` and the zone list.
    // Null (nothing attached) when the page has none.
    ILightingPanel* InitLightingPanel(int kind);
    // The attached lighting panel; null without.
    ILightingPanel* LightingPanel() const;
    // The panel shows the current light record; it writes nothing.
    void ShowLightRecord();
    // The profile selected in the attached panel becomes the profile base
    // name (the device loads it at its next LoadCurrentProfile). False
    // without a panel.
    bool TakeSelectedProfile();
    CControlUI* GetLightingPanel() const { return m_lightingPanel; }
    IPowerPanel* GetPowerPanel() const { return m_powerPanel; }
    bool IsLightOutputEnabled() const { return m_lightOutput.load(); }
    void SetLightOutputEnabled(bool on) {
        if (!m_lightOutput.exchange(on) && on) PreviewComesIntoSight();
    }
    bool IsPreviewRefresh() const { return m_previewRefresh.load(); }
    void SetPreviewRefresh(bool on) { m_previewRefresh.store(on); }
    // Whether anybody can see the device's preview (its page selected, the
    // window shown). A kind whose lighting is only a preview (it does not
    // stream frames to the device) pauses its lighting thread while not;
    // shown again, the thread starts afresh at once.
    void SetPreviewShown(bool shown);
    bool IsPreviewShown() const { return m_previewShown.load(); }
    // Changes of what the preview shows so far: every wake of the lighting
    // thread and every pass that computed new colours count. Any thread.
    uint64_t PreviewChanges() const { return m_previewChanges.load(); }
    // The entry's preview, still for a while, stops looking: true when
    // nothing changed since `seen` (a PreviewChanges() reading taken before
    // the entry last looked), and then the next change calls the entry's
    // WakePreview once. False when something changed meanwhile: keep
    // looking. UI thread.
    bool SleepPreviewUntilChange(uint64_t seen);
    int GetDeviceKind() const { return m_deviceKind.load(); }
    int GetInterfaceRole() const { return m_interfaceRole; }
    int GetPowerPanelMode() const { return m_powerPanelMode; }
    const DeviceCatalogueEntry& GetCatalogueEntry() const { return m_catalogueEntry; }
    const std::string& GetLayoutFile() const { return m_layoutFile; }
    int GetSelectedKey() const { return m_selectedKey; }
    LightInfoRecord GetLightSettings() const { return m_engine.Settings(); }
    // The three words of the current light settings.
    std::array<uint32_t, 3> GetLightInfo() const;

    // --- Arrival and removal of the interfaces ------------------------------
    // Command interface arrived: opens `slot`'s path under the I/O lock; on
    // success the channel is open, wireless for kind 6, and the device takes
    // the slot as its catalogue entry. Returns 1, or 0 (channel left closed).
    int OpenCommand(const DeviceCatalogueEntry& slot);
    // Command interface gone: the channel closes; profile, panels and
    // lighting state stay.
    void CloseCommand();
    // When the notification channel is closed: opens `path` and starts the
    // synchronisation thread (also when the open failed, as the thread idles
    // on a closed channel). Returns 1 when the channel is open afterwards.
    int OpenNotification(const std::string& path);
    // When the notification channel is open: stops the synchronisation
    // thread (cutting its pending read short), then closes the channel.
    void CloseNotification();

    CCommandChannel& CommandChannel() { return m_command; }
    CCommandChannel& NotificationChannel() { return m_notification; }
    bool IsSyncThreadRunning() const { return m_syncThread.IsRunning(); }
    bool IsLightingThreadRunning() const { return m_lightingThread.IsRunning(); }
    // The counter that 0x404 notifications advance through 0-3.
    int GetNotificationCounter() const { return m_notificationCounter.load(); }

    // --- Long writes (see DeviceIoWorker.h) -----------------------------------
    struct ProfileWriteRequest {
        uint32_t parts = kWriteSettings;  // kWrite* bits
        bool tellUser = false;            // a failure is shown (not at connection)
        int screenWidth = 0;
        int screenHeight = 0;
    };
    // Writes the current profile's `parts` to the device. A kind whose
    // writes can be long builds a job from the profile as it stands now
    // (MakeProfileJob) and queues it on the I/O worker: the call returns at
    // once and the outcome reaches the list entry (ReportLongWrite). Other
    // kinds write here: Send, WriteMacros, then SendKeys for the parts asked
    // (the key table only when the image was stored, see WriteProfileParts).
    // Returns the queued job's ticket (see LongWriteEvent), 0 when the kind
    // wrote here.
    uint16_t WriteProfile(const ProfileWriteRequest& request);
    // True while a long write is queued or running.
    bool IsLongWriteBusy() const { return m_ioWorker.IsBusy(); }
    // The device for one transaction on this thread (see DeviceIoWorker).
    DeviceIoWorker::Turn TakeTurn() { return DeviceIoWorker::Turn(m_ioWorker); }

    // --- Controls and state the kinds and panels read -----------------------
    const std::vector<CControlUI*>& GetKeyButtons() const { return m_keyButtons; }
    const std::vector<CControlUI*>& GetZoneControls() const { return m_zoneControls; }
    CTabLayoutUI* GetFunctionTab() const { return m_functionTab; }
    CTabLayoutUI* GetKeyFunctionTab() const { return m_keyFunctionTab; }
    LightingEngine& Engine() { return m_engine; }

    // --- File locations (see DeviceFiles.h) ---------------------------------
    std::filesystem::path DefaultFolder() const;
    std::filesystem::path DefaultProfilePath() const;
    std::filesystem::path UserFolder() const;
    std::filesystem::path ProfilePath() const;
    std::filesystem::path LightConfigPath() const;

    // One pass of the lighting thread at time `now` (ms on the replaceable
    // clock): posted changes, the effect step when due, the per-zone pass,
    // the frame's delivery. Returns how long the thread may sleep before the
    // next pass is due (kInfinite: until woken). Tests drive it directly.
    uint32_t LightingPass(uint32_t now);
    // Wakes the lighting thread for a pass now; `changed` says the lighting
    // itself changed, so a still effect renders once more.
    void WakeLighting(bool changed = true);
    // Every zone to `colour` (the synchronised-lighting thread's step), with
    // one wake of the lighting thread for all of them.
    void SetAllZoneColours(uint32_t colour);
    // The number of passes the synchronisation thread made (diagnostics).
    uint32_t SyncThreadPasses() const { return m_syncPasses.load(); }

protected:
    // Lighting thread: started by a kind's OnConnected (restarting it). It
    // sleeps on its stop and wake events until the next pass is due; idle
    // while the command channel is closed.
    void StartLightingThread();
    void StopLightingThread();
    // Stops the synchronisation thread, cutting its pending read short; the
    // notification channel stays as it is.
    void StopSyncThread();
    // The effect's step, run every step period (in ticks) on the lighting
    // thread.
    virtual void StepEffect() {}
    // True when the current effect's step changes nothing until the lighting
    // changes (static colours, off): the thread then sleeps until woken.
    virtual bool EffectIsStill() const { return false; }
    // True when the current effect is a custom one, played every tick.
    virtual bool PlaysCustomEffect() const { return false; }
    // The per-zone pass after each step and tick; the zone lock is held.
    virtual void RunZonePass();
    // Changes posted to the lighting thread (effect resets, key events),
    // taken at the start of each pass.
    virtual void ApplyPostedLighting() {}
    // Hands the frame on (the keyboard streams it). Returns how long the
    // frame may wait before it is due again (refresh, retry), or kInfinite.
    virtual uint32_t DeliverFrame(uint32_t /*now*/) { return kInfinite; }
    // True for a kind whose lighting frames go to the device (its lighting
    // runs whether or not the preview is seen).
    virtual bool StreamsLighting() const { return false; }
    // Milliseconds per lighting tick: 2 for keyboard and mouse, 1 for
    // mousepad and headset.
    virtual uint32_t TickMs() const { return 2; }
    virtual const char* LightingExitTrace() const;
    // The job that writes `request`'s parts as the profile stands now (what
    // it needs is copied here, on the UI thread). Base: none (WriteProfile
    // writes at once).
    virtual DeviceIoWorker::Job MakeProfileJob(const ProfileWriteRequest& /*request*/) {
        return {};
    }
    // Queues a long write of the kind's own (the shoot image).
    void QueueLongWrite(LongWrite kind, bool tellUser, DeviceIoWorker::Job job);
    // Drops the queued long writes and stops the I/O worker within its
    // bound; a running job is cut short by closing the channel.
    void StopIoWorker();
    // RunConfigTransaction on the command channel, in the device's turn.
    int RunTransaction(const std::function<int()>& body);

    // A key event of the notification interface (kind 1 down, 2 up) for
    // device key position `position`, on the synchronisation thread. Only the
    // keyboard reacts.
    virtual void OnDeviceKeyEvent(int position, int eventKind);

    // Shows key `key` of `list` (current and default code) in the key
    // panel; nothing without a panel or for a key outside the list.
    void ShowKeyInPanel(int key, const std::vector<KeyAssignmentRecord>& list);
    // Binds the "DeviceKeyButton" controls inside `container` as BindLayout
    // does.
    void BindKeyButtons(CControlUI& container);
    // Binds the picture buttons inside the page's control `pictureName`
    // (the whole page when the skin has none): "key_N" and "light_N" by
    // name or user data; the zone buttons start white.
    void BindPicture(std::string_view pictureName);
    // The first control of the page named `name`, or null.
    CControlUI* FindPageControl(std::string_view name);
    // The zone colours to the zone controls, whatever the light output flag.
    // Returns whether a visible control took one.
    bool PaintZonePreviews();
    // A preview control shows a zone (the last look at the preview, UI
    // thread). While none does (another tab of the page is shown), the
    // lighting thread's steps do not wake the window; whatever brings a
    // preview into sight calls PreviewComesIntoSight.
    void MarkPreviewInSight() { m_previewInSight.store(true); }
    void PreviewComesIntoSight();
    void SetDeviceKind(int kind) { m_deviceKind.store(kind); }
    // The kind's profile data, which Save, GetProfileFile, SetLightInfo and
    // TakeProfilePath work on; bound once by the kind's constructor.
    void BindProfileData(CBasicProfiledata& profile) { m_profileData = &profile; }
    // The key panel's store for the kinds: `code` becomes key `key`'s
    // assignment in `keys` and in the bound profile data (saved with the
    // next Save). False for a key outside `keys`; the kind then relabels.
    bool StoreKeyCode(std::vector<KeyAssignmentRecord>& keys, int key, KeyCode code);
    // The selected profile's file becomes the profile data's path. False
    // when its name is refused (it could name a file outside the user
    // folder, or there is no user folder): the path is left as it was and,
    // until a name is taken, Save writes nothing and GetProfileFile is
    // empty, so another profile's file is never written in its place.
    bool TakeProfilePath();
    bool IsProfileRefused() const { return m_profileRefused; }
    // Publishes `light` to the lighting thread and wakes it. A kind whose
    // lighting thread needs more (the keyboard's effect change) adds it.
    virtual void ApplyLightSettings(const LightInfoRecord& light);

    CCommandChannel m_command;
    CCommandChannel m_notification;
    DeviceInfoBlock m_deviceInfo;
    CControlUI* m_lightingPanel = nullptr;
    IProfilePanel* m_profilePanel = nullptr;
    IPowerPanel* m_powerPanel = nullptr;
    IKeyPanel* m_keyPanel = nullptr;
    MessageTarget* m_mainWindow = nullptr;
    std::function<void(std::string_view key)> m_messageSink;
    std::string m_layoutFile;
    std::string m_profileBaseName;
    std::string m_lightConfigBaseName;
    std::string m_deviceFolderName;
    int m_interfaceRole = 0;
    int m_selectedKey = -1;
    int m_pageTab = 1;
    int m_pageType = 0;
    int m_powerPanelMode = 0;
    std::vector<CControlUI*> m_keyButtons;
    std::vector<CControlUI*> m_zoneControls;
    std::map<int, int> m_keyPositions;  // UI key index -> device key position
    std::map<int, int> m_keyLeds;       // UI key index -> LED index
    std::map<int, int> m_keyMap;        // set by SetKeyMap
    LightingEngine m_engine;
    Json::Value m_defaultLightList;
    Json::Value m_lightConfig;
    Json::Value m_macroList;
    CriticalSection m_effectLock;  // guards m_effectSteps
    CriticalSection m_zoneLock;    // guards m_zoneSettings during a frame
    std::vector<LightEffectStep> m_effectSteps;
    std::vector<LightZoneRecord> m_zoneSettings;
    // Replaces the zone settings under the zone lock and wakes the lighting.
    void ReplaceZoneSettings(std::vector<LightZoneRecord> zones);
    // Replaces the custom effect's steps under the effect lock, restarts its
    // player and wakes the lighting.
    void ReplaceEffectSteps(std::vector<LightEffectStep> steps);
    DeviceCatalogueEntry m_catalogueEntry;

private:
    void RunLightingThread(warden::Event& stop);
    void RunSyncThread(warden::Event& stop);
    // A notification came: a device whose commands were refused for want
    // of an answer is used again, and its entry connects it again.
    void OnDeviceAnswered();
    void HandleNotification(uint32_t code);
    CTabLayoutUI* FindTabLayout(std::string_view name);
    // The effect step and per-zone pass of one lighting pass; returns the
    // time to the next one.
    uint32_t AdvanceLighting(uint32_t now, bool changed);
    // Counts a change of the preview's colours and wakes a sleeping preview.
    void NotePreviewChange();

    CBasicProfiledata* m_profileData = nullptr;
    bool m_profileRefused = false;
    std::atomic<int> m_deviceKind{0};
    std::atomic<IDeviceListEntry*> m_listEntry{nullptr};
    std::atomic<bool> m_lightOutput{true};
    std::atomic<bool> m_previewRefresh{true};
    std::atomic<bool> m_previewShown{true};
    std::atomic<uint64_t> m_previewChanges{0};
    std::atomic<bool> m_previewAsleep{false};
    std::atomic<bool> m_previewInSight{true};
    std::atomic<int> m_notificationCounter{0};
    std::atomic<uint32_t> m_syncPasses{0};
    std::atomic<bool> m_lightingChanged{true};
    std::atomic<bool> m_zonesAnimate{false};
    warden::Event m_lightingWake{warden::Event::ResetMode::Auto};
    // The lighting thread's own timing; only it touches these.
    struct LightingTimes {
        bool primed = false;
        uint32_t lastStep = 0;
        uint32_t lastTick = 0;
    } m_lightingTimes;
    CTabLayoutUI* m_functionTab = nullptr;
    CTabLayoutUI* m_keyFunctionTab = nullptr;
    WorkerThread m_lightingThread;
    WorkerThread m_syncThread;
    // Declared after the channels: it stops before they close.
    DeviceIoWorker m_ioWorker{[this](const LongWriteEvent& event) { ReportLongWrite(event); }};
    void ReportLongWrite(const LongWriteEvent& event);
};

// The event code of a decoded notification report: the first usage of the
// first input item. -1 when the connection has no button item or the report
// carried no usage.
int NotificationEventCode(CHidConnection& connection, const uint8_t* report, uint32_t length);

}  // namespace warden
