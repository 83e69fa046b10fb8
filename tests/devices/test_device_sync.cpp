// The device base class against emulated devices: the synchronisation
// thread, the power status read, and unplugging and replugging.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "devices/COrmandelUSBDevice.h"
#include "devices/DeviceEvents.h"
#include "devices/DeviceTestSupport.h"
#include "devices/EmulatedSlot.h"
#include "devices/LightingEngine.h"
#include "emulator/CVirtualDevice.h"
#include "platform/Trace.h"
#include "platform/hid/EmulatedHidBackend.h"

namespace warden {
namespace {

using test::CommandSlot;

// Matched exactly against the captured traces, trailing newline included, so it must stay byte for
// byte what the device code writes. Each stop test expects it to be present after the thread is
// stopped.
constexpr const char* kStopEndedTrace = "线程退出：：对象处于激发状态\n";
// Every test that stops a thread expects this line to be absent. The stop checks depend on both
// strings together.
constexpr const char* kStopTimedOutTrace = "线程退出：：对象处于非激发状态，超时\n";

// One key report as OnDeviceKeyEvent receives it. The defaulted equality lets a whole recorded
// sequence be compared against an expected vector in one EXPECT_EQ.
struct KeyEvent {
    int position;
    int kind;
    bool operator==(const KeyEvent&) const = default;
};

// A kind that records its key events and counts its effect steps.
class RecordingDevice : public COrmandelUSBDevice {
public:
    // The lighting and synchronisation threads call this class's overrides, which use m_mutex,
    // m_keys and m_steps. Derived members are destroyed before the base destructor runs, so both
    // threads are stopped here first, or a late callback could touch destroyed members.
    ~RecordingDevice() override {
        StopLightingThread();
        StopSyncThread();
    }
    // The lighting thread is what drives StepEffect. The tests call this by hand after the command
    // channel opens, because no connection callback starts it.
    void OnConnected() override { StartLightingThread(); }

