// A keyboard that stops answering, through the window's own timers: the
// window waits on it for one request, skips it while it stays silent, and
// connects it again once it answers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/ClockDriver.h"
#include "tests/mainwnd/KeyboardWindowFixture.h"

namespace warden::test {
namespace {

// While a device is silent, ends the wait for each reply it never sends: a
// thread of its own moves the clock from deadline to deadline until the
// channel gave up on the request, and adds up how far it moved. The window's
// own time holds still meanwhile (`Awaiting`), so the wait a request costs
// is measured whichever thread made it.
class SilentDeviceClock {
public:
    SilentDeviceClock(ManualClock& clock, const CEmulatedFirmware& firmware,
                      const CCommandChannel& channel)
        : m_firmware(firmware),
          m_channel(channel),
          m_served(firmware.FrameCount()),
          m_thread([this, &clock] {
              while (!m_stop.load()) {
                  if (Awaiting() && clock.WaiterCount() > 0) {
                      const uint32_t before = clock.TickCount();
                      clock.AdvanceToNextDeadline();
                      m_waitedMs.fetch_add(clock.TickCount() - before);
                  }
                  std::this_thread::sleep_for(std::chrono::microseconds(50));
              }
          }) {}
    ~SilentDeviceClock() {
        m_stop.store(true);
        m_thread.join();
    }
    SilentDeviceClock(const SilentDeviceClock&) = delete;
    SilentDeviceClock& operator=(const SilentDeviceClock&) = delete;

    // A request went to the device and the channel has not given up on it.
    bool Awaiting() const {
        return m_firmware.FrameCount() > m_served && !m_channel.IsUnresponsive();
    }
    // Time that passed while a request to the device awaited its reply.
    uint32_t WaitedMs() const { return m_waitedMs.load(); }

private:
    const CEmulatedFirmware& m_firmware;
    const CCommandChannel& m_channel;
    const size_t m_served;
    std::atomic<bool> m_stop{false};
    std::atomic<uint32_t> m_waitedMs{0};
    std::thread m_thread;
};

class DeadDeviceTest : public KeyboardWindowFixture {
protected:
    void SetUp() override {
        KeyboardWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
        // As a keyboard with a power panel: the window polls its status.
        keyboard->SetPowerPanelMode(1);
    }
    // Runs the window's timers for `ms` of its time.
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 100) host.AdvanceTime(100);
    }
    // The same with the keyboard silent; returns how long requests to it
    // were waited on.
    uint32_t RunSilent(uint32_t ms) {
        KeyboardFirmware().SetAnswering(false);
        SilentDeviceClock silent(host.Clock(), KeyboardFirmware(), Channel());
        for (uint32_t t = 0; t < ms; t += 100) {
            // A request on another thread: its wait is the silent clock's to end.
            for (int spin = 0; spin < 100000 && silent.Awaiting(); ++spin) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            host.AdvanceTime(100);
        }
        KeyboardFirmware().SetAnswering(true);
        return silent.WaitedMs();
    }
    CCommandChannel& Channel() { return keyboard->CommandChannel(); }
};

TEST_F(DeadDeviceTest, SilentFromTheStartItIsWaitedOnForOneRequestThenSkipped) {
    const size_t before = KeyboardFirmware().FrameCount();
    // The connection, then 30 s of previews and power polls.
    const uint32_t waited = RunSilent(30500);
    EXPECT_GE(waited, kWiredTimeoutMs);
    EXPECT_LT(waited, 2 * kWiredTimeoutMs) << "one time-out, once";
    EXPECT_EQ(KeyboardFirmware().FrameCount() - before, 1u) << "one request went out, none after";
    EXPECT_TRUE(Channel().IsUnresponsive());

    // It answers again: connected anew, its profile goes back.
    const size_t transactions = KeyboardFirmware().ConfigTransactions();
    ASSERT_GT(virtualKeyboard->Notify(kNotification404Code), 0u);
    ASSERT_TRUE(PumpUntil([&] { return KeyboardFirmware().ConfigTransactions() > transactions; }));
    EXPECT_FALSE(Channel().IsUnresponsive());
}

TEST_F(DeadDeviceTest, SilentAfterItsConnectionThePollsSkipIt) {
    Run(1000);  // connected: the preview runs and the power poll is armed
    const size_t polls = KeyboardFirmware().FrameCountOf(kCmdReadStatus);
    Run(5000);
    ASSERT_EQ(KeyboardFirmware().FrameCountOf(kCmdReadStatus), polls + 1)
        << "the poll runs every 5 s";

    const size_t before = KeyboardFirmware().FrameCount();
    // The request may be the lighting thread's, whose wait the window's own
    // time ends too; either way it is the only one that waits.
    RunSilent(30000);
    EXPECT_EQ(KeyboardFirmware().FrameCount() - before, 1u) << "one request went out, none after";
    EXPECT_TRUE(Channel().IsUnresponsive());

    ASSERT_GT(virtualKeyboard->Notify(kNotification404Code), 0u);
    ASSERT_TRUE(PumpUntil([&] { return !Channel().IsUnresponsive(); }));
    const size_t resumed = KeyboardFirmware().FrameCountOf(kCmdReadStatus);
    Run(6000);  // connected again after 500 ms, polled 5 s later
    EXPECT_GT(KeyboardFirmware().FrameCountOf(kCmdReadStatus), resumed) << "polled again";
}

// The keyboard stops answering inside a settings write: it took BeginConfig
// and the block, but its EndConfig never went out, so when it answers again
// it is still in configuration mode. The light stream waits until the
// transaction of its reconnection has ended.
TEST_F(DeadDeviceTest, SilentInsideATransactionItGetsNoLightFrameUntilItsNextTransactionEnded) {
    Run(1000);  // connected: the preview streams light
    ASSERT_TRUE(LongWritesSettled());
    ASSERT_TRUE(PumpUntil([&] { return KeyboardFirmware().FrameCountOf(kCmdStreamLight) > 0; }));

    KeyboardFirmware().InjectFault(MakeFault(FaultKind::NoReply, kCmdWriteMemory));
    test::RunPastTimeouts(host.Clock(), [&] { return keyboard->Send(0, 0, 0, 0, 0); });
    ASSERT_TRUE(Channel().IsUnresponsive());
    ASSERT_TRUE(KeyboardFirmware().InConfig()) << "its EndConfig never went out";

    const size_t transactions = KeyboardFirmware().ConfigTransactions();
    ASSERT_GT(virtualKeyboard->Notify(kNotification404Code), 0u);
    ASSERT_TRUE(PumpUntil([&] { return KeyboardFirmware().ConfigTransactions() > transactions; }));
    EXPECT_EQ(KeyboardFirmware().LightFramesInConfig(), 0u);
    ASSERT_TRUE(LongWritesSettled());

    const size_t streamed = KeyboardFirmware().FrameCountOf(kCmdStreamLight);
    ASSERT_TRUE(PumpUntil([&] {
        return KeyboardFirmware().FrameCountOf(kCmdStreamLight) > streamed;
    })) << "the light stream goes on";
}

}  // namespace
}  // namespace warden::test
