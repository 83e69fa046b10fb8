/*
 * Drives the main window through the life of its device pages: each kind's page exists from
 * "windowinit", discovery shows and hides list entries as emulated devices are plugged and
 * unplugged, a timer connects a shown device 500 ms after its arrival, power messages hold that
 * connection back until resume, and an entry's preview timer runs only while the window is
 * visible. Each test plugs devices through the fixture, pumps the host until a condition holds,
 * then checks entries, selection, channels and the TestDevice counters. Time moves only through
 * the host's clock, so delays can be checked at exact millisecond edges.
 */
#include <gtest/gtest.h>

#include "devices/DeviceEvents.h"
#include "mainwnd/MainWndMessages.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "transport/CDeviceDiscovery.h"
#include "ui/controls/CTabLayoutUI.h"

namespace warden::test {
namespace {

using DevicePagesTest = MainWindowFixture;

TEST_F(DevicePagesTest, WindowInitBuildsOnePagePerKindAndStartsItsThreads) {
    EXPECT_EQ(m_window->Entries().size(), 4u);
    for (int kind : {kKindMouse, kKindKeyboard, kKindMousePad, kKindHeadset}) {
        EXPECT_EQ(m_window->DevicesOfKind(kind).size(), 1u) << kind;
        ASSERT_NE(EntryOfKind(kind), nullptr) << kind;
        EXPECT_FALSE(EntryOfKind(kind)->IsEntryVisible()) << kind;
    }
    EXPECT_TRUE(m_window->IsWorkerRunning(CMainWnd::kDiscoverySlot));
    EXPECT_TRUE(m_window->IsWorkerRunning(CMainWnd::kSyncLightingSlot));
    // Slot 1 is expected idle here, while the discovery and synchronised-lighting slots run.
    EXPECT_FALSE(m_window->IsWorkerRunning(1));
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_FALSE(Find("device_switch")->IsVisible());
    EXPECT_EQ(m_window->SelectedDevice(), nullptr);
}

TEST_F(DevicePagesTest, PlugShowsTheEntryConnectsAfterHalfASecondUnplugHidesIt) {
    CVirtualDevice& mouse = Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    TestDevice* device = DeviceOfKind(kKindMouse);
    EXPECT_TRUE(device->CommandChannel().IsOpen());
    EXPECT_EQ(m_window->SelectedDevice(), device);
    EXPECT_FALSE(Find("No_device_Link")->IsVisible());
    EXPECT_TRUE(Find("device_switch")->IsVisible());
    EXPECT_TRUE(PumpUntil([&] { return device->NotificationChannel().IsOpen(); }));
    auto* pages = static_cast<CTabLayoutUI*>(Find("device_switch"));
    EXPECT_EQ(pages->GetCurSel(), EntryOfKind(kKindMouse)->GetBindTabIndex());

    // Stepping 499 ms and then 1 ms pins the connection delay to exactly 500 ms: OnConnected must
    // not have run at 499 and must have run once at 500.
    host.AdvanceTime(499);
    EXPECT_EQ(device->connected, 0);
    host.AdvanceTime(1);
    EXPECT_EQ(device->connected, 1);

    // Unplugging hides the entry, closes the command channel and empties the selection, so the "no
    // device" link shows in place of the pages.
    mouse.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !EntryOfKind(kKindMouse)->IsEntryVisible(); }));
    EXPECT_FALSE(device->CommandChannel().IsOpen());
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());
    EXPECT_FALSE(Find("device_switch")->IsVisible());
    EXPECT_EQ(m_window->SelectedDevice(), nullptr);

    // The same device again, its memory kept: connected again after 500 ms.
    ASSERT_TRUE(mouse.Replug());
    // DeviceOfKind gives back the same TestDevice object after the replug, which is why its
    // counter goes from 1 to 2 instead of restarting.
    ASSERT_TRUE(EntryShown(kKindMouse));
    host.AdvanceTime(500);
    EXPECT_EQ(device->connected, 2);
}