    // Blocks until at least `count` events have arrived. It then returns a copy taken under the
    // lock, so events beyond `count` are included.
    std::vector<KeyEvent> WaitForKeyEvents(size_t count) {
        test::WaitFor(m_mutex, m_changed, [&] { return m_keys.size() >= count; });
        std::lock_guard lock(m_mutex);
        return m_keys;
    }
    // Waits until the effect stepped more than `than` times; returns the count.
    int WaitForStepsAbove(int than) {
        test::WaitFor(m_mutex, m_changed, [&] { return m_steps > than; });
        std::lock_guard lock(m_mutex);
        return m_steps;
    }
    // A snapshot without waiting. The tests pass it back to WaitForStepsAbove so that only steps
    // finishing after this read count.
    int Steps() {
        std::lock_guard lock(m_mutex);
        return m_steps;
    }
    // From now on each step also fills the frame with the static colour.
    void FillFrameOnEachStep() { m_fillFrame.store(true); }

protected:
    // Runs on the synchronisation thread. notify_all wakes a test blocked in WaitForKeyEvents.
    void OnDeviceKeyEvent(int position, int eventKind) override {
        std::lock_guard lock(m_mutex);
        m_keys.push_back({position, eventKind});
        m_changed.notify_all();
    }
    // StepStatic runs outside m_mutex, so the frame fill never holds the test's lock. The count
    // goes up only after the fill, so a count of n means n fills have finished.
    void StepEffect() override {
        if (m_fillFrame.load()) StepStatic();
        std::lock_guard lock(m_mutex);
        ++m_steps;
        m_changed.notify_all();
    }
    // A one-millisecond tick keeps the waits for new steps short.
    uint32_t TickMs() const override { return 1; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<KeyEvent> m_keys;
    int m_steps = 0;
    // Atomic because the test thread sets it while the lighting thread reads it in StepEffect.
    std::atomic<bool> m_fillFrame{false};
};

class DeviceWithEmulator : public ::testing::Test {
protected:
    // May return null. The parameterised test asserts against that before using the result.
    std::unique_ptr<CVirtualDevice> Plug(EmulatedKind kind) {
        return CVirtualDevice::Plug(*m_backend, kind);
    }
    // Waits until the synchronisation thread sits in its read.
    static bool WaitForPendingRead(COrmandelUSBDevice& device) {
        // Polls up to 10000 times at 1 ms, so roughly ten seconds. False means the thread never
        // reached its read, and a stop would then not exercise cutting a blocked read short.
        for (int i = 0; i < 10000; ++i) {
            if (device.NotificationChannel().Connection().ReadInProgress()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // m_scoped takes this pointer, so it must be declared after it: members initialise in
    // declaration order and are destroyed in reverse.
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scoped{m_backend};
    // Captures traces for the whole test so that Contains and Count can check what the device
    // wrote.
    TraceCapture m_traces;
};

// One kind's case: the emulated model to plug, the catalogue kind set on the device, and the delay
// the reload timer request must carry.
struct ReloadCase {
    EmulatedKind emulated;
    uint16_t kind;
    uint32_t delayMs;
};

// Lets gtest name a failing parameter by its kind instead of dumping its raw bytes.
void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << test::DeviceKindName(c.kind);
}

class SyncRequest : public DeviceWithEmulator, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(SyncRequest, StartsTheReloadTimerWithTheKindsDelay) {
    const ReloadCase& c = GetParam();
    auto virtualDevice = Plug(c.emulated);
    ASSERT_NE(virtualDevice, nullptr);
    RecordingDevice device;
    test::RecordingListEntry entry;
    DeviceCatalogueEntry slot;
    slot.deviceKind = c.kind;
    device.SetCatalogueEntry(slot);
    device.AttachListEntry(&entry);

    // 1 means the interface opened. The synchronisation thread is already running when the call
    // returns.
    ASSERT_EQ(device.OpenNotification(virtualDevice->NotificationPath()), 1);
    EXPECT_TRUE(device.IsSyncThreadRunning());
    ASSERT_EQ(virtualDevice->Notify(device::kCodeSyncRequest), 1u);

    // The request reaches the list entry from the synchronisation thread, so the test waits for it
    // instead of checking at once.
    const auto requests = entry.WaitForRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, device::kTimerReload);
    EXPECT_EQ(requests[0].elapseMs, c.delayMs);
    // The request text is traced twice: one of the two lines carries the TEST suffix.
    EXPECT_TRUE(m_traces.Contains("接收到自动添加设备的同步信息要求  TEST"));
    EXPECT_EQ(m_traces.Count("接收到自动添加设备的同步信息要求"), 2u);
}

// Keyboards expect a 100 ms delay, while mice and mouse pads expect 500 ms.
INSTANTIATE_TEST_SUITE_P(Kinds, SyncRequest,
                         ::testing::Values(ReloadCase{EmulatedKind::Keyboard, kKindKeyboard, 100},
                                           ReloadCase{EmulatedKind::Mouse, kKindMouse, 500},
                                           ReloadCase{EmulatedKind::MousePad, kKindMousePad, 500}),
                         [](const ::testing::TestParamInfo<ReloadCase>& p) {
                             // The same name function gives each instance a readable suffix in the
                             // test list.
                             return test::DeviceKindName(p.param.kind);
                         });

TEST_F(DeviceWithEmulator, CounterAndKeyEventsReachTheirTargets) {
    auto keyboard = Plug(EmulatedKind::Keyboard);
    RecordingDevice device;
    ASSERT_EQ(device.OpenNotification(keyboard->NotificationPath()), 1);

    // Without a list entry a synchronisation request changes nothing.
    ASSERT_EQ(keyboard->Notify(device::kCodeSyncRequest), 1u);
    // The counter wraps after 3, so five counts go 0, 1, 2, 3, 0, 1, which is why 1 is expected.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(keyboard->Notify(device::kCodeCounter), 1u);
    ASSERT_EQ(keyboard->NotifyKey(17, device::kKeyEventDown), 1u);
    ASSERT_EQ(keyboard->NotifyKey(17, device::kKeyEventUp), 1u);
    ASSERT_EQ(keyboard->NotifyKey(0, device::kKeyEventDown), 1u);

    // Reports are handled in order, so the key events come after the counts.
    const auto keys = device.WaitForKeyEvents(3);
    // Down arrives as kind 1 and up as kind 2.
    EXPECT_EQ(keys, (std::vector<KeyEvent>{{17, 1}, {17, 2}, {0, 1}}));
    EXPECT_EQ(device.GetNotificationCounter(), 1) << "five steps through 0-3";
}

TEST_F(DeviceWithEmulator, StoppingCutsThePendingReadShort) {
    auto mouse = Plug(EmulatedKind::Mouse);
    RecordingDevice device;
    ASSERT_EQ(device.OpenNotification(mouse->NotificationPath()), 1);
    // Without this wait the close could happen before the read starts, and the cancel path would
    // go untested.
    ASSERT_TRUE(WaitForPendingRead(device));

    // One close stops the thread and closes both the channel and the connection under it.
    device.CloseNotification();
    EXPECT_FALSE(device.IsSyncThreadRunning());
    EXPECT_FALSE(device.NotificationChannel().IsOpen());
    EXPECT_FALSE(device.NotificationChannel().Connection().IsOpen());
    EXPECT_TRUE(m_traces.Contains("MS设备同步线程设定退出"));
    EXPECT_TRUE(m_traces.Contains(kStopEndedTrace));
    EXPECT_FALSE(m_traces.Contains(kStopTimedOutTrace));

    // The interface can come back, and its thread reads again.
    ASSERT_EQ(device.OpenNotification(mouse->NotificationPath()), 1);
    ASSERT_EQ(mouse->NotifyKey(3, device::kKeyEventDown), 1u);
    EXPECT_EQ(device.WaitForKeyEvents(1).size(), 1u);
}

TEST_F(DeviceWithEmulator, DestroyingTheDeviceStopsAThreadInItsRead) {
    auto mouse = Plug(EmulatedKind::Mouse);
    {
        // Only the destructor stops this thread. RecordingDevice's own destructor runs
        // StopSyncThread while the read is pending.
        RecordingDevice device;
        ASSERT_EQ(device.OpenNotification(mouse->NotificationPath()), 1);
        ASSERT_TRUE(WaitForPendingRead(device));
    }
    EXPECT_TRUE(m_traces.Contains(kStopEndedTrace));
    EXPECT_FALSE(m_traces.Contains(kStopTimedOutTrace));
}

TEST_F(DeviceWithEmulator, FailedNotificationOpenLeavesAnIdleThreadUntilTheNextOpen) {
    RecordingDevice device;
    // An open that fails returns 0 yet still leaves the synchronisation thread running.
    EXPECT_EQ(device.OpenNotification("emulated/missing"), 0);
    EXPECT_TRUE(device.IsSyncThreadRunning());
    EXPECT_FALSE(device.NotificationChannel().IsOpen());
    // Close with nothing open leaves the idle thread running. The next open with a real path then
    // feeds that same thread.
    device.CloseNotification();  // nothing open: the thread keeps idling
    EXPECT_TRUE(device.IsSyncThreadRunning());

    auto keyboard = Plug(EmulatedKind::Keyboard);
    ASSERT_EQ(device.OpenNotification(keyboard->NotificationPath()), 1);
    ASSERT_EQ(keyboard->NotifyKey(9, device::kKeyEventUp), 1u);
    EXPECT_EQ(device.WaitForKeyEvents(1), (std::vector<KeyEvent>{{9, 2}}));
    device.CloseNotification();
    // The later close stops the thread that idled through the failed open without hitting the
    // timed-out path.
    EXPECT_FALSE(m_traces.Contains(kStopTimedOutTrace));
}

// wirelessByte is what status byte 3 must read on the panel, whatever the firmware holds there.
struct PowerCase {
    EmulatedKind emulated;
    uint16_t slotKind;
    uint8_t wirelessByte;
};

void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << test::DeviceKindName(c.slotKind);
}

class PowerStatus : public DeviceWithEmulator, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerStatus, GoesToThePanelAndTheMainWindow) {
    const PowerCase& c = GetParam();
    auto virtualDevice = Plug(c.emulated);
    // Six status bytes. The panel gets them all except byte 3 (9 here), which it sees as 0 on the
    // pad and as 1 on the wireless mouse.
    virtualDevice->Firmware().SetStatus({80, 1, 2, 9, 7, 5});
    COrmandelUSBDevice device;
    test::RecordingPowerPanel panel;
    test::RecordingWindow window;
    device.SetMainWindow(&window);
    device.AttachPowerPanel(&panel);
    ASSERT_EQ(device.OpenCommand(CommandSlot(*virtualDevice, c.slotKind)), 1);
    // Only the wireless mouse slot kind makes the command channel wireless.
    EXPECT_EQ(device.CommandChannel().IsWireless(), c.slotKind == kKindWirelessMouse);

