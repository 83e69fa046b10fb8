#include <gtest/gtest.h>

#include "devices/ChaseSteps.h"
#include "devices/LightingTables.h"

namespace warden {
namespace {

class PadSteps : public ::testing::Test {
protected:
    PadSteps() {
        m_engine.SetZoneCount(15);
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

    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[1], 1) << "moved forward with direction 0";
    EXPECT_EQ(m_engine.KeyIntensities()[0], 215);
    EXPECT_EQ(Level(1), 255 * 215 / 256);
    EXPECT_EQ(Level(14), Level(1)) << "both zones of the pair";
    EXPECT_EQ(m_engine.Zone(1).red, 10);

    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[1], 1) << "no move on the step between";
    chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[2], 1);
    EXPECT_EQ(m_engine.KeyIntensities()[1], 215) << "pair 1 lights";
    EXPECT_LT(m_engine.KeyIntensities()[0], 215) << "pair 0 fades";
}

TEST_F(PadSteps, PairsChaseRunsBackwardWithADirection) {
    Set([](LightInfoRecord& light) { light.fx = 1; });
    for (int i = 0; i < 3; ++i) chasesteps::StepChasePairs(m_engine, m_state);
    EXPECT_EQ(m_engine.Ripple()[7], 1) << "the first 8 places rotate backward";
}

TEST_F(PadSteps, AllZonesChaseCoversTheWholeRow) {
    Set([](LightInfoRecord& light) { light.fx = 0; });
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
    chasesteps::StepWave(m_engine, m_state);
    const auto wheel = [](size_t k) { return lighting::kColourWheel[k]; };
    EXPECT_EQ(m_engine.Zone(0).red, wheel(2).red) << "phase 1, zone 0 at phase + 1";
    EXPECT_EQ(m_engine.Zone(1).green, wheel(9).green);
    EXPECT_EQ(m_engine.Zone(0).level, 255);
}

TEST_F(PadSteps, PlainWaveFollowsTheWaveCurve) {
    Set([](LightInfoRecord& light) { light.fx = 1; });
    chasesteps::StepWave(m_engine, m_state);
    EXPECT_EQ(m_engine.Zone(0).level, 255 * lighting::kWaveCurve[2] / 256);
    EXPECT_EQ(m_engine.Zone(1).level, 255 * lighting::kWaveCurve[9] / 256);
    EXPECT_EQ(m_engine.Zone(1).blue, 30);
}

TEST_F(PadSteps, MouseChaseRunsThroughTheZoneGroups) {
    m_engine.SetZoneCount(19);
    Set([](LightInfoRecord& light) {
        light.selectItem = 5;
        light.fx = 1;
    });
    chasesteps::StepGroupChase(m_engine, m_state);
    EXPECT_EQ(Level(0), 255 * 215 / 256) << "group 0 lights on the first step";
    EXPECT_EQ(Level(18), Level(0));
    EXPECT_EQ(Level(1), 0);
    chasesteps::StepGroupChase(m_engine, m_state);
    EXPECT_EQ(Level(1), 255 * 215 / 256) << "then group 1";
    EXPECT_EQ(Level(17), Level(1));
    EXPECT_EQ(Level(0), 255 * 175 / 256) << "while group 0 fades";
    EXPECT_EQ(m_engine.Zone(1).red, 10) << "the light colour when not colourful";
}

TEST_F(PadSteps, PressedZonesStayWithinTheZones) {
    m_engine.SetZoneCount(3);
    m_engine.Ripple().fill(1);
    chasesteps::LightPressedZones(m_engine);
    EXPECT_EQ(m_engine.KeyIntensities()[2], 255);
    EXPECT_EQ(m_engine.KeyIntensities()[3], 0);
}

}  // namespace
}  // namespace warden