TEST_F(DevicePagesTest, RemovingTheSelectedDeviceSelectsAnotherAndPrevNextWalkTheList) {
    CVirtualDevice& mouse = Plug(EmulatedKind::Mouse);
    Plug(EmulatedKind::Keyboard);
    // Both entries must be visible before the list is walked; the sync box is checked on the
    // mouse's entry while two devices are shown.
    ASSERT_TRUE(PumpUntil([&] { return m_window->VisibleEntryCount() == 2; }));
    // Two devices offer synchronised lighting.
    EXPECT_TRUE(m_window->GetPaintManager()
                    .FindSubControlByName(EntryOfKind(kKindMouse), "synchro_device_select")
                    ->IsVisible());
    // Next and then prev must land on different devices; the last prev is sent from the start of
    // the list, and the test only needs it to be handled.
    m_window->GetPaintManager().SendNotify(Find("device_select_next"), "click");
    const COrmandelUSBDevice* afterNext = m_window->SelectedDevice();
    m_window->GetPaintManager().SendNotify(Find("device_select_prev"), "click");
    EXPECT_NE(m_window->SelectedDevice(), afterNext);
    m_window->GetPaintManager().SendNotify(Find("device_select_prev"), "click");  // at the end

    // The mouse is selected on purpose so that its removal takes away the selected device; the
    // keyboard, the only one left, must then be selected and lose its sync box.
    EntryOfKind(kKindMouse)->SetSelected(true);
    ASSERT_EQ(m_window->SelectedDevice(), DeviceOfKind(kKindMouse));
    mouse.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return m_window->VisibleEntryCount() == 1; }));
    EXPECT_EQ(m_window->SelectedDevice(), DeviceOfKind(kKindKeyboard));
    EXPECT_FALSE(m_window->GetPaintManager()
                     .FindSubControlByName(EntryOfKind(kKindKeyboard), "synchro_device_select")
                     ->IsVisible());
}

TEST_F(DevicePagesTest, AClickOnAnEntrysNameOrStatusSelectsItsPageButNotOneOnItsSyncBox) {
    Plug(EmulatedKind::Mouse);
    Plug(EmulatedKind::Keyboard);
    ASSERT_TRUE(PumpUntil([&] { return m_window->VisibleEntryCount() == 2; }));
    EntryOfKind(kKindMouse)->SetSelected(true);
    ASSERT_EQ(m_window->SelectedDevice(), DeviceOfKind(kKindMouse));
    CPaintManagerUI& pm = m_window->GetPaintManager();
    // Layout runs first so that GetPos gives the entries' real rectangles; a control at 10..50 by
    // 20..40 would be clicked at (30, 30).
    pm.UpdateLayout();
    const auto centre = [&](const char* name) {
        const Rect r = pm.FindSubControlByName(EntryOfKind(kKindKeyboard), name)->GetPos();
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    auto* pages = static_cast<CTabLayoutUI*>(Find("device_switch"));

    // The click on the keyboard's sync box must leave the mouse selected.
    host.Click(*m_window, centre("synchro_device_select"));
    EXPECT_EQ(m_window->SelectedDevice(), DeviceOfKind(kKindMouse)) << "the box only ticks";

    host.Click(*m_window, centre("device_select_name"));
    EXPECT_EQ(m_window->SelectedDevice(), DeviceOfKind(kKindKeyboard));
    EXPECT_EQ(pages->GetCurSel(), EntryOfKind(kKindKeyboard)->GetBindTabIndex());

    // The mouse is selected again so that the state click's change to the keyboard can be seen.
    EntryOfKind(kKindMouse)->SetSelected(true);
    host.Click(*m_window, centre("device_select_state"));
    EXPECT_EQ(m_window->SelectedDevice(), DeviceOfKind(kKindKeyboard));
}

TEST_F(DevicePagesTest, ArrivalsWhileAsleepAreHandledAndResumeReconnects) {
    CVirtualDevice& mouse = Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    host.AdvanceTime(500);
    TestDevice* device = DeviceOfKind(kKindMouse);
    ASSERT_EQ(device->connected, 1);

    // From the suspend on, arrivals still open the channel but the 500 ms connection must not read
    // the device.
    m_window->SendMessage(WM_POWERBROADCAST, mainwnd::kPowerSuspend, 0);
    EXPECT_FALSE(m_window->IsAwake());
    mouse.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !device->CommandChannel().IsOpen(); }));
    ASSERT_TRUE(mouse.Replug());
    ASSERT_TRUE(PumpUntil([&] { return device->CommandChannel().IsOpen(); }));
    host.AdvanceTime(500);
    EXPECT_EQ(device->connected, 1);  // not read while the system sleeps

    m_window->SendMessage(WM_POWERBROADCAST, mainwnd::kPowerResumeAutomatic, 0);
    EXPECT_TRUE(m_window->IsAwake());
    // Resume alone does not connect; the next 500 ms does, taking the counter from 1 to 2.
    host.AdvanceTime(500);
    EXPECT_EQ(device->connected, 2);  // the profile goes to the device again
}

