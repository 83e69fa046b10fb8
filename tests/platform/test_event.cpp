/*
 * Tests for Event, a manual- or auto-reset signal with timed waits, and for WaitAny over several
 * events. Wait time-outs are measured on the current clock, so under a ManualClock a wait ends
 * only when the test moves the clock, which test::RunPastTimeouts and WaiterCount make observable.
 * Other threads set events while the test waits to check wake-ups.
 */
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <thread>

#include "platform/Event.h"
#include "support/ClockDriver.h"

namespace warden {
namespace {

TEST(Event, ManualResetStaysSignalledUntilReset) {
    Event event(Event::ResetMode::Manual);
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, AutoResetReleasesOneWaitOnly) {
    // The second argument makes the event start out signalled.
    Event event(Event::ResetMode::Auto, true);
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, WaitTimesOutWhenNothingFires) {
    Event event;
    EXPECT_FALSE(event.Wait(5));
}

TEST(Event, SetFromAnotherThreadWakesAnInfiniteWait) {
    Event event;
    std::thread setter([&] { event.Set(); });
    EXPECT_TRUE(event.Wait(kInfinite));
    setter.join();
}

TEST(Event, WaitAnyReturnsTheIndexOfTheEventThatFired) {
    Event first, second, third(Event::ResetMode::Auto);
    std::array<Event*, 3> events{&first, &second, &third};
    // With nothing set, a zero time-out returns kWaitTimeout at once.
    EXPECT_EQ(Event::WaitAny(events, 0), kWaitTimeout);

    std::thread setter([&] { third.Set(); });
    EXPECT_EQ(Event::WaitAny(events, kInfinite), 2);
    setter.join();
    EXPECT_FALSE(third.IsSet()) << "an auto-reset event is consumed by the wait that it ended";

    second.Set();
    first.Set();
    EXPECT_EQ(Event::WaitAny(events, 0), 0) << "the lowest index wins when several are set";
}

TEST(Event, WaitAnyTimesOutWhenTheManualClockReachesItsDeadline) {
    ManualClock clock(7);
    ScopedClock scope(clock);
    Event first, second;
    std::array<Event*, 2> events{&first, &second};
    // RunPastTimeouts moves the clock past each deadline while the wait runs; starting at 7, a
    // 3000 ms time-out leaves the clock at 3007.
    EXPECT_EQ(test::RunPastTimeouts(clock, [&] { return Event::WaitAny(events, 3000); }),
              kWaitTimeout);
    EXPECT_EQ(clock.TickCount(), 3007u);
}

TEST(Event, AWaitOnTheManualClockLastsUntilItsWholeTimeOutPassed) {
    ManualClock clock;
    ScopedClock scope(clock);
    Event event;
    auto waited = std::async(std::launch::async, [&] { return event.Wait(100); });
    while (clock.WaiterCount() == 0) std::this_thread::yield();
    clock.Advance(99);
    // Had 99 ms ended the wait, it would report a time-out, not the event.
    event.Set();
    EXPECT_TRUE(waited.get());
}

TEST(Event, ManyWaitersAreAllReleasedByAManualEvent) {
    Event event;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    // Four threads block on the same event; one Set must wake every one of them.
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            if (event.Wait(kInfinite)) released.fetch_add(1);
        });
    }
    event.Set();
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(released.load(), 4);
}

}  // namespace
}  // namespace warden
