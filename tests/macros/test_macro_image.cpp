/*
 * Tests the binary macro image: exact bytes from PackMacroImage, size from MacroImageSize, the
 * 16-bit length limit, and DecodeMacroImage's round trip and error names. From the cases, the
 * image starts with a 16-byte header that holds the length in bytes 2 and 3 and the record count
 * in bytes 4 and 5. A 2-byte offset per record follows, and each record takes 4 bytes plus 4 per
 * event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/MacroImage.h"

namespace warden {
namespace {

MacroEvent KeyDown(uint8_t usage, int32_t delay) {
    return {kEventKey, true, usage, delay};
}

// Mouse-button events on button 1 that alternate press and release, each with a delay equal to its
// index.
MacroRecord Events(size_t count) {
    MacroRecord record;
    for (size_t i = 0; i < count; ++i) {
        record.push_back({kEventMouseButton, i % 2 == 0, 1, static_cast<int32_t>(i)});
    }
    return record;
}

// With prefixOnly set, only the first expected.size() bytes are compared, which keeps long images
// short in the table.
struct PackCase {
    std::string name;
    std::vector<MacroRecord> records;
    std::vector<uint8_t> expected;  // whole image, or its first bytes when `prefixOnly`
    size_t size;
    bool prefixOnly = false;
};

class PackMacroImageCases : public testing::TestWithParam<PackCase> {};

// The packed size must agree with MacroImageSize, which computes it without packing.
TEST_P(PackMacroImageCases, GivesTheExactBytes) {
    const PackCase& c = GetParam();
    const auto image = PackMacroImage(c.records);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), c.size);
    EXPECT_EQ(MacroImageSize(c.records), c.size);
    const std::vector<uint8_t> head(image->begin(),
                                    image->begin() + static_cast<ptrdiff_t>(c.expected.size()));
    EXPECT_EQ(head, c.expected);
    if (!c.prefixOnly) {
        EXPECT_EQ(*image, c.expected);
    }
}

// Sizes by the layout: 16 + 2 + 4 + 4 = 26 for one event and 22 for an empty record. The three
// macros give 22 + 12 + 4 + 8 = 46, with offsets 22, 34 and 38.
INSTANTIATE_TEST_SUITE_P(
    Images, PackMacroImageCases,
    testing::Values(PackCase{"OneKeyPressOfAAfter120ms",
                             {{KeyDown(0x04, 120)}},
                             {0xAA, 0x55, 0x1A, 0x00, 0x01, 0x00, 0,    0,    0,
                              0,    0,    0,    0,    0,    0,    0,    0x12, 0x00,
                              0x01, 0x00, 0x00, 0x00, 0x78, 0x00, 0x8A, 0x04},
                             26},
                    PackCase{"EmptyMacroStillGetsARecord",
                             {{}},
                             {0xAA, 0x55, 0x16, 0x00, 0x01, 0x00, 0,    0,    0,    0,    0,
                              0,    0,    0,    0,    0,    0x12, 0x00, 0x00, 0x00, 0x00, 0x00},
                             22},
                    PackCase{"ThreeMacrosBackToBack",
                             {Events(2), {}, Events(1)},
                             {0xAA, 0x55, 46, 0x00, 0x03, 0x00, 0, 0,  0, 0,  0,
                              0,    0,    0,  0,    0,    22,   0, 34, 0, 38, 0},
                             46,
                             true},
                    PackCase{"DelayKeepsItsLow16Bits",
                             {{{kEventKey, false, 0x04, 70000}, {kEventKey, true, 0x05, 0}}},
                             {0xAA, 0x55, 0x1E, 0x00, 0x01, 0x00, 0,    0,    0,    0,
                              0,    0,    0,    0,    0,    0,    0x12, 0x00, 0x02, 0x00,
                              0x00, 0x00, 0x70, 0x11, 0x0A, 0x04, 0x00, 0x00, 0x8A, 0x05},
                             30},
                    PackCase{"FourGunsOf180Events",
                             {Events(180), Events(180), Events(180), Events(180)},
                             {0xAA, 0x55, 0x68, 0x0B, 0x04, 0x00, 0,    0, 0,    0, 0,    0,
                              0,    0,    0,    0,    24,   0,    0xEC, 2, 0xC0, 5, 0x94, 8},
                             2920,
                             true}),
    [](const testing::TestParamInfo<PackCase>& p) { return p.param.name; });

// 22 + 4 * 16377 = 65530 still fits 16 bits, while 16380 events give 22 + 65520 = 65542.
// PackMacroImage refuses that, but MacroImageSize still reports it.
TEST(PackMacroImage, RefusesImagesBeyondSixteenBitLength) {
    EXPECT_TRUE(PackMacroImage(std::vector<MacroRecord>{Events(16377)}).has_value());
    EXPECT_FALSE(PackMacroImage(std::vector<MacroRecord>{Events(16380)}).has_value());
    EXPECT_EQ(MacroImageSize(std::vector<MacroRecord>{Events(16380)}), 65542u);
}

TEST(DecodeMacroImage, GivesBackWhatWasPacked) {
    // A delay of 65535 checks the largest value that survives the 16-bit field.
    const std::vector<MacroRecord> records{Events(3), {}, {KeyDown(0x2C, 65535)}};
    const auto image = PackMacroImage(records);
    ASSERT_TRUE(image.has_value());
    // Device memory is larger than the image; the length field bounds it.
    std::vector<uint8_t> memory = *image;
    memory.resize(4096, 0xEE);
    const DecodedMacroImage decoded = DecodeMacroImage(memory);
    ASSERT_EQ(decoded.error, MacroImageError::None);
    ASSERT_EQ(decoded.records.size(), records.size());
    for (size_t r = 0; r < records.size(); ++r) {
        EXPECT_EQ(decoded.records[r], PackRecord(records[r])) << r;
    }
}

// One byte to overwrite in a valid image and the error the decoder must name.
struct DecodeFault {
    std::string name;
    size_t at;
    uint8_t value;
    MacroImageError error;
};

class DecodeMacroImageFaults : public testing::TestWithParam<DecodeFault> {};

TEST_P(DecodeMacroImageFaults, NamesTheFault) {
    // Two records of one event: offsets 20 and 28, total 36.
    auto image = PackMacroImage(std::vector<MacroRecord>{Events(1), Events(1)});
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->size(), 36u);
    (*image)[GetParam().at] = GetParam().value;
    const DecodedMacroImage decoded = DecodeMacroImage(*image);
    EXPECT_EQ(decoded.error, GetParam().error);
    // Every decoding error leaves no records at all, not a partial list.
    EXPECT_TRUE(decoded.records.empty());
}

// 37 and 15 fall outside 16 to 36. A count of 4 exceeds two records, and 18 points into the table,
// which ends at 20. 22 lies inside the first record and 34 leaves no room for a 4-byte record. An
// event count of 2 at byte 28 needs 28 + 4 + 8 = 40 > 36.
INSTANTIATE_TEST_SUITE_P(
    Mutations, DecodeMacroImageFaults,
    testing::Values(DecodeFault{"Marker", 0, 0xAB, MacroImageError::BadMarker},
                    DecodeFault{"LengthBeyondData", 2, 37, MacroImageError::BadLength},
                    DecodeFault{"LengthBelowHeader", 2, 15, MacroImageError::BadLength},
                    DecodeFault{"CountTooLarge", 4, 4, MacroImageError::BadCount},
                    DecodeFault{"OffsetInsideTable", 16, 18, MacroImageError::BadOffset},
                    DecodeFault{"OffsetsOverlap", 18, 22, MacroImageError::BadOffset},
                    DecodeFault{"OffsetBeyondLength", 18, 34, MacroImageError::BadOffset},
                    DecodeFault{"EventsRunPastLength", 28, 2, MacroImageError::RecordTooLong}),
    [](const testing::TestParamInfo<DecodeFault>& p) { return p.param.name; });

// Three bytes cannot hold the 16-byte header.
TEST(DecodeMacroImage, ShortInputIsTooShort) {
    const std::vector<uint8_t> bytes{0xAA, 0x55, 0x10};
    EXPECT_EQ(DecodeMacroImage(bytes).error, MacroImageError::TooShort);
}

}  // namespace
}  // namespace warden