TEST_F(DevicePagesTest, ArrivalOfABadIndexOrAnUnopenableInterfaceChangesNothingLasting) {
    TraceCapture traces;
    // Index 99 is sent as an arrival and a removal; neither may show an entry.
    m_window->SendMessage(UWM_DEVICE_ARRIVED, 99, 0);
    m_window->SendMessage(UWM_DEVICE_REMOVED, 99, 0);
    EXPECT_EQ(m_window->VisibleEntryCount(), 0);

    // A mousepad interface claimed by a path that cannot be opened: the
    // slot is given back so that discovery tries again.
    CSlotTable* slots = m_window->Slots();
    // Catalogue row 4 gives the mousepad identity, given a path the emulated backend cannot open.
    DeviceCatalogueEntry identity = DeviceCatalogueEntry::FromRow(kDeviceCatalogue[4]);
    identity.devicePath = "emu#vid_0000&pid_0000&mi_01&col04#gone";
    const std::optional<size_t> slot = slots->ClaimSlot(identity);
    ASSERT_TRUE(slot.has_value());
    m_window->SendMessage(UWM_DEVICE_ARRIVED, *slot, 0);
    // A failed open must hand the slot back and leave a trace naming that rules file, with the
    // mousepad's channel still closed.
    EXPECT_TRUE(slots->At(*slot).IsFree());
    EXPECT_TRUE(traces.Contains("70-vdl-k42-warden.rules"));
    EXPECT_FALSE(DeviceOfKind(kKindMousePad)->CommandChannel().IsOpen());
}

TEST_F(DevicePagesTest, PreviewRunsOnlyWhileTheWindowShowsTheSelectedPage) {
    Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    CDeviceOptionUI* entry = EntryOfKind(kKindMouse);
    host.AdvanceTime(500);
    // Shown by the arrival: the 5 ms preview runs.
    EXPECT_TRUE(m_window->IsVisible());
    EXPECT_TRUE(entry->IsPreviewRunning());
    EXPECT_TRUE(entry->GetDevice()->IsPreviewShown());
    // A late arrival of the device's other collections raises the window
    // again, as arrivals do; hide it until the preview has stopped.
    EXPECT_TRUE(PumpUntil([&] {
        // The window is hidden on every pump because a late arrival can raise it again before the
        // preview notices it is hidden.
        if (m_window->IsVisible()) m_window->ShowWindow(false, false);
        return !entry->IsPreviewRunning();
    }));
    // One-shot timers of the arrival (the moment on top) end first.
    host.AdvanceTime(100);
    // Once the one-shot timers are gone, a timer count that holds still over the next 100 ms shows
    // no periodic timer is restarted.
    const size_t timers = host.ActiveTimers();
    host.AdvanceTime(100);
    EXPECT_EQ(host.ActiveTimers(), timers);
    // The device's own lighting (only a preview for this kind) sleeps too.
    EXPECT_FALSE(entry->GetDevice()->IsPreviewShown());
    // The device's lighting is expected to report kInfinite for its next pass, having nothing
    // scheduled while hidden.
    EXPECT_EQ(entry->GetDevice()->LightingPass(0), kInfinite);
    // Back from the tray: it runs again.
    m_window->SendMessage(mainwnd::kMsgTray, 0, mainwnd::kTrayLeftButtonUp);
    EXPECT_TRUE(entry->IsPreviewRunning());
    EXPECT_TRUE(entry->GetDevice()->IsPreviewShown());
}

TEST_F(DevicePagesTest, AStillPreviewStopsItsTimerUntilItsDeviceReportsAChange) {
    Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    CDeviceOptionUI* entry = EntryOfKind(kKindMouse);
    host.AdvanceTime(500);
    ASSERT_TRUE(entry->IsPreviewRunning());
    // Nothing changes in the device: a look that finds nothing new stops
    // the 5 ms timer.
    for (int ms = 0; ms < 1000 && !entry->IsPreviewAsleep(); ms += 5) host.AdvanceTime(5);
    ASSERT_TRUE(entry->IsPreviewAsleep());
    EXPECT_TRUE(entry->IsPreviewRunning());
    // Counted by period: the device's late collections may still start the
    // arrival's one-shot timers meanwhile on a slow run.
    EXPECT_EQ(host.TimersWithPeriod(CDeviceOptionUI::kPreviewPeriodMs), 0u);
    const uint64_t looks = entry->GetPreviewLooks();
    host.AdvanceTime(2000);
    EXPECT_EQ(entry->GetPreviewLooks(), looks) << "no polling while still";
    EXPECT_EQ(host.TimersWithPeriod(CDeviceOptionUI::kPreviewPeriodMs), 0u);
    // Each change of the device's lighting gets one look through the
    // window; nothing newer came, so the preview sleeps again at once.
    for (uint64_t change = 1; change <= 3; ++change) {
        // Each pass writes a different colour (0xFF123457, then ...58, then ...59), so every write
        // is a real change that earns exactly one look.
        entry->GetDevice()->SetZoneColour(0, 0xFF123456u + static_cast<uint32_t>(change));
        host.Pump();
        EXPECT_EQ(entry->GetPreviewLooks(), looks + change);
        EXPECT_TRUE(entry->IsPreviewAsleep());
        EXPECT_EQ(host.TimersWithPeriod(CDeviceOptionUI::kPreviewPeriodMs), 0u);
    }
    // Hidden meanwhile: the next wake finds nobody watching and stops.
    m_window->ShowWindow(false, false);
    entry->GetDevice()->SetZoneColour(0, 0xFF654321u);
    host.Pump();
    EXPECT_FALSE(entry->IsPreviewRunning());
    EXPECT_FALSE(entry->GetDevice()->IsPreviewShown());
}

