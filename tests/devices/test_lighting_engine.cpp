/*
 * Steps LightingEngine's built-in passes one call at a time and checks the phase, colour index and
 * zone colours each call leaves behind. It also checks per-key fading, the ripple buffer, zone
 * bounds and concurrent settings reads. TestEngine sizes the zone frame before publishing
 * settings. Only the flash test puts a manual clock in scope, because that pass depends on elapsed
 * time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "devices/LightingEngine.h"
#include "platform/Clock.h"

namespace warden {
namespace {

// An engine with `zones` zones and `settings` published.
struct TestEngine : LightingEngine {
    // Sizes the zones before publishing settings. Three zones is the default.
    explicit TestEngine(LightInfoRecord settings, size_t zones = 3) {
        SetZoneCount(zones);
        SetSettings(settings);
    }
};

// Forward breathing counts phase 1 to 127 and wraps to 0 on the 128th step. Each wrap moves the
// colour index on by 16, and 192 is followed by 0. After 14 breaths the index is 16, and phase 0
// gives level 0.
TEST(LightingEngine, BreathingCountsUpAndStepsTheWheelOncePerBreath) {
    TestEngine engine({.light = 4, .fx = 1, .multiColor = 1});
    std::vector<uint8_t> colourIndices;
    for (int breath = 0; breath < 14; ++breath) {
        for (int phase = 1; phase <= 127; ++phase) {
            engine.StepBreathing();
            ASSERT_EQ(engine.Phase(), phase);
        }
        engine.StepBreathing();
        ASSERT_EQ(engine.Phase(), 0);
        colourIndices.push_back(engine.ColourIndex());
    }
    const std::vector<uint8_t> expected{16,  32,  48,  64,  80,  96, 112,
                                        128, 144, 160, 176, 192, 0,  16};
    EXPECT_EQ(colourIndices, expected);
    const lighting::Rgb wheel = lighting::kColourWheel[16];
    const ZoneColour zone = engine.Zone(2);
    EXPECT_EQ(zone.red, wheel.red);
    EXPECT_EQ(zone.green, wheel.green);
    EXPECT_EQ(zone.blue, wheel.blue);
    EXPECT_EQ(zone.level, 0) << "phase 0 of the curve is dark";
}

TEST(LightingEngine, BreathingDownwardsRestartsAtTheTop) {
    TestEngine engine({.light = 2, .fx = 0, .red = 10, .green = 20, .blue = 30});
    // With fx 0 the phase counts down: the first step goes to 127, then 126 down to 0, then back
    // to 127. At brightness 2, phase 64 gives 255*135/256 = 134.
    engine.StepBreathing();
    EXPECT_EQ(engine.Phase(), 127);
    for (int phase = 126; phase >= 0; --phase) {
        engine.StepBreathing();
        ASSERT_EQ(engine.Phase(), phase);
    }
    engine.StepBreathing();
    EXPECT_EQ(engine.Phase(), 127);
    const ZoneColour zone = engine.Zone(0);
    EXPECT_EQ(zone.red, 10);
    EXPECT_EQ(zone.blue, 30);
    for (int i = 0; i < 63; ++i) engine.StepBreathing();
    ASSERT_EQ(engine.Phase(), 64);
    EXPECT_EQ(engine.Zone(0).level, 255 * 135 / 256) << "the top of the curve at brightness 2";
}

TEST(LightingEngine, BreathingFourCyclesTheFixedColours) {
    TestEngine engine({.light = 4, .fx = 1});
    std::vector<uint8_t> indices;
    // The colour index changes once per 128 steps and cycles 1, 2, 3, 0 through kFixedColours.
    for (int i = 0; i < 5 * 128; ++i) {
        engine.StepBreathingFour();
        if (engine.Phase() == 0) indices.push_back(engine.ColourIndex());
    }
    EXPECT_EQ(indices, (std::vector<uint8_t>{1, 2, 3, 0, 1}));
    EXPECT_EQ(engine.Zone(0).red, lighting::kFixedColours[1].red);
}

TEST(LightingEngine, SpectrumRunsThroughTheWheel) {
    TestEngine engine({.light = 0, .fx = 1});
    // The phase walks 1 to 191 and wraps to 0 on the 192nd step. At brightness 0 the zone then
    // reads level 30.
    for (int entry = 1; entry <= 191; ++entry) {
        engine.StepSpectrum();
        ASSERT_EQ(engine.Phase(), entry);
    }
    engine.StepSpectrum();
    EXPECT_EQ(engine.Phase(), 0);
    EXPECT_EQ(engine.Zone(1).red, 255);
    EXPECT_EQ(engine.Zone(1).green, 1);
    EXPECT_EQ(engine.Zone(1).level, 30);
}

TEST(LightingEngine, StaticUsesTheBrightnessTable) {
    for (uint8_t light : {0, 1, 2, 3, 4, 9}) {
        TestEngine engine({.light = light, .red = 1, .green = 2, .blue = 3});
        engine.StepStatic();
        // Brightness 0 to 4 reads kBrightnessLevels, and anything above 4, such as 9, gives 255.
        const uint8_t expected = light > 4 ? 255 : lighting::kBrightnessLevels[light];
        EXPECT_EQ(engine.Zone(0).level, expected) << int(light);
        EXPECT_NE(engine.Zone(0).level, 0);
    }
}

TEST(LightingEngine, FlashTogglesAfterTwoHundredMillisecondsPerStepTick) {
    struct Case {
        uint8_t speed;
        uint32_t periodMs;
    };
    // Periods are 200 ms times 7 at speed 4 and 200 ms times 28 at speed 0. The first step turns
    // the flash on. It stays on one ms short of a further period and goes off, with packed colour
    // 0, once the full period has passed.
    for (const Case c : {Case{4, 1400}, Case{0, 5600}}) {
        ManualClock clock(0);
        ScopedClock scope(clock);
        TestEngine engine({.light = 4, .speed = c.speed, .red = 255});
        clock.Set(c.periodMs);
        engine.StepFlash();
        EXPECT_TRUE(engine.BlinkOn());
        EXPECT_EQ(engine.Zone(0).red, 255);
        clock.Advance(c.periodMs - 1);
        engine.StepFlash();
        EXPECT_TRUE(engine.BlinkOn()) << "speed " << int(c.speed);
        clock.Advance(1);
        engine.StepFlash();
        EXPECT_FALSE(engine.BlinkOn()) << "speed " << int(c.speed);
        EXPECT_EQ(engine.Zone(0).Packed(), 0u);
    }
}

TEST(LightingEngine, FadeKeyFollowsBothDecaySequences) {
    struct Case {
        bool mode;
        std::vector<int> sequence;
    };
    // From 255, both modes lose 40 per step down to 95, then 30 twice, then 10 and 8 and 8,
    // reaching 9. From there mode true drops by 1 each step and mode false by 4 to 1 and then to
    // 0. Both stay at 0 afterwards.
    const Case cases[] = {
        {true, {215, 175, 135, 95, 65, 35, 25, 17, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}},
        {false, {215, 175, 135, 95, 65, 35, 25, 17, 9, 5, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        LightingEngine engine;
        engine.KeyIntensities()[7] = 255;
        std::vector<int> seen;
        for (size_t i = 0; i < c.sequence.size(); ++i) {
            engine.FadeKey(7, c.mode);
            seen.push_back(engine.KeyIntensities()[7]);
        }
        EXPECT_EQ(seen, c.sequence) << "mode " << c.mode;
    }
    LightingEngine engine;
    engine.FadeKey(500, true);  // out of range: ignored
}

TEST(LightingEngine, RippleRotatesBothWaysAndLightsPressedKeys) {
    LightingEngine engine;
    auto& ripple = engine.Ripple();
    ripple[0] = 1;
    ripple[22] = 9;
    // true moves every entry up one place and the last entry, 22, round to 0. false reverses that
    // move.
    engine.ShiftRipple(true);
    EXPECT_EQ(ripple[1], 1);
    EXPECT_EQ(ripple[0], 9);
    engine.ShiftRipple(false);
    EXPECT_EQ(ripple[0], 1);
    EXPECT_EQ(ripple[22], 9);

    // Key 0, whose ripple entry is non-zero, gets 255 and key 1 stays 0. ClearReactive zeroes both
    // the intensities and the ripple buffer.
    engine.LightPressedKeys();
    EXPECT_EQ(engine.KeyIntensities()[0], 255);
    EXPECT_EQ(engine.KeyIntensities()[1], 0);
    engine.ClearReactive();
    EXPECT_EQ(engine.KeyIntensities()[0], 0);
    EXPECT_EQ(ripple[22], 0);
}

// Writes past the zone count are dropped and reads past it give 0.
TEST(LightingEngine, ZoneAccessIgnoresIndicesOutsideTheFrame) {
    LightingEngine engine;
    engine.SetZoneCount(2);
    engine.SetZoneColour(1, 0x11223344);
    engine.SetZoneColour(2, 0xFFFFFFFF);
    EXPECT_EQ(engine.GetZoneColour(1), 0x11223344u);
    EXPECT_EQ(engine.GetZoneColour(2), 0u);
    engine.SetZoneCount(2);
    EXPECT_EQ(engine.GetZoneColour(1), 0u) << "resizing zeroes the frame";
}

TEST(LightingEngine, ReadersNeverSeeAMixOfTwoPublications) {
    // a and b differ in every field, so any mix of the two differs from both and is counted as
    // torn.
    const LightInfoRecord a{1, 1, 1, 1, 1, 1, 1, 1, 1};
    const LightInfoRecord b{2, 2, 2, 0, 0, 2, 2, 2, 2};
    LightingEngine engine;
    engine.SetSettings(a);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200000; ++i) engine.SetSettings(i % 2 != 0 ? a : b);
        done.store(true);
    });
    size_t torn = 0;
    while (!done.load()) {
        const LightInfoRecord seen = engine.Settings();
        if (seen != a && seen != b) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0u);
}

}  // namespace
}  // namespace warden
