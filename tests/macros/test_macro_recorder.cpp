/*
 * Checks MacroRecorder's timing and filtering with tick values passed in, so no clock is read.
 * Start fixes the delay mode and the starting tick. Gap returns the time since the previous event
 * and makes the given tick the last one. TakeKey and TakeButton turn hook messages into
 * MacroEvents and drop repeats, which Start forgets.
 */
#include <gtest/gtest.h>

#include "macros/MacroRecorder.h"
#include "platform/hook/HookMessages.h"

namespace warden {
namespace {

struct GapCase {
    uint32_t start;
    uint32_t now;
    uint32_t gap;
};

// The tick count wraps after 49.7 days like GetTickCount; a gap across the
// wrap is still the time between the two events.
TEST(MacroRecorder, RecordedGapIsWrapSafeAndAtMost65535) {
    // Worked wrap case: from 0xFFFFFF00 to 0x64, unsigned subtraction gives 0x100 + 0x64 = 0x164.
    // Gaps of 70000 ticks, or 0x20000 across the wrap, are clamped to 65535.
    const GapCase cases[] = {
        {1000, 1300, 300},
        {0xFFFFFF00u, 0x00000064u, 0x164},
        {5, 5 + 70000, 65535},
        {0xFFFF0000u, 0x00010000u, 65535},
    };
    for (const GapCase& c : cases) {
        MacroRecorder recorder;
        recorder.Start(DelayMode::Recorded, c.start);
        EXPECT_EQ(recorder.Gap(c.now), c.gap) << c.start << " -> " << c.now;
        EXPECT_EQ(recorder.Gap(c.now + 7), 7u) << "the event became the last one";
        // In Recorded mode NewRowDelay is 0; in Fixed mode it equals the fixed delay.
        EXPECT_EQ(recorder.NewRowDelay(), 0u);
    }
}

TEST(MacroRecorder, FixedAndNoDelay) {
    MacroRecorder recorder;
    // The fixed delay is clamped when set. In Fixed mode Gap ignores the tick and returns that
    // delay.
    recorder.SetFixedDelay(70000);
    EXPECT_EQ(recorder.FixedDelay(), 65535u);
    recorder.SetFixedDelay(80);
    recorder.Start(DelayMode::Fixed, 0);
    EXPECT_EQ(recorder.Gap(123456), 80u);
    EXPECT_EQ(recorder.NewRowDelay(), 80u);
    recorder.Start(DelayMode::None, 0);
    EXPECT_EQ(recorder.Gap(123456), 0u);
    EXPECT_EQ(recorder.NewRowDelay(), 0u);
}

TEST(MacroRecorder, EachHandlerFiltersItsOwnRepeats) {
    MacroRecorder recorder;
    recorder.Start(DelayMode::None, 0);
    // Repeats are remembered per handler and per scan code with its extended flag. The same key on
    // another handler, or keypad Enter after Enter, still counts. A scan code without a table row
    // yields nothing.
    EXPECT_TRUE(recorder.TakeKey(0, hook::kKeyDown, 0x1E, false));
    EXPECT_FALSE(recorder.TakeKey(0, hook::kKeyDown, 0x1E, false)) << "typematic repeat";
    EXPECT_TRUE(recorder.TakeKey(1, hook::kKeyDown, 0x1E, false)) << "another handler";
    EXPECT_TRUE(recorder.TakeKey(2, hook::kKeyDown, 0x1C, false));  // Enter
    EXPECT_TRUE(recorder.TakeKey(2, hook::kKeyDown, 0x1C, true)) << "keypad Enter differs";
    EXPECT_FALSE(recorder.TakeKey(0, hook::kKeyDown, 0x54, false)) << "not in the table";
    const auto release = recorder.TakeKey(0, hook::kKeyUp, 0x1E, false);
    ASSERT_TRUE(release);
    // The release carries the key's usage, not its scan code. Ctrl comes out as a modifier event
    // holding its bit rather than a key usage.
    EXPECT_EQ(*release, (MacroEvent{kEventKey, false, 0x04, 0}));
    const auto ctrl = recorder.TakeKey(0, hook::kSysKeyDown, 0x1D, true);
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(*ctrl, (MacroEvent{kEventModifier, true, 0x10, 0})) << "right Ctrl, a modifier";

    // Buttons: the same message twice is dropped; back and forward differ.
    EXPECT_TRUE(recorder.TakeButton(4, hook::kXDown, 1));
    // Extra value 1 and value 2 are taken as separate buttons; value 2 is then dropped as a
    // repeat.
    EXPECT_EQ(*recorder.TakeButton(4, hook::kXDown, 2),
              (MacroEvent{kEventMouseButton, true, 16, 0}));
    EXPECT_FALSE(recorder.TakeButton(4, hook::kXDown, 2));
    EXPECT_FALSE(recorder.TakeButton(4, hook::kXDown, 3)) << "no such X button";
    EXPECT_FALSE(recorder.TakeButton(4, 522, 0)) << "the wheel is no button";
    // A new recording forgets every memory.
    recorder.Start(DelayMode::None, 0);
    // This message was just dropped as a repeat and is taken again after the restart.
    EXPECT_TRUE(recorder.TakeButton(4, hook::kXDown, 2));
}

}  // namespace
}  // namespace warden
