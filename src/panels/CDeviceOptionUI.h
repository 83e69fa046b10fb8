#pragma once
// One entry of the device list: the picture of a device page with its name
// and the synchronised-lighting check box. Besides showing the device, the
// entry owns the UI timers that drive its device object: the read 500 ms
// after arrival (1001, whose settings block goes out as a long write), the
// preview repaint once a display frame (1000) while the preview can be seen and its device
// reports changes (asleep while none come), the settings re-read after a synchronisation
// request (1002) and the power status poll (1005).

#include <atomic>
#include <cstdint>
#include <string>

#include "devices/IDeviceListEntry.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class COrmandelUSBDevice;
class COptionUI;

// Posted to the window by StartDeviceTimer from any thread: wParam = the
// entry's serial, lParam = timer id << 32 | elapse in ms. The window hands
// it to CDeviceOptionUI::DeliverTimerRequest.
inline constexpr uint32_t kMsgEntryTimerRequest = 3340;
// Posted to the window by ReportLongWrite from any thread: wParam = the
// entry's serial, lParam = the event (PackLongWrite).
inline constexpr uint32_t kMsgLongWrite = 3341;

class CDeviceOptionUI : public CHorizontalLayoutUI, public IDeviceListEntry {
public:
    CDeviceOptionUI();
    // Detaches from its device, so a late timer request of the device's
    // synchronisation thread is dropped.
    ~CDeviceOptionUI() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // Pictures and tooltip of "device_select" for the kind (see
    // DeviceIconTable.h); a mousepad of an unknown variant keeps them.
    void SetDeviceKind(int kind, int variant);
    // Checks or clears "synchro_device_select" (raising its notification)
    // and switches the pictures to the synchronised or plain ones.
    void SetSynchro(bool synchro);
    // Shows or hides "synchro_device_select"; pictures follow its state.
    void ShowSynchro(bool show);
    bool IsSynchro() const;
    // Selects "device_select" (raising "selectchanged").
    void SetSelected(bool selected);
    bool IsSelected() const;
    void SetName(std::string_view name);
    void BindTab(std::string_view layoutName, int index);
    int GetBindTabIndex() const { return m_bindTabIndex; }
    const std::string& GetBindTabLayoutName() const { return m_bindTabLayout; }
    void BindPowerTab(std::string_view layoutName, int index);
    int GetPowerTabIndex() const { return m_powerTabIndex; }
    const std::string& GetPowerTabLayoutName() const { return m_powerTabLayout; }
    void SetGroup(std::string_view group);
    // Nothing changes for an empty text; the index only when it is 0 or more.
    void SetTag(std::string_view text, int index);
    int GetTagIndex() const { return m_tagIndex; }
    const std::string& GetTagText() const { return m_tagText; }
    // Links both ways; null unlinks.
    void SetDevice(COrmandelUSBDevice* device);
    COrmandelUSBDevice* GetDevice() const { return m_device; }

    // Timer 1001 in 500 ms.
    void StartConnectTimer();
    // The device was read and given its profile since it last arrived.
    bool IsConnected() const { return m_connected; }
    // Stops every timer of the entry (the device went away).
    void StopDeviceTimers();
    // The preview looks at its device once a display frame: it only paints,
    // and the window shows at most one frame in 17 ms, so a look every 5 ms
    // woke the UI thread three times for colours nobody saw.
    static constexpr uint32_t kPreviewPeriodMs = 16;
    // Restarts the preview when it was paused because nobody could see
    // it and can be seen now. Called when the window is shown or the
    // selection changes.
    void ResumePreview();
    bool IsPreviewRunning() const { return m_previewRunning; }
    // The preview's last look found no newer change of its device: its
    // timer is stopped until the device wakes it (WakePreview).
    bool IsPreviewAsleep() const { return m_previewAsleep; }
    // Looks at the device's colours so far (diagnostics).
    uint64_t GetPreviewLooks() const { return m_previewLooks; }

    void SetVisible(bool visible = true) override;
    bool IsEntryVisible() const { return m_entryVisible; }
    void DoEvent(TEventUI& event) override;
    void DoInit() override;

    // IDeviceListEntry: any thread; posts the request to the window.
    void StartDeviceTimer(uint32_t id, uint32_t elapseMs) override;
    // UI thread: starts the timer of the entry with `serial`. False when the
    // entry is gone (the request is dropped).
    static bool DeliverTimerRequest(WParam serial, LParam request);
    // UI thread: the live entry with `serial` (a kMsgLongWrite's wParam), or
    // null when it is gone.
    static CDeviceOptionUI* FromSerial(WParam serial);
    // IDeviceListEntry: any thread; posts kMsgLongWrite to the window.
    void ReportLongWrite(const LongWriteEvent& event) override;
    // IDeviceListEntry: any thread; posts the preview's timer request to
    // the window, which restarts a sleeping preview.
    void WakePreview() override;

private:
    void ApplyPictures();
    void OnDeviceTimer(uint32_t id);
    void OnPreviewTick();
    void OnPreviewWake();
    bool CanShowPreview() const;
    COptionUI* SelectOption() const;
    COptionUI* SynchroOption() const;

    int m_kind = 0;
    int m_variant = 0;
    std::string m_normalImage;
    std::string m_selectedImage;
    std::string m_synchroNormalImage;
    std::string m_synchroSelectedImage;
    std::string m_tagText;
    int m_tagIndex = -1;
    std::string m_bindTabLayout;
    int m_bindTabIndex = -1;
    std::string m_powerTabLayout;
    int m_powerTabIndex = -1;
    COrmandelUSBDevice* m_device = nullptr;
    bool m_entryVisible = true;
    bool m_previewRunning = false;
    bool m_previewAsleep = false;
    uint64_t m_previewLooks = 0;
    bool m_connected = false;  // 1001 ran since the last arrival
    bool m_pressed = false;    // the left button went down on the entry
    const uint64_t m_serial;
    std::atomic<WindowHandle> m_window{0};
};

}  // namespace warden
