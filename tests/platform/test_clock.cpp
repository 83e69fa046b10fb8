/*
 * Tests for the replaceable process clock and for deadlines: a ManualClock installed with
 * ScopedClock becomes what GetTickCount and Sleep use, and each Deadline created under it that can
 * actually block registers as a waiter the clock can advance to. Tick counts are 32-bit and wrap,
 * and deadlines compute remaining time across the wrap.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Deadline.h"

namespace warden {
namespace {

TEST(Clock, ManualClockReplacesTheProcessClockForItsScope) {
    ManualClock manual(1000);
    {
        ScopedClock scope(manual);
        EXPECT_EQ(GetTickCount(), 1000u);
        Sleep(250);  // sleeping advances a manual clock instead of blocking
        EXPECT_EQ(GetTickCount(), 1250u);
        manual.Advance(5);
        EXPECT_EQ(GetTickCount(), 1255u);
    }
    // Once the scope has ended, the process clock is no longer the manual one.
    EXPECT_EQ(&CurrentClock() == &manual, false);
}

TEST(Clock, ManualClockWrapsLikeATickCount) {
    // 0xFFFFFFF0 + 0x20 is 0x1_0000_0010; kept to 32 bits it reads 0x10.
    ManualClock manual(0xFFFFFFF0u);
    manual.Advance(0x20);
    EXPECT_EQ(manual.TickCount(), 0x10u);
}

TEST(Clock, ADeadlineOnAManualClockPassesExactlyAtItsTimeOutAcrossTheWrap) {
    ManualClock manual(0xFFFFFF00u);
    ScopedClock scope(manual);
    // Starting at 0xFFFFFF00, the deadline falls 0x200 later, at 0x100 after the wrap; after 0x1FF
    // exactly one tick remains.
    const Deadline deadline(0x200, nullptr);
    EXPECT_EQ(manual.WaiterCount(), 1u);
    EXPECT_EQ(deadline.BlockMs(), kInfinite) << "a manual clock wakes its waiters itself";
    manual.Advance(0x1FF);
    EXPECT_EQ(deadline.Remaining(), 1u);
    EXPECT_FALSE(deadline.Passed());
    manual.Advance(1);
    EXPECT_TRUE(deadline.Passed());
}

TEST(Clock, DeadlinesThatCannotBlockAreNotWatched) {
    ManualClock manual;
    ScopedClock scope(manual);
    // kInfinite can never pass and 0 has passed already, so neither registers; with no waiters
    // AdvanceToNextDeadline returns false and time stays at 0.
    const Deadline never(kInfinite, nullptr);
    const Deadline now(0, nullptr);
    EXPECT_EQ(manual.WaiterCount(), 0u);
    EXPECT_EQ(never.Remaining(), kInfinite);
    EXPECT_TRUE(now.Passed());
    EXPECT_FALSE(manual.AdvanceToNextDeadline());
    EXPECT_EQ(manual.TickCount(), 0u);
}

TEST(Clock, AdvanceToNextDeadlineMovesToTheNearestOne) {
    ManualClock manual(100);
    ScopedClock scope(manual);
    const Deadline later(500, nullptr);
    const Deadline sooner(200, nullptr);
    ASSERT_TRUE(manual.AdvanceToNextDeadline());
    // 100 + 200 gives 300; the later deadline falls at 600, leaving 300.
    EXPECT_EQ(manual.TickCount(), 300u);
    EXPECT_TRUE(sooner.Passed());
    EXPECT_EQ(later.Remaining(), 300u);
}

// A clock that a driving test moves to the nearest deadline the moment a
// deadline is watched: the earliest a test's driver can see it.
class ClockMovingOnWatch : public ManualClock {
public:
    // Registering first lets AdvanceToNextDeadline see the deadline being watched.
    void Watch(Deadline& deadline) override {
        ManualClock::Watch(deadline);
        AdvanceToNextDeadline();
    }
};

TEST(Clock, ADeadlineSeenByTheClockAtOnceHasItsStartAlready) {
    ClockMovingOnWatch clock;
    ScopedClock scoped(clock);
    const Deadline deadline(1000, nullptr);
    // The clock jumps from 0 to 1000 while the deadline is being built; that it has passed shows
    // its start was taken before Watch, not at 1000.
    EXPECT_EQ(clock.TickCount(), 1000u) << "moved by the whole time-out, once";
    EXPECT_TRUE(deadline.Passed());
}

TEST(Clock, ADeadlineOnTheSystemClockBlocksForTheTimeLeft) {
    // On the system clock BlockMs is the time left, above 0 and at most the time-out.
    const Deadline deadline(60000, nullptr);
    EXPECT_FALSE(deadline.Passed());
    EXPECT_LE(deadline.BlockMs(), 60000u);
    EXPECT_GT(deadline.BlockMs(), 0u);
}

}  // namespace
}  // namespace warden
