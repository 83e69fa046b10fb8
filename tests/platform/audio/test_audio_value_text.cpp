// Parsing the chip's text answers.

#include <gtest/gtest.h>

#include <optional>

#include "platform/audio/AudioValueText.h"

namespace warden {
namespace {

// One parse case: the gtest name suffix, the chip's text, and the float expected back, where
// nullopt means the text must be refused.
struct FloatCase {
    const char* name;
    const char* text;
    std::optional<float> value;
};

class AudioFloatText : public testing::TestWithParam<FloatCase> {};

// The cases show that ParseAudioFloat allows surrounding blanks and bare integers. It refuses nan
// and inf, a value outside float range such as 1e300, a comma decimal mark, empty text and any
// trailing unit.
TEST_P(AudioFloatText, ParsesFiniteDecimalsOnly) {
    EXPECT_EQ(ParseAudioFloat(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AudioFloatText,
    testing::Values(FloatCase{"Fraction", "0.29", 0.29f}, FloatCase{"Negative", "-6.30", -6.3f},
                    FloatCase{"Blanks", " 12.5\n", 12.5f}, FloatCase{"Integer", "3", 3.0f},
                    FloatCase{"NaN", "nan", std::nullopt}, FloatCase{"Inf", "inf", std::nullopt},
                    FloatCase{"Huge", "1e300", std::nullopt},
                    FloatCase{"Comma", "0,29", std::nullopt}, FloatCase{"Empty", "", std::nullopt},
                    FloatCase{"Trailing", "1.5dB", std::nullopt}),
    [](const testing::TestParamInfo<FloatCase>& p) { return std::string(p.param.name); });

// Refusing "1.0" shows that a decimal point fails even when the value is whole; 4294967296 is
// 2^32, one past the largest unsigned 32-bit value.
TEST(AudioValueText, IntegersMustBeWholeAnd32Bit) {
    EXPECT_EQ(ParseAudioInt("7"), 7);
    EXPECT_EQ(ParseAudioInt(" -20 "), -20);
    EXPECT_EQ(ParseAudioInt("1.0"), std::nullopt);
    EXPECT_EQ(ParseAudioInt("4294967296"), std::nullopt);
    EXPECT_EQ(ParseAudioInt("x"), std::nullopt);
}

struct FeatureCase {
    const char* name;
    const char* text;
    std::optional<std::array<uint32_t, 3>> words;
};

class AudioFeatureText : public testing::TestWithParam<FeatureCase> {};

// Only fields 0, 4 and 6 of the comma list are kept, so "1,2,3,4,5,6,7,8" gives {1,5,7}. Fewer
// than seven fields, a minus sign or an empty field refuses the whole text.
TEST_P(AudioFeatureText, TakesFieldsZeroFourAndSix) {
    EXPECT_EQ(ParseAudioFeatureWords(GetParam().text), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AudioFeatureText,
    testing::Values(
        FeatureCase{"Chip", "131072,0,0,0,0,0,0", std::array<uint32_t, 3>{131072, 0, 0}},
        FeatureCase{"Spread", "131072,0,0,0,5,0,7", std::array<uint32_t, 3>{131072, 5, 7}},
        FeatureCase{"Longer", "1,2,3,4,5,6,7,8", std::array<uint32_t, 3>{1, 5, 7}},
        FeatureCase{"SixFields", "131072,0,0,0,0,0", std::nullopt},
        FeatureCase{"Empty", "", std::nullopt},
        FeatureCase{"Negative", "-1,0,0,0,0,0,0", std::nullopt},
        FeatureCase{"EmptyField", "1,0,0,0,,0,0", std::nullopt}),
    [](const testing::TestParamInfo<FeatureCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace warden