    device.ReadPowerStatus();
    ASSERT_EQ(panel.shown, 1);
    EXPECT_EQ(panel.status, (std::array<uint8_t, 6>{80, 1, 2, c.wirelessByte, 7, 5}));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, device::kMsgPowerStatus);
    // The window receives status byte 4 (7 here) as wParam and 0 as lParam.
    EXPECT_EQ(window.messages[0].wParam, 7u);
    EXPECT_EQ(window.messages[0].lParam, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PowerStatus,
                         ::testing::Values(PowerCase{EmulatedKind::MousePad, kKindMousePad, 0},
                                           PowerCase{EmulatedKind::Mouse, kKindWirelessMouse, 1}),
                         [](const ::testing::TestParamInfo<PowerCase>& p) {
                             return test::DeviceKindName(p.param.slotKind);
                         });

TEST_F(DeviceWithEmulator, PowerStatusFailuresReachNobody) {
    auto pad = Plug(EmulatedKind::MousePad);
    COrmandelUSBDevice device;
    test::RecordingPowerPanel panel;
    test::RecordingWindow window;
    device.SetMainWindow(&window);
    device.AttachPowerPanel(&panel);

    // A read with the command channel still closed must reach neither the panel nor the window.
    device.ReadPowerStatus();  // channel closed
    ASSERT_EQ(device.OpenCommand(CommandSlot(*pad, kKindMousePad)), 1);
    // StatusFF makes the status read fail. The failure is traced with -102, and nothing is shown
    // or posted.
    pad->Firmware().InjectFault(MakeFault(FaultKind::StatusFF));
    device.ReadPowerStatus();
    EXPECT_EQ(panel.shown, 0);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(m_traces.Contains("power status read failed (-102)"));
}

TEST_F(DeviceWithEmulator, UnplugAndReplugKeepProfileAndPanelsAndResumeLighting) {
    test::RecordingPowerPanel powerPanel;
    CControlUI lightingPanel;
    RecordingDevice device;
    device.SetZoneCount(6);
    device.SetProfileBaseName("20260101120000");
    device.SetDeviceFolderName("mouse");
    device.AttachPowerPanel(&powerPanel);
    device.AttachLightingPanel(&lightingPanel);
    device.SetLightInfo(0x00040201u, 0x00FF0000u, 0);
    device.SetZoneColour(5, 0x12345678u);
    // Snapshot taken before any connection. It must still compare equal after the unplug and the
    // replug.
    const LightInfoRecord settings = device.GetLightSettings();

    auto mouse = Plug(EmulatedKind::Mouse);
    ASSERT_EQ(device.OpenCommand(CommandSlot(*mouse, kKindMouse)), 1);
    device.OnConnected();
    // At least one finished step shows the lighting thread ran before the unplug.
    const int beforeUnplug = device.WaitForStepsAbove(0);

    mouse->Unplug();
    device.CloseCommand();
    EXPECT_FALSE(device.CommandChannel().IsOpen());
    DeviceInfoBlock info;
    // With the channel closed, a read reports kResultNoReply.
    EXPECT_EQ(device.CommandChannel().ReadInfo(info), kResultNoReply);

    mouse = Plug(EmulatedKind::Mouse);
    ASSERT_EQ(device.OpenCommand(CommandSlot(*mouse, kKindMouse)), 1);
    EXPECT_EQ(device.CommandChannel().ReadInfo(info), kResultOk);
    // OnConnected is not called again after the replug. The lighting thread started before the
    // unplug must still be stepping, and a step finishing after this Steps() read has to push the
    // count past the pre-unplug value.
    EXPECT_GT(device.WaitForStepsAbove(device.Steps()), beforeUnplug);
    EXPECT_TRUE(device.IsLightingThreadRunning());
    EXPECT_EQ(device.GetLightSettings(), settings);
    EXPECT_EQ(device.GetLightingPanel(), &lightingPanel);
    EXPECT_EQ(device.GetPowerPanel(), &powerPanel);
    EXPECT_EQ(device.GetZoneControls().size(), 6u);
    EXPECT_EQ(device.GetZoneColour(5), 0x12345678u);
    EXPECT_EQ(device.GetDeviceKind(), kKindMouse);
}

TEST_F(DeviceWithEmulator, ZonesCrossThreadsAsWholeRecords) {
    RecordingDevice device;
    device.SetZoneCount(3);
    device.SetLightInfo(0x00040201u, 0x00FF0000u, 0);
    LightingEngine reference;
    reference.SetZoneCount(1);
    reference.SetSettings(device.GetLightSettings());
    reference.StepStatic();
    // A one-zone engine stepped once with the same settings gives the colour a static fill writes.
    // Apart from the synchronised value, this is the only colour a zone may show.
    const uint32_t filled = reference.GetZoneColour(0);
    const uint32_t synchronised = 0x0A0B0C0Du;

    device.FillFrameOnEachStep();
    auto mouse = Plug(EmulatedKind::Mouse);
    ASSERT_EQ(device.OpenCommand(CommandSlot(*mouse, kKindMouse)), 1);
    device.OnConnected();
    // The lighting thread fills the frame while the synchronised lighting
    // sets a zone and the UI reads them back, none of them locking.
    int steps = device.WaitForStepsAbove(0);
    // Each round sets zone 1 while the lighting thread refills every zone. Any value other than
    // the two colours would mean a read saw half of one write and half of the other.
    for (int round = 0; round < 3; ++round) {
        device.SetZoneColour(1, synchronised);
        for (int zone = 0; zone < 3; ++zone) {
            const uint32_t seen = device.GetZoneColour(zone);
            EXPECT_TRUE(seen == filled || seen == synchronised) << std::hex << seen;
        }
        steps = device.WaitForStepsAbove(steps);
    }
    // A step that began after the last set has filled that zone again.
    device.WaitForStepsAbove(device.Steps() + 1);
    EXPECT_EQ(device.GetZoneColour(1), filled);
}

}  // namespace
}  // namespace warden
