/*
 * Checks the synchronised-lighting tables and CSyncLighting's timing and colour steps.
 * EffectOfMode and ModeOfEffect map a device kind's mode to an effect and back. Tick(now) reports
 * whether a step ran, and the first call only starts counting. MsUntilStep gives how long to wait
 * for the next step. Step(t) returns a word packed as red, green << 8, blue << 16 and brightness
 * << 24.
 */
#include <gtest/gtest.h>

#include "devices/LightingTables.h"
#include "mainwnd/CSyncLighting.h"
#include "mainwnd/SyncLightingTables.h"

namespace warden {
namespace {

using namespace synclight;

// Runs passes one millisecond apart, as the thread does, until a step ran.
// Returns the number of counted ticks it took.
int PassesUntilStep(CSyncLighting& sync, uint32_t& now) {
    for (int pass = 1; pass < 1000; ++pass) {
        now += 2;  // a tick counts when the count moved by more than 1
        if (sync.Tick(now)) return pass;
    }
    // -1 means no step came within 999 passes.
    return -1;
}

TEST(SyncLightingModes, KeyboardFlashPutsTheOtherKindsInTheirFlashMode) {
    struct Case {
        int kind;
        int mode;
        std::optional<int> effect;
    };
    for (const Case& c : {Case{1, 17, kFlashing}, Case{1, 5, std::nullopt}, Case{2, 4, kFlashing},
                          Case{1, 24, kOff}, Case{3, 8, kOff}, Case{7, 1, kColourWheel}}) {
        EXPECT_EQ(EffectOfMode(c.kind, c.mode), c.effect) << c.kind << "/" << c.mode;
    }
    EXPECT_EQ(ModeOfEffect(2, kFlashing), 4);
    EXPECT_EQ(ModeOfEffect(1, kBreathing), 2);
}

TEST(SyncLighting, SpeedSetsTheTicksBetweenSteps) {
    // A higher speed means fewer ticks between steps: 28 at speed 0, 18 at 2 and 7 at 4; measuring
    // twice shows the count repeats.
    for (const auto& [speed, ticks] : {std::pair{4, 7}, std::pair{0, 28}, std::pair{2, 18}}) {
        CSyncLighting sync;
        sync.SetEffect({.effect = kSteady, .brightness = 4, .speed = speed});
        uint32_t now = 100;
        sync.Tick(now);  // the first pass only starts counting
        EXPECT_EQ(PassesUntilStep(sync, now), ticks) << speed;
        EXPECT_EQ(PassesUntilStep(sync, now), ticks) << speed;
    }
}

TEST(SyncLighting, TheThreadSleepsUntilTheNextStepInsteadOfPolling) {
    for (const int speed : {0, 4}) {
        CSyncLighting sync;
        sync.SetEffect({.effect = kColourWheel, .brightness = 4, .speed = speed});
        uint32_t now = 5000;
        sync.Tick(now);
        // The expected wait is twice the period in kStepPeriods, which matches the two
        // milliseconds each counted tick takes in PassesUntilStep.
        const uint32_t period = 2u * lighting::kStepPeriods[static_cast<size_t>(speed)];
        for (int step = 0; step < 3; ++step) {
            const uint32_t wait = sync.MsUntilStep(now);
            EXPECT_EQ(wait, period) << speed;
            EXPECT_FALSE(sync.Tick(now + wait - 1)) << "one millisecond early";
            now += wait;
            EXPECT_TRUE(sync.Tick(now)) << "one pass when due runs the step";
        }
    }
}

TEST(SyncLighting, SteadyColourAtTheBrightnessLevel) {
    CSyncLighting sync;
    sync.SetEffect({.effect = kSteady, .brightness = 1, .red = 10, .green = 20, .blue = 30});
    // Brightness level 1 puts 80 into the top byte above the blue, green and red bytes.
    EXPECT_EQ(sync.Step(0), 10u | 20u << 8 | 30u << 16 | uint32_t{80} << 24);
}

TEST(SyncLighting, FlashColourWrapsBeforeLeavingTheWheel) {
    CSyncLighting sync;
    sync.SetEffect({.effect = kFlashing, .brightness = 4, .speed = 4, .sevenColour = true});
    sync.SetFlashColourIndex(182);
    const uint32_t word = sync.Step(7 * 200);  // the flash changes: on, index 196 -> 0
    EXPECT_EQ(sync.FlashColourIndex(), 0);
    // At brightness 4 the top byte is 255, and the colour is the wheel's first entry.
    const lighting::Rgb first = lighting::kColourWheel[0];
    EXPECT_EQ(word, first.red | uint32_t{first.green} << 8 | uint32_t{first.blue} << 16 |
                        uint32_t{255} << 24);
    EXPECT_EQ(sync.Step(7 * 200 + 1), word);  // too soon for the next change
    EXPECT_EQ(sync.Step(2 * 7 * 200), 0u);    // off
}

TEST(SyncLighting, WheelAndBreathingStayInsideTheirTables) {
    CSyncLighting sync;
    sync.SetEffect({.effect = kColourWheel, .brightness = 9, .speed = -3});
    for (int i = 0; i < 400; ++i) sync.Step(0);
    EXPECT_LT(sync.WheelIndex(), kWheelSize);
    // Out-of-range settings are clamped: brightness 9 becomes 4 and speed -3 becomes 0.
    EXPECT_EQ(sync.Effect().brightness, 4);
    EXPECT_EQ(sync.Effect().speed, 0);
    sync.SetEffect({.effect = kBreathing, .direction = false, .sevenColour = true});
    for (int i = 0; i < 300; ++i) sync.Step(0);
    EXPECT_GE(sync.BreathingLevel(), 0);
    EXPECT_LE(sync.BreathingLevel(), 127);
}

}  // namespace
}  // namespace warden