TEST_F(DevicePagesTest, AWindowKeptInTheTrayStaysThereUntilTheUserStartsTheProgramAgain) {
    m_window->SetStayInTray(true);
    m_window->ShowWindow(false, false);
    // The product message is registered by name, so the id is taken from the host instead of a
    // constant.
    const uint32_t product = RegisterWindowMessage(mainwnd::kProductMessage);
    Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    m_window->SendMessage(product, 0, 0);  // as discovery's first pass posts it
    host.AdvanceTime(500);
    // A window set to stay in the tray keeps hidden through discovery's first-pass message and the
    // connection, and so its preview stays stopped.
    EXPECT_FALSE(m_window->IsVisible());
    EXPECT_FALSE(EntryOfKind(kKindMouse)->IsPreviewRunning());
    m_window->SendMessage(product, 0, 1);  // a second start
    EXPECT_TRUE(m_window->IsVisible());
    EXPECT_TRUE(EntryOfKind(kKindMouse)->IsPreviewRunning());
}

TEST_F(DevicePagesTest, ATimerRequestForAGoneEntryIsDropped) {
    Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    host.AdvanceTime(500);
    TestDevice* device = DeviceOfKind(kKindMouse);
    // A synchronisation request reaches the list entry from the device's
    // thread and comes back as timer 1002.
    ASSERT_TRUE(PumpUntil([&] { return m_devices.front()->Notify(kSyncRequestCode) > 0; }));
    // Each pump moves the clock 10 ms so that the queued timer 1002 can fire and make the device
    // reload.
    ASSERT_TRUE(PumpUntil([&] {
        host.AdvanceTime(10);
        return device->reloaded > 0;
    }));
    // ~WParam{0} names no entry; lParam carries kTimerReload in its high 32 bits and 1 in its low
    // ones, and delivery must report the request dropped.
    EXPECT_FALSE(CDeviceOptionUI::DeliverTimerRequest(
        ~WParam{0}, static_cast<LParam>((uint64_t{device::kTimerReload} << 32) | 1)));
}

TEST_F(DevicePagesTest, LightingControlRequestTakesOnlyWellFormedValues) {
    const uint32_t request = RegisterWindowMessage(mainwnd::kLightingRequestMessage);
    struct Case {
        WParam wParam;
        LParam lParam;
        int expected;
    };
    // The cases run in order on one window, so each expected value is the state after that
    // message: 0 through the first three pairs, 1 after (1,1), and still 1 after (0,0).
    for (const Case& c :
         {Case{1, 0, 0}, Case{2, 1, 0}, Case{1, 2, 0}, Case{1, 1, 1}, Case{0, 0, 1}}) {
        m_window->SendMessage(request, c.wParam, c.lParam);
        EXPECT_EQ(m_window->GetLightControl(), c.expected) << c.wParam << "," << c.lParam;
    }
}

struct ScreenCase {
    Rect screen;
    int scale;
};

class ScalingTest : public MainWindowFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScalingTest, TheWindowsScreenChoosesTheScale) {
    host.SetScreenRect(GetParam().screen);
    // A new screen rectangle takes effect only when WM_DISPLAYCHANGE reaches the window.
    m_window->SendMessage(WM_DISPLAYCHANGE, 0, 0);
    EXPECT_EQ(m_window->GetScale(), GetParam().scale);
    // The client width follows the scale from a base of 1000: 144 gives 1500, 96 gives 1000.
    EXPECT_EQ(m_window->GetClientRect().right, 1000 * GetParam().scale / 96);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalingTest,
                         ::testing::Values(ScreenCase{{0, 0, 1920, 1080}, 144},
                                           ScreenCase{{0, 0, 1366, 768}, 96},
                                           ScreenCase{{0, 0, 1500, 1000}, 96}),
                         [](const auto& param) {
                             // Each instance is named after its screen, such as "1920x1080".
                             return std::to_string(param.param.screen.right) + "x" +
                                    std::to_string(param.param.screen.bottom);
                         });

}  // namespace
}  // namespace warden::test
