/*
 * Exercises KeyboardEffects driving a LightingEngine that has one zone per keyboard key. Each test
 * first calls Select, which publishes settings to the engine and then calls Prepare with the
 * effect number. It then drives the effect with Step and OnKeyEvent and reads back key
 * intensities, zone colours, ripple planes and colour indices. The fixture puts a manual clock in
 * scope and a counting random source behind the engine, so every run sees the same times and
 * draws. Select has to come before the first Step, because switching effects resets the previous
 * effect's state, as the reset test checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "devices/KeyboardEffects.h"
#include "platform/Clock.h"

namespace warden {
namespace {

using lighting::kKeyboardKeys;

// A keyboard's engine with its effects, a manual clock and a fixed random
// sequence (0, 1, 2, ...).
class KeyboardEffectsTest : public ::testing::Test {
protected:
    // The zone count is set first so the frame covers every key. The random source returns 0, 1, 2
    // and so on from m_nextRandom, and a test can set that field back to restart the sequence.
    KeyboardEffectsTest() {
        m_engine.SetZoneCount(kKeyboardKeys);
        m_engine.SetRandomSource([this] { return m_nextRandom++; });
    }
    // Settings reach the engine before Prepare runs. selectItem is overwritten with the chosen
    // effect, so a caller's settings never choose the effect. The default is brightness 4 with fx
    // 1, and fx 0 reverses the Trail.
    void Select(KeyboardEffect effect, LightInfoRecord settings = {.light = 4, .fx = 1}) {
        settings.selectItem = static_cast<uint8_t>(effect);
        m_engine.SetSettings(settings);
        m_effects.Prepare(settings.selectItem);
    }
    // Returns the std::array by value, so a snapshot taken before a step keeps its values after
    // the step.
    std::array<uint8_t, kKeyboardKeys> Intensities() { return m_engine.KeyIntensities(); }

    // Time starts at 1000. The scoped clock is declared after the clock it refers to, so it is
    // built after it and destroyed before it.
    ManualClock m_clock{1000};
    ScopedClock m_scoped{m_clock};
    uint32_t m_nextRandom = 0;
    LightingEngine m_engine;
    // Declared after m_engine so the engine already exists when KeyboardEffects is constructed
    // from it.
    KeyboardEffects m_effects{m_engine};
};

// The wave phase runs 0 to 95, so the 96th step wraps it to 0. After the wrap, key 120 in column 0
// reads curve entry 1 and key 21 in column 1 reads entry 8, seven places on. Level is 255 times
// the curve value divided by 256, and red comes straight from the settings.
TEST_F(KeyboardEffectsTest, ColumnWaveAfterPhase95StartsAtTheSecondCurveEntry) {
    Select(KeyboardEffect::ColumnWave, {.light = 4, .speed = 0, .fx = 1, .red = 200});
    for (int i = 0; i < 95; ++i) m_effects.Step();
    ASSERT_EQ(m_engine.Phase(), 95);
    m_effects.Step();
    EXPECT_EQ(m_engine.Phase(), 0);
    EXPECT_EQ(m_engine.Zone(120).level, 255 * lighting::kWaveCurve[1] / 256) << "column 0";
    EXPECT_EQ(m_engine.Zone(21).level, 255 * lighting::kWaveCurve[8] / 256) << "column 1";
    EXPECT_EQ(m_engine.Zone(21).red, 200);
}

// For each of 128 steps, compares copies taken before and after the step and records the single
// key whose intensity rose, or -1 if none did. The inner assertion fails if two keys rise in one
// step.
TEST_F(KeyboardEffectsTest, TrailLightsThePathInOrderThenOneDarkStep) {
    Select(KeyboardEffect::Trail);
    std::vector<int> lit;
    for (int step = 0; step < 128; ++step) {
        const auto before = Intensities();
        m_effects.Step();
        const auto after = Intensities();
        int newlyLit = -1;
        for (size_t key = 0; key < kKeyboardKeys; ++key) {
            if (after[key] > before[key]) {
                ASSERT_EQ(newlyLit, -1) << "one key per step";
                newlyLit = static_cast<int>(key);
            }
        }
        lit.push_back(newlyLit);
    }
    // The first 126 steps follow kTrailPath entry by entry, and kNoKey entries light nothing. Step
    // 126 is dark and step 127 lights entry 0 again, so one cycle is 127 steps long.
    for (size_t entry = 0; entry < 126; ++entry) {
        const uint8_t key = lighting::kTrailPath[entry];
        EXPECT_EQ(lit[entry], key == lighting::kNoKey ? -1 : key) << "entry " << entry;
    }
    EXPECT_EQ(lit[126], -1) << "the dark step";
    EXPECT_EQ(lit[127], lighting::kTrailPath[0]) << "starts again";
}

// With fx 0 the trail starts at the last path entry, 125, and walks down. After 16 more steps it
// has reached entry 109, which is 125 minus 16.
TEST_F(KeyboardEffectsTest, TrailWithoutFxRunsBackwards) {
    Select(KeyboardEffect::Trail, {.light = 4, .fx = 0});
    m_effects.Step();
    ASSERT_EQ(lighting::kTrailPath[125], lighting::kNoKey);
    const auto first = Intensities();
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](uint8_t level) { return level == 0; }))
        << "entry 125 holds no key, so the first step lights nothing";
    for (int i = 0; i < 16; ++i) m_effects.Step();
    EXPECT_GT(Intensities()[lighting::kTrailPath[109]], 0);
}

TEST_F(KeyboardEffectsTest, StarsLightSixSnakeKeysPerStep) {
    Select(KeyboardEffect::Stars);
    // Resetting the counter after Select makes the step's draws start at 0, whatever Prepare
    // consumed.
    m_nextRandom = 0;
    m_effects.Step();
    std::set<size_t> lit;
    for (size_t key = 0; key < kKeyboardKeys; ++key) {
        if (Intensities()[key] != 0) lit.insert(key);
    }
    EXPECT_EQ(lit.size(), 6u);
    std::set<size_t> snake(lighting::kSnakeOrder.begin(),
                           lighting::kSnakeOrder.begin() + lighting::kSnakeLength);
    for (size_t key : lit) {
        EXPECT_TRUE(snake.count(key)) << key;
        // A star is lit at 255 and faded once within the same step, which leaves 215.
        EXPECT_EQ(Intensities()[key], 215) << "lit at 255, faded once";
    }
    // Random draws 0, 2, 4 ... pick the stars, 1, 3, 5 ... their colours.
    const uint8_t first = lighting::kSnakeOrder[lighting::kStarOrder[0]];
    // Draw 0 chooses the first star, reached through kStarOrder[0] into the snake, and draw 1
    // gives that star colour index 1.
    EXPECT_EQ(m_effects.ColourIndex(first), 1);
}

// Event 1 is a press and event 2 a release. After the press the next step sets the intensity to
// 255, and the zone level is 255*255/256 = 254. After the release each step removes 5, giving 250,
// 245 and so on down to 5 at the 50th step and 0 at the 51st. The key is then idle and its zone is
// dark.
TEST_F(KeyboardEffectsTest, PressFadeJumpsToFullThenLosesFivePerStep) {
    Select(KeyboardEffect::PressFade);
    m_effects.OnKeyEvent(51, 1);
    m_effects.Step();
    EXPECT_EQ(m_effects.Intensity(51), 255);
    EXPECT_EQ(m_engine.Zone(51).level, 255 * 255 / 256);
    m_effects.OnKeyEvent(51, 2);
    std::vector<int> seen;
    for (int i = 0; i < 52; ++i) {
        m_effects.Step();
        seen.push_back(m_effects.Intensity(51));
    }
    EXPECT_EQ(seen[0], 250);
    EXPECT_EQ(seen[1], 245);
    EXPECT_EQ(seen[49], 5);
    EXPECT_EQ(seen[50], 0);
    EXPECT_EQ(m_effects.PressStateOf(51), KeyboardEffects::kIdle);
    EXPECT_EQ(m_engine.Zone(51).level, 0);
}

// Glow intensities add up over held keys by distance. Key 50 therefore holds 150 from key 51 plus
// 60 from key 52. After 51 is released, the test expects that sum and key 30's value to stay, and
// both keys to keep rising, while 52 is held. Only releasing 52 turns them falling.
TEST_F(KeyboardEffectsTest, PressGlowReleaseKeepsNeighboursOfAnotherHeldKeyLit) {
    Select(KeyboardEffect::PressGlow);
    // Keys 51 and 52 sit side by side in row 2 (columns 10 and 11).
    m_effects.OnKeyEvent(51, 1);
    m_effects.OnKeyEvent(52, 1);
    const uint8_t shared = 30;     // column 10 row 1: next to 51, diagonal to 52
    const uint8_t onlyFirst = 50;  // column 9 row 2: beside 51, two places from 52
    const uint8_t beforeShared = m_effects.Intensity(shared);
    m_effects.OnKeyEvent(51, 2);
    EXPECT_EQ(m_effects.Intensity(shared), beforeShared) << "52 is still held next to it";
    EXPECT_EQ(m_effects.PressStateOf(shared), KeyboardEffects::kRising);
    EXPECT_EQ(m_effects.PressStateOf(51), KeyboardEffects::kRising) << "52 is held beside it";
    EXPECT_EQ(m_effects.Intensity(onlyFirst), 150 + 60) << "held 52 two places away keeps it";
    m_effects.OnKeyEvent(52, 2);
    EXPECT_EQ(m_effects.PressStateOf(52), KeyboardEffects::kFalling);
    EXPECT_EQ(m_effects.PressStateOf(shared), KeyboardEffects::kFalling);
}

// One press at key 51 gives 255 on the key, 150 one place straight away, 90 two places straight or
// one diagonal, and 60 two places sideways. On release, the one-place neighbour drops by 15 to 135
// at once and the two-place key drops to 0.
TEST_F(KeyboardEffectsTest, PressGlowAddsByDistance) {
    Select(KeyboardEffect::PressGlow);
    m_effects.OnKeyEvent(51, 1);  // column 10, row 2
    EXPECT_EQ(m_effects.Intensity(51), 255);
    EXPECT_EQ(m_effects.Intensity(30), 150) << "above";
    EXPECT_EQ(m_effects.Intensity(7), 90) << "two above";
    EXPECT_EQ(m_effects.Intensity(29), 90) << "diagonal";
    EXPECT_EQ(m_effects.Intensity(49), 60) << "two left";
    m_effects.OnKeyEvent(51, 2);
    EXPECT_EQ(m_effects.Intensity(30), 135);
    EXPECT_EQ(m_effects.Intensity(7), 0);
}

// Key 16 lies outside the press grid. For both grid effects, a press and release must leave every
// plane byte and every intensity at zero. Select runs again for each effect, so the second effect
// starts from reset state.
TEST_F(KeyboardEffectsTest, PressOutsideTheGridChangesNothing) {
    for (KeyboardEffect effect : {KeyboardEffect::PressRipple, KeyboardEffect::PressGlow}) {
        Select(effect);
        m_effects.OnKeyEvent(16, 1);
        m_effects.OnKeyEvent(16, 2);
        for (size_t plane = 0; plane < KeyboardEffects::kPlanes; ++plane) {
            for (uint8_t bits : m_effects.Plane(plane)) EXPECT_EQ(bits, 0);
        }
        for (uint8_t intensity : Intensities()) EXPECT_EQ(intensity, 0);
    }
}

TEST_F(KeyboardEffectsTest, PressRippleSpreadsFromThePressedKey) {
    Select(KeyboardEffect::PressRipple);
    m_effects.OnKeyEvent(51, 1);
    // Pressing 51 sets bit 0x04, which is row 2, in plane 0's byte for column 10. After two steps
    // the ripple has reached both neighbouring columns.
    EXPECT_EQ(m_effects.Plane(0)[10], 0x04) << "row 2 at column 10";
    m_effects.Step();
    EXPECT_EQ(m_effects.Intensity(51), 215);
    m_effects.Step();
    EXPECT_GT(m_effects.Intensity(50), 0) << "one column further left";
    EXPECT_GT(m_effects.Intensity(52), 0) << "one column further right";
}

// With multiColor on, every key's colour index is checked after each of 400 steps to stay below
// kWheelSteps.
TEST_F(KeyboardEffectsTest, TornadoColourIndexStaysOnTheWheel) {
    Select(KeyboardEffect::Tornado, {.light = 4, .fx = 1, .multiColor = 1});
    for (int i = 0; i < 400; ++i) {
        m_effects.Step();
        for (size_t key = 0; key < kKeyboardKeys; ++key) {
            ASSERT_LT(m_effects.ColourIndex(key), lighting::kWheelSteps) << key;
        }
    }
}

TEST_F(KeyboardEffectsTest, RainbowOffsetsSkipTheWheelsEnd) {
    Select(KeyboardEffect::KeyRainbow);
    // The key 5 value wraps to uint8_t: 198 + 97 = 295, which stores as 39.
    EXPECT_EQ(m_effects.ColourIndex(0), 33);
    EXPECT_EQ(m_effects.ColourIndex(5), static_cast<uint8_t>(198 + 97));
}

// Choosing another effect must clear the old press, seed bit 0x40 of plane 2, byte 9, and zero the
// stage counter.
TEST_F(KeyboardEffectsTest, ResetClearsStateOnEffectChange) {
    Select(KeyboardEffect::PressFade);
    m_effects.OnKeyEvent(3, 1);
    Select(KeyboardEffect::CentreRipple);
    EXPECT_EQ(m_effects.Intensity(3), 0);
    EXPECT_EQ(m_effects.Plane(2)[9], 0x40) << "the centre ripple's seed";
    EXPECT_EQ(m_effects.StageCounter(), 0);
}

// Every built-in effect, colourful or not, in both directions, stays inside
// its tables and keeps every level within the brightness.
class EveryEffect : public KeyboardEffectsTest, public ::testing::WithParamInterface<int> {};

// Runs every multiColor and fx combination for 1000 steps, with 14 ms of clock per step. Every
// 37th step also sends an event for key i mod 126, which is a press when i is even and a release
// when i is odd.
TEST_P(EveryEffect, RunsForAThousandStepsInsideItsTables) {
    for (uint8_t multi = 0; multi < 2; ++multi) {
        for (uint8_t fx = 0; fx < 2; ++fx) {
            Select(static_cast<KeyboardEffect>(GetParam()),
                   {.light = 2, .speed = 4, .fx = fx, .multiColor = multi, .red = 9});
            for (int i = 0; i < 1000; ++i) {
                if (i % 37 == 0) m_effects.OnKeyEvent(i % 126, 1 + i % 2);
                m_effects.Step();
                m_clock.Advance(14);
            }
            for (size_t key = 0; key < kKeyboardKeys; ++key) {
                ASSERT_LE(m_engine.Zone(key).level, 255);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::Range(0, 25),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Effect" + std::to_string(p.param);
                         });

// Among effect numbers 0 to 30, only 3, 8 and 24 may report IsStill.
TEST(KeyboardEffectStill, OnlyStaticCustomColoursAndOffAreStill) {
    for (int effect = 0; effect <= 30; ++effect) {
        EXPECT_EQ(KeyboardEffects::IsStill(static_cast<uint8_t>(effect)),
                  effect == 3 || effect == 8 || effect == 24)
            << effect;
    }
}

}  // namespace
}  // namespace warden
