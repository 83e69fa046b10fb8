// The per-zone pass and the custom effect player, on the manual clock.

#include <gtest/gtest.h>

#include "devices/LightingEngine.h"
#include "platform/Clock.h"

namespace warden {
namespace {

class LightingPasses : public ::testing::Test {
protected:
    // Four zones at brightness 4 and speed 4, on a manual clock that starts at 5000.
    LightingPasses() {
        m_engine.SetZoneCount(4);
        m_engine.SetSettings({.light = 4, .speed = 4});
    }
    ManualClock m_clock{5000};
    ScopedClock m_scoped{m_clock};
    LightingEngine m_engine;
};

TEST_F(LightingPasses, ZoneBreathingWrapsItsColourIndexRoundTheWheel) {
    std::vector<LightZoneRecord> zones(4);
    // Zone 1 breathes in multiColor. After 193 passes its colour index has wrapped past the end of
    // the wheel to 1. Zone 0's record is not marked present, so it keeps its zeroed colour.
    zones[1] = {.mode = 0, .brightness = 4, .speed = 124, .multiColor = 1, .present = 1};
    // Phase grows by 128 per pass: every pass finishes a breath.
    for (int pass = 0; pass < 193; ++pass) m_engine.RunZonePass(zones);
    const lighting::Rgb wheel1 = lighting::kColourWheel[1];
    EXPECT_EQ(m_engine.Zone(1).green, wheel1.green) << "index 193 came round to 1, not held at 191";
    EXPECT_EQ(m_engine.Zone(0).Packed(), 0u) << "a zone without a record keeps its colour";
}

TEST_F(LightingPasses, ZoneModesStaticFlashCycleOff) {
    // Zone 3 starts with a colour so the test can show that mode 4 clears it.
    m_engine.SetZoneColour(3, 0x11223344u);
    std::vector<LightZoneRecord> zones(4);
    zones[0] = {.mode = 1, .brightness = 0, .red = 7, .present = 1};
    zones[1] = {.mode = 2, .brightness = 4, .speed = 4, .red = 9, .present = 1};
    zones[2] = {.mode = 3, .brightness = 4, .speed = 4, .present = 1};
    zones[3] = {.mode = 4, .present = 1};
    m_engine.RunZonePass(zones);
    EXPECT_EQ(m_engine.Zone(0).red, 7);
    // Static mode at brightness 0 gives level 30.
    EXPECT_EQ(m_engine.Zone(0).level, 30);
    EXPECT_EQ(m_engine.Zone(1).level, 255) << "first toggle turns the flash on";
    EXPECT_EQ(m_engine.Zone(3).Packed(), 0u);
    m_clock.Advance(7 * 200 - 1);
    m_engine.RunZonePass(zones);
    EXPECT_EQ(m_engine.Zone(1).level, 255);
    m_clock.Advance(1);
    m_engine.RunZonePass(zones);
    EXPECT_EQ(m_engine.Zone(1).level, 0) << "off after 7 x 200 ms";
    for (int i = 0; i < 4; ++i) m_engine.RunZonePass(zones);
    // Seven passes at speed 4 move the cycle one wheel entry on.
    EXPECT_EQ(m_engine.Zone(2).green, lighting::kColourWheel[1].green);
}

TEST_F(LightingPasses, CustomPlayerWithoutStepsKeepsEveryZoneDark) {
    m_engine.SetZoneColour(2, 0xFFFFFFFFu);
    // An empty step list leaves every zone at 0, including zone 2's earlier white.
    m_engine.RunCustomPass({});
    for (size_t zone = 0; zone < 4; ++zone) EXPECT_EQ(m_engine.Zone(zone).Packed(), 0u);
}

TEST_F(LightingPasses, CustomWaveGivesEachZoneTwelveCurvePlacesMore) {
    const std::vector<LightEffectStep> steps{
        {.mode = 4, .brightness = 4, .speed = 4, .direction = 0, .red = 100, .time = 60000}};
    for (int pass = 0; pass < 7; ++pass) m_engine.RunCustomPass(steps);
    // Seven passes at speed 4: phase 1, so d = 2 before the first zone.
    for (size_t zone = 0; zone < 4; ++zone) {
        // Zone 0 reads curve entry 2 + 12 = 14 and zone 3 reads 2 + 48 = 50.
        const unsigned d = (2 + 12 * (zone + 1)) % 96;
        EXPECT_EQ(m_engine.Zone(zone).level, 255 * lighting::kWaveCurve[d] / 256) << zone;
        EXPECT_EQ(m_engine.Zone(zone).red, 100);
    }
}

TEST_F(LightingPasses, CustomHoldStepKeepsThePreviousColoursForItsTime) {
    const std::vector<LightEffectStep> steps{
        {.mode = 1, .brightness = 4, .speed = 4, .green = 80, .time = 10},
        {.mode = 3, .time = 1000}};
    // Step 0 is static green 80 for 10 ms. After 11 ms the player is on step 1, a mode 3 step
    // lasting 1000 ms. Through 500 ms of passes the green stays on the zones, and 600 ms more goes
    // past the step's time, which returns the player to step 0.
    for (int pass = 0; pass < 7; ++pass) m_engine.RunCustomPass(steps);
    ASSERT_EQ(m_engine.Zone(0).green, 80);
    m_clock.Advance(11);
    m_engine.RunCustomPass(steps);
    ASSERT_EQ(m_engine.CustomStepIndex(), 1u);
    for (int pass = 0; pass < 50; ++pass) {
        m_clock.Advance(10);
        m_engine.RunCustomPass(steps);
        ASSERT_EQ(m_engine.Zone(3).green, 80);
    }
    m_clock.Advance(600);
    m_engine.RunCustomPass(steps);
    EXPECT_EQ(m_engine.CustomStepIndex(), 0u) << "back to the first step after its time";
}

TEST_F(LightingPasses, CustomPlayerRestartsAtTheFirstStepWhenTheListShrinks) {
    const std::vector<LightEffectStep> two{{.mode = 1, .time = 0}, {.mode = 1, .time = 0}};
    // With two zero-time steps, the pass 1 ms later is on step 1. Switching to a one-step list
    // makes index 1 out of range, so the player restarts at 0.
    m_engine.RunCustomPass(two);
    m_clock.Advance(1);
    m_engine.RunCustomPass(two);
    ASSERT_EQ(m_engine.CustomStepIndex(), 1u) << "step 0 ran out after 1 ms";
    const std::vector<LightEffectStep> one{{.mode = 1, .red = 5, .time = 100}};
    m_engine.RunCustomPass(one);
    EXPECT_EQ(m_engine.CustomStepIndex(), 0u);
}

TEST(LightingEngineRandom, HasItsOwnSourceUntilOneIsInstalled) {
    LightingEngine engine;
    // Two draws from the built-in source differ. An installed source is used as given, and
    // installing an empty function restores the built-in source.
    const uint32_t first = engine.Random();
    EXPECT_NE(first, engine.Random());
    engine.SetRandomSource([] { return 7u; });
    EXPECT_EQ(engine.Random(), 7u);
    engine.SetRandomSource({});
    EXPECT_NE(engine.Random(), 7u) << "an empty source restores the built-in one";
}

}  // namespace
}  // namespace warden
