/*
 * Drives the chase and wave step functions one step at a time against a lighting engine and checks
 * the ripple places, key intensities and zone levels that each step leaves. PadSteps seeds the
 * engine the way the device seeds it, with one ripple place set. Each test changes only the
 * settings fields it needs through Set, which copies the settings, edits the copy and stores it
 * back. A lit zone's level is 255 scaled by its intensity over 256, so intensity 215 gives level
 * 214.
 */
#include <gtest/gtest.h>

#include "devices/COrmandelHS6533Device.h"
#include "devices/ChaseSteps.h"
#include "devices/LightingTables.h"

namespace warden {
namespace {

constexpr WaveShapes kPadWave{{1, 1, 7}, {1, 1, 7}};
constexpr WaveShapes kHeadsetWave = COrmandelHS6533Device::kPreviewEffect0;

class PadSteps : public ::testing::Test {
protected:
    PadSteps() {
        m_engine.SetZoneCount(15);
        // fx and multiColor start at 0, and the light colour is red 10, green 20, blue 30, which
        // the later checks read back.
        Set([](LightInfoRecord& light) { light = {7, 4, 2, 0, 0, 10, 20, 30}; });
        m_engine.Ripple()[0] = 1;  // seeded as the device seeds it
    }
    uint8_t Level(size_t zone) { return m_engine.Zone(zone).level; }
    template <typename Change>
    void Set(Change change) {
        LightInfoRecord light = m_engine.Settings();
        change(light);
        m_engine.SetSettings(light);
    }

    LightingEngine m_engine;
    ChaseState m_state;
};

TEST_F(PadSteps, PairsChaseMovesEverySecondStepAndLightsThePairs) {
    chasesteps::StepChasePairs(m_engine, m_state);
    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(Level(1), 0) << "nothing lit before the row first moves";
    EXPECT_EQ(m_engine.Ripple()[0], 1);

    // The third step makes the first move: place 0 passes to place 1, pair 0 gets intensity 215,
    // and both of its zones, 1 and 14, take level 255 * 215 / 256 = 214 in the light colour.
    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[1], 1) << "moved forward with direction 0";
    EXPECT_EQ(m_engine.KeyIntensities()[0], 215);
    EXPECT_EQ(Level(1), 255 * 215 / 256);
    EXPECT_EQ(Level(14), Level(1)) << "both zones of the pair";
    EXPECT_EQ(m_engine.Zone(1).red, 10);

    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[1], 1) << "no move on the step between";
    // Two steps later the row moves again, so pair 1 lights while pair 0's intensity falls below
    // 215.
    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[2], 1);
    EXPECT_EQ(m_engine.KeyIntensities()[1], 215) << "pair 1 lights";
    EXPECT_LT(m_engine.KeyIntensities()[0], 215) << "pair 0 fades";
}

TEST_F(PadSteps, PairsChaseRunsBackwardWithADirection) {
    Set([](LightInfoRecord& light) { light.fx = 1; });
    // Three steps reach the first move. With fx 1, place 0 wraps back to place 7, so this chase
    // turns within 8 places.
    for (int i = 0; i < 3; ++i) chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[7], 1) << "the first 8 places rotate backward";
}

TEST_F(PadSteps, AllZonesChaseCoversTheWholeRow) {
    Set([](LightInfoRecord& light) { light.fx = 0; });
    // After the third step place 0 wraps to place 22, and only zone 0 lights, at 214.
    for (int i = 0; i < 3; ++i) chasesteps::StepChaseAll(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[22], 1) << "direction 0 rotates backward over 23 places";
    EXPECT_EQ(Level(0), 255 * 215 / 256);
    EXPECT_EQ(Level(1), 0);
}

TEST_F(PadSteps, ColourfulWaveRunsTheWheelSevenApart) {
    Set([](LightInfoRecord& light) {
        light.multiColor = 1;
        light.fx = 1;
    });
    // One step puts the phase at 1. Zone 0 reads colour wheel entry 2 and zone 1 reads entry 9,
    // seven apart, at full level.
    chasesteps::StepWave(m_engine, m_state, kPadWave);
    const auto wheel = [](size_t k) { return lighting::kColourWheel[k]; };
    EXPECT_EQ(m_engine.Zone(0).red, wheel(2).red) << "phase 1, zone 0 at phase + 1";
    EXPECT_EQ(m_engine.Zone(1).green, wheel(9).green);
    EXPECT_EQ(m_engine.Zone(0).level, 255);
}

