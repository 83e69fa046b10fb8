/*
 * Checks both devices' conversion helpers without an emulator: slider positions to and from DPI,
 * typed DPI text, the mouse block built from a BlockInput and decoded back, and the pad block's
 * light bytes. Decoders are fed blocks made by the encoders, so writing and reading rules are
 * checked against each other. Short or impossible input must give an empty optional.
 */
#include <gtest/gtest.h>

#include "devices/MouseSettingsBlock.h"
#include "devices/PadSettingsBlock.h"

namespace warden {
namespace {

using namespace mouseblock;

// Up to position 48, each position adds step to 200, with step 0 taken as 100: 200 + 10 × 50 =
// 700. Past 48 each position counts 200, so 49 gives 5200 and 73 gives 10000. Position 74 is
// capped, and -3 is raised to 200.
TEST(MouseDpi, PositionsAndResolutions) {
    const struct {
        int position;
        int step;
        int dpi;
    } cases[] = {{0, 100, 200},    {48, 100, 5000}, {49, 100, 5200}, {73, 100, 10000},
                 {74, 100, 10000}, {-3, 100, 200},  {10, 0, 1200},   {10, 50, 700}};
    for (const auto& c : cases) {
        EXPECT_EQ(DpiOfPosition(c.position, c.step), c.dpi) << c.position << " step " << c.step;
    }
}

// A typed value maps to the position at or below it: 5100 gives 48 and 400 gives 2. Values below
// 200 give 0, and values above 10000 give 73.
TEST(MouseDpi, TypedResolutionsBecomePositionsWithinTheSlider) {
    const struct {
        int dpi;
        int position;
    } cases[] = {{5100, 48},  {150, 0},    {5000, 48}, {5200, 49},
                 {10000, 73}, {12000, 73}, {-7, 0},    {400, 2}};
    for (const auto& c : cases) EXPECT_EQ(PositionOfDpi(c.dpi), c.position) << c.dpi;
}

// Empty, negative, non-numeric text or text with trailing characters gives the lowest value
// passed. Surrounding spaces and a leading plus are accepted, and any oversized number, even past
// 64 bits, gives 10000.
TEST(MouseDpi, TypedTextIsParsedSafely) {
    const struct {
        const char* text;
        int lowest;
        int dpi;
    } cases[] = {{"abc", 400, 400},           {"-5", 400, 400},
                 {"99999999999", 400, 10000}, {"", 200, 200},
                 {" 3200 ", 200, 3200},       {"12x", 200, 200},
                 {"+800", 100, 800},          {"99999999999999999999999", 0, 10000}};
    for (const auto& c : cases) EXPECT_EQ(ParseDpiText(c.text, c.lowest), c.dpi) << c.text;
}

BlockInput ThreeStages() {
    BlockInput input;
    input.light = {2, 3, 1, 1, 1, 10, 20, 30, 4};
    input.pollingIndex = 3;
    input.stages = {DPIStageRecord{1, 0, 4}, DPIStageRecord{1, 0, 8}, DPIStageRecord{1, 0, 48}};
    input.activeStage = 1;
    return input;
}

// Byte 14 is polling 3 and bytes 15 to 17 hold positions 4, 8, 48. Byte 18 is zero, byte 19 is the
// active stage 1, bytes 24 to 44 match kStageColours and byte 46 is 4. Every other byte is zero.
TEST(MouseBlock, ThreeStagesAsWired) {
    const auto block = BuildBlock(ThreeStages());
    std::array<uint8_t, kBlockSize> expected{};
    const uint8_t head[] = {0, 2, 3, 3, 1, 1,  10, 20, 30, 4, 0, 0,
                            0, 0, 3, 4, 8, 48, 0,  1,  0,  0, 0};
    std::copy(std::begin(head), std::end(head), expected.begin());
    const uint8_t colours[] = {255, 0,   0,  0, 0, 255, 0,   255, 0,   255, 0,
                               255, 255, 50, 0, 0, 255, 255, 255, 255, 255};
    std::copy(std::begin(colours), std::end(colours), expected.begin() + 24);
    expected[46] = 4;
    EXPECT_EQ(block, expected);
}

// Each case changes one input and checks one byte. Out-of-range effect, speed, polling and active
// stage give 0, brightness 7 gives 4, position 200 gives 73, and value 7 passes through.
TEST(MouseBlock, ValuesOutOfRangeAreSentAsThePageShowsThem) {
    const struct {
        const char* name;
        void (*change)(BlockInput&);
        size_t byte;
        uint8_t value;
    } cases[] = {
        {"effect 9", [](BlockInput& i) { i.light.selectItem = 9; }, kEffectByte, 0},
        {"effect 12", [](BlockInput& i) { i.light.selectItem = 12; }, kEffectByte, 0},
        {"chase not colourful", [](BlockInput& i) { i.light.selectItem = 5; }, kMultiColorByte, 0},
        {"speed 9 wired", [](BlockInput& i) { i.light.speed = 9; }, kSpeedByte, 0},
        {"speed 1 wireless",
         [](BlockInput& i) {
             i.light.speed = 1;
             i.wireless = true;
         },
         kSpeedByte, 1},
        {"brightness 7", [](BlockInput& i) { i.light.light = 7; }, kBrightnessByte, 4},
        {"polling 7", [](BlockInput& i) { i.pollingIndex = 7; }, kPollingByte, 0},
        {"position 200", [](BlockInput& i) { i.stages[2].dpiX = 200; }, 17, 73},
        {"missing stage 3", [](BlockInput&) {}, 18, 0},
        {"active stage 5 of 3", [](BlockInput& i) { i.activeStage = 5; }, kActiveStageByte, 0},
        {"value byte", [](BlockInput& i) { i.value = 7; }, kValueByte, 7},
    };
    for (const auto& c : cases) {
        BlockInput input = ThreeStages();
        c.change(input);
        EXPECT_EQ(BuildBlock(input)[c.byte], c.value) << c.name;
    }
}

TEST(MouseReadBack, DecodesByTheWritingRule) {
    for (bool wireless : {false, true}) {
        BlockInput input = ThreeStages();
        input.wireless = wireless;
        const auto block = BuildBlock(input);
        // Each block is decoded with the wireless flag it was built with, from its first
        // kReadBackWired bytes.
        const auto read = DecodeReadBack(std::span(block).first(kReadBackWired), wireless);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, (ReadBack{2, 3, 1, 1, 10, 20, 30, 4, 1})) << wireless;
    }
}

TEST(MouseReadBack, RefusesShortOrImpossibleBlocks) {
    const auto good = BuildBlock(ThreeStages());
    // A 40-byte read is refused, and so is 0xFF in any of the five checked bytes.
    EXPECT_FALSE(DecodeReadBack(std::span(good).first(40), false));
    for (size_t byte :
         {kEffectByte, kBrightnessByte, kSpeedByte, kMultiColorByte, kActiveStageByte}) {
        auto bad = good;
        bad[byte] = 0xFF;
        EXPECT_FALSE(DecodeReadBack(bad, false)) << byte;
    }
}

// Bytes 0 and 20 pass through, and speed 1 goes out as 3. Decode turns the written bytes back into
// exactly the block WithLight produced.
TEST(PadBlock, SpeedOneIsWrittenAsThreeAndReadBackAsOne) {
    padblock::Block block{};
    block[0] = 0xAA;
    block[20] = 0x55;
    const auto lit = padblock::WithLight(block, {12, 9, 1, 0, 1, 1, 2, 3});
    const auto written = padblock::Encode(lit);
    EXPECT_EQ(written[1], 0) << "effect 12 as the page shows it";
    EXPECT_EQ(written[2], 4);
    EXPECT_EQ(written[3], 3);
    EXPECT_EQ(written[0], 0xAA) << "the pad's own bytes stay";
    std::array<uint8_t, padblock::kReadSize> read{};
    std::copy(written.begin(), written.end(), read.begin());
    const auto decoded = padblock::Decode(read);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, lit);
}

TEST(PadBlock, RefusesShortOrImpossibleReads) {
    std::array<uint8_t, padblock::kReadSize> read{};
    // A 20-byte read is refused, and so is 9 in byte 1, 2 or 3.
    EXPECT_FALSE(padblock::Decode(std::span(read).first(20)));
    for (size_t byte : {1u, 2u, 3u}) {
        auto bad = read;
        bad[byte] = 9;
        EXPECT_FALSE(padblock::Decode(bad)) << byte;
    }
}

}  // namespace
}  // namespace warden
