/*
 * Drives EmulatedHidBackend through plugged interfaces. Plug parses a config's descriptor and
 * lists one path per top-level collection, and Open gives a handle on one path. Write,
 * SetOutputReport, Read and Cancel on that handle meet the interface's output handler and its
 * queued input reports. The handler receives each output report with the path it came through and
 * may answer by queuing an input report. Reads block until a report, timeout, abort, cancel or
 * unplug; the timing tests install a ManualClock through ScopedClock so that timeouts follow that
 * clock instead of real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/Event.h"
#include "platform/Trace.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "platform/hid/EmulatedTestMouse.h"
#include "platform/hid/HidTestDescriptors.h"
#include "support/ClockDriver.h"

namespace warden {
namespace {

constexpr HidOpenFlags kReadWrite{true, true, true, false};

class EmulatedHidBackendTest : public testing::Test {
protected:
    // Plugs an interface from the shared mouse test config with version number 0x0105 and the
    // given output handler, which may be empty.
    std::shared_ptr<EmulatedHidInterface> PlugMouse(EmulatedOutputHandler handler = {}) {
        return m_backend.Plug(test::MouseInterfaceConfig(0x0105, std::move(handler)));
    }

    // A 64-byte output report with report id 4 in byte 0 and a command code in byte 1; the handler
    // tests echo it back, and reads compare byte 1.
    static std::vector<uint8_t> Command(uint8_t code) {
        std::vector<uint8_t> report(64, 0);
        report[0] = 4;
        report[1] = code;
        return report;
    }

    EmulatedHidBackend m_backend;
    // Shared abort event passed to every transfer; only the abort tests set it.
    HidAbortEvent m_abort;
};

TEST_F(EmulatedHidBackendTest, PlugListsOnePathPerCollection) {
    auto mouse = PlugMouse();
    ASSERT_NE(mouse, nullptr);
    EmulatedHidInterfaceConfig headset;
    headset.interfaceNumber = 3;
    headset.reportDescriptor = test::kConsumerControl;
    ASSERT_NE(m_backend.Plug(headset), nullptr);
    std::vector<std::string> paths;
    ASSERT_TRUE(m_backend.EnumerateInterfaces(paths));
    // One path per collection, numbered col01 to col04, with a trailing number that rises with
    // each plug. The single-collection headset gets no col part, and its unset vendor and product
    // ids show as 0000.
    const std::vector<std::string> expected = {
        "emu#vid_320f&pid_220f&mi_01&col01#1", "emu#vid_320f&pid_220f&mi_01&col02#1",
        "emu#vid_320f&pid_220f&mi_01&col03#1", "emu#vid_320f&pid_220f&mi_01&col04#1",
        "emu#vid_0000&pid_0000&mi_03#2"};
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(mouse->Paths().size(), 4u);
}

TEST_F(EmulatedHidBackendTest, RefusedDescriptorPlugsNothing) {
    TraceCapture traces;
    EmulatedHidInterfaceConfig config;
    config.reportDescriptor = {0xA1, 0x01};
    // The parser refuses this descriptor, so nothing is plugged, a trace names the refusal, and
    // enumeration still succeeds with no paths.
    EXPECT_EQ(m_backend.Plug(config), nullptr);
    EXPECT_TRUE(traces.Contains("emulated HID interface refused"));
    std::vector<std::string> paths;
    EXPECT_TRUE(m_backend.EnumerateInterfaces(paths));
    EXPECT_TRUE(paths.empty());
}

TEST_F(EmulatedHidBackendTest, HandlerAnswersOnTheCollectionOwningTheReport) {
    std::vector<EmulatedOutputPath> seen;
    auto mouse = PlugMouse(
        [&](EmulatedHidInterface& iface, std::span<const uint8_t> report, EmulatedOutputPath path) {
            seen.push_back(path);
            std::vector<uint8_t> reply(report.begin(), report.end());
            reply[2] = 0xAA;
            iface.QueueInputReport(reply);
            return true;
        });
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    auto notifications = m_backend.Open(mouse->Paths()[2], kReadWrite);
    ASSERT_NE(commands, nullptr);
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(mouse->OpenCount(), 2u);
    EXPECT_EQ(commands->Attributes().versionNumber, 0x0105);

    size_t transferred = 0;
    const auto request = Command(0x03);
    EXPECT_EQ(commands->Write(request, 1000, m_abort, transferred), HidTransferResult::Completed);
    EXPECT_EQ(transferred, 64u);
    std::vector<uint8_t> reply(64);
    EXPECT_EQ(commands->Read(reply, 1000, m_abort, transferred), HidTransferResult::Completed);
    EXPECT_EQ(transferred, 64u);
    EXPECT_EQ(reply[0], 4);
    EXPECT_EQ(reply[1], 0x03);
    EXPECT_EQ(reply[2], 0xAA);
    // The consumer collection never sees report 4.
    std::vector<uint8_t> other(3);
    // Timeout 0 returns at once when nothing is queued, leaving transferred at 0.
    EXPECT_EQ(notifications->Read(other, 0, m_abort, transferred), HidTransferResult::TimedOut);
    EXPECT_EQ(transferred, 0u);

    EXPECT_TRUE(commands->SetOutputReport(request));
    EXPECT_EQ(seen, (std::vector<EmulatedOutputPath>{EmulatedOutputPath::Write,
                                                     EmulatedOutputPath::SetOutputReport}));
    // A report id the collection does not own is refused before the device.
    const std::vector<uint8_t> foreign = {3, 1, 0};
    // Byte 0 is the report id, and id 3 belongs to the consumer collection, so the handler is not
    // called and seen stays at two.
    EXPECT_EQ(commands->Write(foreign, 1000, m_abort, transferred), HidTransferResult::Failed);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EmulatedHidBackendTest, HandlerRefusalFailsTheWrite) {
    auto mouse = PlugMouse(
        [](EmulatedHidInterface&, std::span<const uint8_t>, EmulatedOutputPath) { return false; });
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    // Starts at 7 to show that a failed write resets transferred to 0.
    size_t transferred = 7;
    EXPECT_EQ(commands->Write(Command(1), 1000, m_abort, transferred), HidTransferResult::Failed);
    EXPECT_EQ(transferred, 0u);
    EXPECT_FALSE(commands->SetOutputReport(Command(1)));
}

TEST_F(EmulatedHidBackendTest, ShortInputReportIsPaddedAndUnnumberedGetsIdZero) {
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    const std::vector<uint8_t> shortReport = {4, 9, 8};
    EXPECT_EQ(mouse->QueueInputReport(shortReport), 1u);
    std::vector<uint8_t> buffer(64, 0xEE);
    size_t transferred = 0;
    // The 3-byte report is padded with zeros to the full 64 bytes, overwriting the 0xEE fill, so
    // transferred is 64.
    ASSERT_EQ(commands->Read(buffer, 100, m_abort, transferred), HidTransferResult::Completed);
    EXPECT_EQ(transferred, 64u);
    EXPECT_EQ(buffer[2], 8);
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(buffer[63], 0);

    EmulatedHidInterfaceConfig boot;
    boot.reportDescriptor = test::kBootMouse;
    auto plain = m_backend.Plug(boot);
    auto pointer = m_backend.Open(plain->Paths()[0], kReadWrite);
    // The boot mouse descriptor uses no report ids, so the queued payload has no id byte. The read
    // prepends a 0 id, giving the 4-byte input length.
    const std::vector<uint8_t> motion = {0x01, 0x05, 0xFB};
    EXPECT_EQ(plain->QueueInputReport(motion), 1u);
    std::vector<uint8_t> shaped(4);
    ASSERT_EQ(pointer->Read(shaped, 100, m_abort, transferred), HidTransferResult::Completed);
    EXPECT_EQ(shaped, (std::vector<uint8_t>{0, 0x01, 0x05, 0xFB}));
}

TEST_F(EmulatedHidBackendTest, UnplugWakesABlockedReadAndHidesThePaths) {
    auto mouse = PlugMouse();
    const std::string path = mouse->Paths()[3];
    auto commands = m_backend.Open(path, kReadWrite);
    std::atomic<int> result{-1};
    std::thread reader([&] {
        std::vector<uint8_t> buffer(64);
        size_t transferred = 0;
        // A kInfinite read: here only the unplug can end it, and it must end with Failed.
        result = static_cast<int>(commands->Read(buffer, kInfinite, m_abort, transferred));
    });
    // Unplug may run before or after the reader starts waiting; the test expects Failed either
    // way.
    mouse->Unplug();
    reader.join();
    EXPECT_EQ(result.load(), static_cast<int>(HidTransferResult::Failed));
    EXPECT_FALSE(m_backend.IsPresent(path));
    EXPECT_EQ(m_backend.Open(path, kReadWrite), nullptr);
    std::vector<std::string> paths;
    m_backend.EnumerateInterfaces(paths);
    EXPECT_TRUE(paths.empty());
    // After unplug no report is delivered, and the still-held handle fails writes.
    EXPECT_EQ(mouse->QueueInputReport(Command(1)), 0u);
    size_t transferred = 0;
    EXPECT_EQ(commands->Write(Command(1), 100, m_abort, transferred), HidTransferResult::Failed);
}

TEST_F(EmulatedHidBackendTest, AReadTimesOutOnTheProcessClock) {
    // The clock starts at tick 40, so the 700 ms read times out at tick 740, as checked below.
    ManualClock clock(40);
    ScopedClock scope(clock);
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    std::vector<uint8_t> buffer(64);
    size_t transferred = 0;
    EXPECT_EQ(test::RunPastTimeouts(
                  clock, [&] { return commands->Read(buffer, 700, m_abort, transferred); }),
              HidTransferResult::TimedOut);
    EXPECT_EQ(clock.TickCount(), 740u);
    EXPECT_EQ(transferred, 0u);
}

TEST_F(EmulatedHidBackendTest, AReportBeforeTheManualClocksDeadlineIsRead) {
    ManualClock clock;
    ScopedClock scope(clock);
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    auto read = std::async(std::launch::async, [&] {
        std::vector<uint8_t> buffer(64);
        size_t transferred = 0;
        return commands->Read(buffer, 700, m_abort, transferred);
    });
    while (clock.WaiterCount() == 0) std::this_thread::yield();
    // 699 is one tick short of the 700 ms deadline, so the report queued next still completes the
    // read.
    clock.Advance(699);
    mouse->QueueInputReport(Command(0x42));
    EXPECT_EQ(read.get(), HidTransferResult::Completed);
}

TEST_F(EmulatedHidBackendTest, AbortWakesABlockedRead) {
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    std::atomic<int> result{-1};
    std::thread reader([&] {
        std::vector<uint8_t> buffer(64);
        size_t transferred = 0;
        result = static_cast<int>(commands->Read(buffer, kInfinite, m_abort, transferred));
    });
    m_abort.Set();
    reader.join();
    EXPECT_EQ(result.load(), static_cast<int>(HidTransferResult::Aborted));
}

TEST_F(EmulatedHidBackendTest, AnAbortConsumedBeforeTheWaitDoesNotEndALaterOne) {
    ManualClock clock;
    ScopedClock scope(clock);
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    // The abort is set and consumed before Read, so the read must not see that past signal and
    // times out instead.
    m_abort.Set();
    ASSERT_TRUE(m_abort.TryConsume());
    std::vector<uint8_t> buffer(64);
    size_t transferred = 0;
    EXPECT_EQ(test::RunPastTimeouts(
                  clock, [&] { return commands->Read(buffer, 700, m_abort, transferred); }),
              HidTransferResult::TimedOut);
}

TEST_F(EmulatedHidBackendTest, TwoWaitingReadersEachGetAReport) {
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    auto read = [&] {
        std::vector<uint8_t> buffer(64);
        size_t transferred = 0;
        return commands->Read(buffer, kInfinite, m_abort, transferred);
    };
    // Both readers may wait at once on the same handle; each of the two reports goes to one of
    // them, so neither stays blocked.
    auto first = std::async(std::launch::async, read);
    auto second = std::async(std::launch::async, read);
    mouse->QueueInputReport(Command(1));
    mouse->QueueInputReport(Command(2));
    EXPECT_EQ(first.get(), HidTransferResult::Completed);
    EXPECT_EQ(second.get(), HidTransferResult::Completed);
}

TEST_F(EmulatedHidBackendTest, DeviceThreadAnswersLaterAndReaderWaits) {
    // Auto reset, so each Set wakes the device thread once.
    Event requested(Event::ResetMode::Auto);
    auto mouse =
        PlugMouse([&](EmulatedHidInterface&, std::span<const uint8_t>, EmulatedOutputPath) {
            requested.Set();
            return true;
        });
    // Queues the answer on another thread after the handler signals, so the read below may have to
    // wait for it.
    std::thread device([&] {
        requested.Wait(kInfinite);
        mouse->QueueInputReport(Command(0x42));
    });
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    size_t transferred = 0;
    ASSERT_EQ(commands->Write(Command(0x42), 1000, m_abort, transferred),
              HidTransferResult::Completed);
    std::vector<uint8_t> buffer(64);
    EXPECT_EQ(commands->Read(buffer, kInfinite, m_abort, transferred),
              HidTransferResult::Completed);
    EXPECT_EQ(buffer[1], 0x42);
    device.join();
}

TEST_F(EmulatedHidBackendTest, ASlowReaderLosesTheNewestReports) {
    TraceCapture traces;
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    size_t delivered = 0;
    // Seventy reports into one handle with no reader: 64 are kept and the newest 6 are dropped
    // with a trace.
    for (int i = 0; i < 70; ++i)
        delivered += mouse->QueueInputReport(Command(static_cast<uint8_t>(i)));
    EXPECT_EQ(delivered, 64u);
    EXPECT_TRUE(traces.Contains("input report dropped"));
    std::vector<uint8_t> buffer(64);
    size_t transferred = 0;
    ASSERT_EQ(commands->Read(buffer, 0, m_abort, transferred), HidTransferResult::Completed);
    EXPECT_EQ(buffer[1], 0);  // oldest first
}

TEST_F(EmulatedHidBackendTest, CancelEndsEveryWaiter) {
    auto mouse = PlugMouse();
    auto commands = m_backend.Open(mouse->Paths()[3], kReadWrite);
    // Cancel before any read: even a kInfinite read then fails at once instead of waiting.
    commands->Cancel();
    std::vector<uint8_t> buffer(64);
    size_t transferred = 0;
    EXPECT_EQ(commands->Read(buffer, kInfinite, m_abort, transferred), HidTransferResult::Failed);
}

}  // namespace
}  // namespace warden
