/*
 * Tests the pure conversions from slider values to pointer settings, and the in-memory settings
 * backend that keeps what it is given.
 */
#include <gtest/gtest.h>

#include "platform/pointer/MemoryPointerSettings.h"
#include "platform/pointer/PointerFormulas.h"

namespace warden {
namespace {

TEST(PointerFormulas, SpeedIsTwiceTheSliderPlusTwoWithinOneToTwenty) {
    const struct {
        int slider;
        int speed;
    } cases[] = {{-5, 1}, {-1, 1}, {0, 2}, {4, 10}, {9, 20}, {10, 20}, {50, 20}};
    for (const auto& c : cases) EXPECT_EQ(pointer::SpeedFromSlider(c.slider), c.speed) << c.slider;
}

TEST(PointerFormulas, LibinputSpeedRunsFromMinusOneToOneAroundTen) {
    const struct {
        int speed;
        double accel;
    } cases[] = {{1, -0.9}, {10, 0.0}, {15, 0.5}, {20, 1.0}, {0, -0.9}, {99, 1.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(pointer::LibinputAccelSpeed(c.speed), c.accel) << c.speed;
    }
}

TEST(PointerFormulas, DoubleClickAndWheel) {
    // Slider 0 gives 1100 ms, 10 gives 100 ms, and 99 is held at 100.
    EXPECT_EQ(pointer::DoubleClickMs(0, 10), 1100);
    EXPECT_EQ(pointer::DoubleClickMs(10, 10), 100);
    EXPECT_EQ(pointer::DoubleClickMs(99, 10), 100);
    // When the first argument is true the result is a whole page; otherwise a negative line count
    // is raised to 1.
    EXPECT_EQ(pointer::WheelLines(true, 5), pointer::kOnePage);
    EXPECT_EQ(pointer::WheelLines(false, 2), 3);
    EXPECT_EQ(pointer::WheelLines(false, -4), 1);
}

TEST(MemoryPointerSettings, KeepsWhatItIsToldAndReportsSuccess) {
    MemoryPointerSettings settings;
    EXPECT_EQ(settings.State(), PointerState{});
    EXPECT_EQ(settings.SetPointerPrecision(true), 1);
    EXPECT_EQ(settings.SetPointerSpeed(42), 1);
    EXPECT_EQ(settings.SetWheelLines(-1), 1);
    EXPECT_EQ(settings.SetDoubleClickTime(500), 1);
    // Speed 42 is stored as 20, and wheel lines -1 are kept as -1.
    EXPECT_EQ(settings.State(), (PointerState{1, 20, -1, 500}));
}

}  // namespace
}  // namespace warden
