/*
 * Tests WorkerThread: Start runs a body on its own thread with a stop event, Stop sets that event
 * and joins the thread, and each outcome is traced. A second Start stops the first thread before
 * the new one begins, with a fresh, clear stop event. A body that overruns the Stop bound is still
 * joined. SleepUnlessStopped sleeps on the process clock unless its event is set.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/Trace.h"
#include "platform/WorkerThread.h"
#include "support/ClockDriver.h"

namespace warden {
namespace {

// The body every worker of the program follows: 1 ms waits on the stop event.
void PollUntilStopped(WorkerContext context) {
    // The owner pointer passed to Start comes back as context.owner; here it is the pass counter.
    auto* passes = static_cast<std::atomic<int>*>(context.owner);
    while (!context.stop->Wait(1)) passes->fetch_add(1);
}

TEST(WorkerThread, StopEndsAPollingThreadAndTracesTheOutcome) {
    TraceCapture trace;
    std::atomic<int> passes{0};
    WorkerThread worker;
    worker.Start(&passes, PollUntilStopped);
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_EQ(worker.Stop(), StopOutcome::Ended);
    EXPECT_FALSE(worker.IsRunning());
    // Exactly one trace line for a thread that ended within its bound.
    EXPECT_EQ(trace.Count("线程退出：：对象处于激发状态\n"), 1u);
}

// The second body records what it saw at its start, so the checks can run after Stop.
TEST(WorkerThread, StartStopsTheRunningThreadFirstAndGivesAFreshStopEvent) {
    TraceCapture trace;
    std::atomic<bool> firstEnded{false};
    std::atomic<bool> firstEndedBeforeSecondBegan{false};
    std::atomic<bool> secondStopWasClear{false};
    Event secondBegan;
    WorkerThread worker;
    // The first body can only end through its stop event.
    worker.Start(nullptr, [&](WorkerContext context) {
        context.stop->Wait(kInfinite);
        firstEnded = true;
    });
    Event* firstStop = worker.StopEvent();
    ASSERT_NE(firstStop, nullptr);
    EXPECT_FALSE(firstStop->IsSet());
    // This Start must stop and join the first thread before the second body runs.
    worker.Start(nullptr, [&](WorkerContext context) {
        firstEndedBeforeSecondBegan = firstEnded.load();
        secondStopWasClear = !context.stop->IsSet();
        secondBegan.Set();
        context.stop->Wait(kInfinite);
    });
    EXPECT_TRUE(firstEnded.load()) << "the first thread's stop event was set and it ended";
    // Stopping the first thread traced one ended line.
    EXPECT_EQ(trace.Count("线程退出：：对象处于激发状态\n"), 1u);
    ASSERT_NE(worker.StopEvent(), nullptr);
    // Waiting until the second body has begun keeps Stop from racing its checks.
    secondBegan.Wait(kInfinite);
    EXPECT_EQ(worker.Stop(), StopOutcome::Ended);
    EXPECT_TRUE(firstEndedBeforeSecondBegan.load());
    EXPECT_TRUE(secondStopWasClear.load()) << "the new thread starts with a clear stop event";
}

// The body only ends when `release` is set, which happens after Stop's 10 ms bound has passed and
// the timeout was traced.
TEST(WorkerThread, AnOverrunIsTracedAndStillJoined) {
    TraceCapture trace;
    Event release;
    WorkerThread worker;
    // A body that ignores its stop event until released: the bound passes.
    worker.Start(&release, [](WorkerContext context) {
        static_cast<Event*>(context.owner)->Wait(kInfinite);
    });
    std::thread releaser([&] {
        while (!trace.Contains("超时")) std::this_thread::yield();
        release.Set();
    });
    EXPECT_EQ(worker.Stop(10), StopOutcome::TimedOut);
    releaser.join();
    EXPECT_EQ(trace.Count("线程退出：：对象处于非激发状态，超时\n"), 1u);
    // Even after a timeout, Stop joined the thread, so nothing is left running.
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, StoppingAnIdleWorkerDoesNothing) {
    TraceCapture trace;
    WorkerThread worker;
    // Stop on a worker that never started returns NotRunning and traces nothing.
    EXPECT_EQ(worker.Stop(), StopOutcome::NotRunning);
    EXPECT_TRUE(trace.Entries().empty());
}

TEST(WorkerThread, SleepUnlessStoppedSleepsOnTheProcessClock) {
    ManualClock clock;
    ScopedClock scope(clock);
    Event stop;
    // RunPastTimeouts advances the manual clock past each wait, and the sleep returns false
    // because the event was never set.
    EXPECT_FALSE(test::RunPastTimeouts(clock, [&] { return SleepUnlessStopped(stop, 250); }));
    // Exactly the 250 ms asked for passed on the clock.
    EXPECT_EQ(clock.TickCount(), 250u);
}

TEST(WorkerThread, SleepUnlessStoppedEndsAtOnceWhenStopped) {
    Event stop;
    stop.Set();
    // A set event ends even an infinite sleep at once, with true.
    EXPECT_TRUE(SleepUnlessStopped(stop, kInfinite));
    stop.Reset();
    // After Reset, a 1 ms sleep runs out on the clock and returns false.
    EXPECT_FALSE(SleepUnlessStopped(stop, 1));
}

}  // namespace
}  // namespace warden
