// The order of one device's writes: long writes one at a time in queue
// order, a transaction of another thread after everything queued before it,
// a newer profile write in place of the queued ones it covers, and a stop
// that drops what waits and reports it.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/DeviceIoWorker.h"
#include "platform/Event.h"

namespace warden {
namespace {

class DeviceIoWorkerTest : public ::testing::Test {
protected:
    // A job that records `name` when it runs (after the gate opened).
    DeviceIoWorker::Job Job(std::string name, int result = kLongWriteDone) {
        return [this, name, result] {
            m_gate.Wait(kInfinite);
            Record(name);
            return result;
        };
    }
    void Record(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_ran.push_back(name);
    }
    std::vector<std::string> Ran() {
        std::lock_guard lock(m_mutex);
        return m_ran;
    }
    std::vector<LongWriteEvent> Events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Waits, bounded, until the worker is idle (the bound only keeps a
    // broken build from hanging).
    void WaitIdle() {
        for (int i = 0; i < 10000 && m_worker.IsBusy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    Event m_gate{Event::ResetMode::Manual, false};
    std::mutex m_mutex;
    std::vector<std::string> m_ran;
    std::vector<LongWriteEvent> m_events;
    DeviceIoWorker m_worker{[this](const LongWriteEvent& event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }};
};

TEST_F(DeviceIoWorkerTest, JobsRunInOrderAndATransactionElsewhereWaitsForThemAll) {
    m_worker.Post(LongWrite::Profile, kWriteSettings, false, Job("profile"));
    m_worker.Post(LongWrite::ShootImage, 0, true, Job("shoot"));
    EXPECT_TRUE(m_worker.IsBusy());
    std::thread shortWrite([this] {
        DeviceIoWorker::Turn turn(m_worker);
        Record("short write");
    });
    m_gate.Set();
    shortWrite.join();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"profile", "shoot", "short write"}));
    WaitIdle();
    const std::vector<LongWriteEvent> events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].phase, LongWritePhase::Started);
    EXPECT_EQ(events[1].phase, LongWritePhase::Finished);
    EXPECT_EQ(events[3].kind, LongWrite::ShootImage);
    EXPECT_TRUE(events[3].tellUser);
}

TEST_F(DeviceIoWorkerTest, EachJobsEventsCarryTheTicketItsPostGave) {
    const uint16_t first = m_worker.Post(LongWrite::Profile, kWriteSettings, false, Job("a"));
    const uint16_t second = m_worker.Post(LongWrite::ShootImage, 0, true, Job("b"));
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    m_gate.Set();
    WaitIdle();
    const std::vector<LongWriteEvent> events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].ticket, first);
    EXPECT_EQ(events[3].ticket, second);
}

TEST_F(DeviceIoWorkerTest, ANewerProfileWriteReplacesTheQueuedOnesItCovers) {
    m_worker.Post(LongWrite::ShootImage, 0, true, Job("running"));
    m_worker.Post(LongWrite::Profile, kWriteSettings | kWriteKeys, true, Job("older whole"));
    m_worker.Post(LongWrite::Profile, kWriteSettings, false, Job("settings"));
    m_worker.Post(LongWrite::Profile, kWriteSettings | kWriteKeys | kWriteMacros, true,
                  Job("newer whole"));
    m_worker.Post(LongWrite::Profile, kWriteSettings, false, Job("settings after"));
    m_gate.Set();
    WaitIdle();
    // The last one covers nothing of "newer whole", which keeps its place.
    EXPECT_EQ(Ran(), (std::vector<std::string>{"running", "newer whole", "settings after"}));
}

TEST_F(DeviceIoWorkerTest, StopDropsWhatWaitsAndReportsItFailed) {
    m_worker.Post(LongWrite::Profile, kWriteMacros, true, Job("running", kLongWriteFailed));
    m_worker.Post(LongWrite::ShootImage, 0, true, Job("queued"));
    for (int i = 0; i < 10000 && Events().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The running job ends as its channel closes; here, as its gate opens,
    // once Stop has taken the queue (it reports the drop before it waits).
    std::thread closer([this] {
        for (int i = 0; i < 10000 && Events().size() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_gate.Set();
    });
    EXPECT_NE(m_worker.Stop(1000), StopOutcome::TimedOut);
    closer.join();
    EXPECT_FALSE(m_worker.IsBusy());
    EXPECT_EQ(Ran(), std::vector<std::string>{"running"});
    std::vector<LongWritePhase> phases;
    for (const LongWriteEvent& event : Events()) {
        phases.push_back(event.phase);
        if (event.phase != LongWritePhase::Started) {
            EXPECT_EQ(event.result, kLongWriteFailed);
        }
    }
    EXPECT_EQ(phases.size(), 3u);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), LongWritePhase::Dropped), 1);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), LongWritePhase::Finished), 1);
}

TEST(LongWriteEvent, TravelsInOneMessageParameter) {
    for (const int result : {kLongWriteDone, kLongWriteFailed, 17, -103}) {
        const LongWriteEvent event{
            LongWrite::ShootImage, LongWritePhase::Dropped, kWriteKeys | kWriteMacros, true, result,
            kMaxLongWriteTicket};
        const LongWriteEvent back = UnpackLongWrite(PackLongWrite(event));
        EXPECT_EQ(back.kind, event.kind);
        EXPECT_EQ(back.phase, event.phase);
        EXPECT_EQ(back.parts, event.parts);
        EXPECT_EQ(back.tellUser, event.tellUser);
        EXPECT_EQ(back.result, result);
        EXPECT_EQ(back.ticket, kMaxLongWriteTicket);
    }
}

}  // namespace
}  // namespace warden