TEST_F(PadSteps, PlainWaveFollowsTheWaveCurve) {
    Set([](LightInfoRecord& light) { light.fx = 1; });
    // Without multiColor, zones keep the light colour and only their level follows the wave curve,
    // zone 0 at entry 2 and zone 1 at entry 9.
    chasesteps::StepWave(m_engine, m_state, kPadWave);
    EXPECT_EQ(m_engine.Zone(0).level, 255 * lighting::kWaveCurve[2] / 256);
    EXPECT_EQ(m_engine.Zone(1).level, 255 * lighting::kWaveCurve[9] / 256);
    EXPECT_EQ(m_engine.Zone(1).blue, 30);
}

struct HeadsetWaveCase {
    const char* name;
    uint8_t fx;
    uint8_t multiColor;
    uint8_t phaseAfterTwoSteps;
};

class HeadsetWave : public PadSteps, public ::testing::WithParamInterface<HeadsetWaveCase> {};

TEST_P(HeadsetWave, StepsByItsWidthWithZonesItsSpacingApart) {
    const HeadsetWaveCase& c = GetParam();
    m_engine.SetZoneCount(13);
    Set([&](LightInfoRecord& light) {
        light.fx = c.fx;
        light.multiColor = c.multiColor;
    });
    chasesteps::StepWave(m_engine, m_state, kHeadsetWave);
    chasesteps::StepWave(m_engine, m_state, kHeadsetWave);
    // Counted from phase 0: the plain wave moves 3 per step within the 96-entry curve, and the
    // colourful wave moves 1 per step within the 192-entry wheel. Both move backward when fx is 0.
    EXPECT_EQ(m_state.phase, c.phaseAfterTwoSteps);
    for (size_t zone = 0; zone < 13; ++zone) {
        // Colourful zones sit 16 wheel entries apart, starting from phase + 1; plain zones sit 10
        // curve entries apart, starting from the phase itself.
        if (c.multiColor != 0) {
            const lighting::Rgb wheel =
                lighting::kColourWheel[(c.phaseAfterTwoSteps + 1 + 16 * zone) % 192];
            EXPECT_EQ(m_engine.Zone(zone).red, wheel.red) << "zone " << zone;
            EXPECT_EQ(m_engine.Zone(zone).blue, wheel.blue) << "zone " << zone;
        } else {
            const uint8_t curve = lighting::kWaveCurve[(c.phaseAfterTwoSteps + 10 * zone) % 96];
            EXPECT_EQ(m_engine.Zone(zone).level, 255 * curve / 256) << "zone " << zone;
        }
    }
}

// For ColourfulBackward, 0 - 1 wraps to 191, and the next step gives 190.
INSTANTIATE_TEST_SUITE_P(Shapes, HeadsetWave,
                         ::testing::Values(HeadsetWaveCase{"PlainForward", 1, 0, 6},
                                           // 0 - 3 wraps to 96 - 3, then 93 - 3.
                                           HeadsetWaveCase{"PlainBackward", 0, 0, 90},
                                           HeadsetWaveCase{"ColourfulForward", 1, 1, 2},
                                           HeadsetWaveCase{"ColourfulBackward", 0, 1, 190}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PadSteps, MouseChaseRunsThroughTheZoneGroups) {
    m_engine.SetZoneCount(19);
    Set([](LightInfoRecord& light) {
        light.selectItem = 5;
        light.fx = 1;
    });
    // With 19 zones, group 0 takes zones 0 and 18, and group 1 takes zones 1 and 17.
    chasesteps::StepGroupChase(m_engine, m_state);
    EXPECT_EQ(Level(0), 255 * 215 / 256) << "group 0 lights on the first step";
    EXPECT_EQ(Level(18), Level(0));
    EXPECT_EQ(Level(1), 0);
    chasesteps::StepGroupChase(m_engine, m_state);
    EXPECT_EQ(Level(1), 255 * 215 / 256) << "then group 1";
    EXPECT_EQ(Level(17), Level(1));
    // Each step fades an earlier group by 40, from 215 to 175, which gives level 255 * 175 / 256 =
    // 174.
    EXPECT_EQ(Level(0), 255 * 175 / 256) << "while group 0 fades";
    EXPECT_EQ(m_engine.Zone(1).red, 10) << "the light colour when not colourful";
}

TEST_F(PadSteps, PressedZonesStayWithinTheZones) {
    // Every ripple place is set, but with 3 zones only intensities 0 to 2 become 255; entry 3
    // stays 0.
    m_engine.SetZoneCount(3);
    m_engine.Ripple().fill(1);
    chasesteps::LightPressedZones(m_engine);
    EXPECT_EQ(m_engine.KeyIntensities()[2], 255);
    EXPECT_EQ(m_engine.KeyIntensities()[3], 0);
}

}  // namespace
}  // namespace warden
