/*
 * Checks HidDescriptorParser::Parse against bundled test descriptors, hand-written malformed byte
 * strings, captured device files and an optional shared JSON collection. Each successful parse
 * yields one HidPreparsedData per top-level collection, in descriptor order. Its Caps(),
 * ButtonCaps() and ValueCaps() are compared with the expected usages, report byte lengths and cap
 * counts. Refused input must leave ok false, a non-empty error and no collections. The shared-data
 * tests read their file through ReadText, decode its hex strings with FromHex, and skip when the
 * file is absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/hid/HidDescriptorParser.h"
#include "platform/hid/HidTestDescriptors.h"

namespace warden {
namespace {

using test::kBootKeyboard;
using test::kBootMouse;
using test::kConsumerControl;
using test::kMouseInterface1;
using test::kPushPopExtended;
using test::kScaledValues;

// Expected capabilities of one top-level collection. Lengths are whole report bytes including the
// report id byte, and the four counts are button and value caps for input and output reports.
struct CollectionExpectation {
    uint16_t usagePage, usage;
    uint16_t inputLength, outputLength, featureLength;
    uint16_t inputButtonCaps, inputValueCaps, outputButtonCaps, outputValueCaps;
};

struct DescriptorCase {
    const char* name;
    const std::vector<uint8_t>* descriptor;
    bool usesReportIds;
    std::vector<CollectionExpectation> collections;
};

// Lets gtest print a failing parameter by its name instead of dumping the raw struct bytes.
void PrintTo(const DescriptorCase& c, std::ostream* os) {
    *os << c.name;
}

class ParserShapes : public testing::TestWithParam<DescriptorCase> {};

TEST_P(ParserShapes, CollectionsLengthsAndCapsMatch) {
    const DescriptorCase& c = GetParam();
    const HidDescriptorParseResult parsed = HidDescriptorParser::Parse(*c.descriptor);
    // Both asserts stop the test before parsed.collections is indexed, which would overrun on a
    // failed parse or on a collection count other than the expected one.
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.collections.size(), c.collections.size());
    for (size_t i = 0; i < c.collections.size(); ++i) {
        const CollectionExpectation& e = c.collections[i];
        const HidPreparsedData& data = *parsed.collections[i];
        const HidCaps& caps = data.Caps();
        SCOPED_TRACE(i);
        EXPECT_EQ(data.UsesReportIds(), c.usesReportIds);
        EXPECT_EQ(data.CollectionIndex(), i);
        EXPECT_EQ(caps.usagePage, e.usagePage);
        EXPECT_EQ(caps.usage, e.usage);
        EXPECT_EQ(caps.inputReportByteLength, e.inputLength);
        EXPECT_EQ(caps.outputReportByteLength, e.outputLength);
        EXPECT_EQ(caps.featureReportByteLength, e.featureLength);
        EXPECT_EQ(caps.numberInputButtonCaps, e.inputButtonCaps);
        EXPECT_EQ(caps.numberInputValueCaps, e.inputValueCaps);
        EXPECT_EQ(caps.numberOutputButtonCaps, e.outputButtonCaps);
        EXPECT_EQ(caps.numberOutputValueCaps, e.outputValueCaps);
        // Besides the counts in Caps(), the cap lists themselves must have matching sizes; only
        // input buttons and output values are checked this way.
        EXPECT_EQ(data.ButtonCaps(HidReportType::Input).size(), e.inputButtonCaps);
        EXPECT_EQ(data.ValueCaps(HidReportType::Output).size(), e.outputValueCaps);
    }
}

// Reading a row: BootKeyboard expects 9 input bytes and 2 output bytes, one byte above its
// payloads each, because the report id byte counts even without report ids. MouseInterface1 yields
// four collections from one descriptor, the last on a vendor page with 64-byte input and output
// reports and one value cap each.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ParserShapes,
    testing::Values(
        DescriptorCase{"BootMouse", &kBootMouse, false, {{0x01, 0x02, 4, 0, 0, 1, 2, 0, 0}}},
        DescriptorCase{"BootKeyboard", &kBootKeyboard, false, {{0x01, 0x06, 9, 2, 0, 2, 0, 1, 0}}},
        DescriptorCase{
            "ConsumerControl", &kConsumerControl, true, {{0x0C, 0x01, 3, 0, 0, 1, 0, 0, 0}}},
        DescriptorCase{"MouseInterface1",
                       &kMouseInterface1,
                       true,
                       {{0x01, 0x06, 8, 0, 0, 2, 0, 0, 0},
                        {0x01, 0x80, 2, 0, 0, 1, 0, 0, 0},
                        {0x0C, 0x01, 3, 0, 0, 1, 0, 0, 0},
                        {0xFF1C, 0x92, 64, 64, 0, 0, 1, 0, 1}}},
        DescriptorCase{"ScaledValues", &kScaledValues, false, {{0x01, 0x04, 4, 0, 0, 0, 3, 0, 0}}},
        DescriptorCase{
            "PushPopExtended", &kPushPopExtended, false, {{0x01, 0x02, 4, 0, 0, 1, 2, 0, 0}}}),
    [](const testing::TestParamInfo<DescriptorCase>& p) { return p.param.name; });

TEST(HidDescriptorParser, ButtonAndValueCapsCarryUsagesRangesAndLayout) {
    const auto parsed = HidDescriptorParser::Parse(kBootMouse);
    ASSERT_TRUE(parsed.ok);
    const HidPreparsedData& data = *parsed.collections[0];
    // The first input button cap. Its bitOffset of 8 shows that offsets count from the start of
    // the report, past the id byte, even though this descriptor has no report ids.
    const HidButtonCaps& buttons = data.ButtonCaps(HidReportType::Input)[0];
    EXPECT_EQ(buttons.usagePage, 0x09);
    EXPECT_TRUE(buttons.isRange);
    EXPECT_EQ(buttons.usageMin, 1);
    EXPECT_EQ(buttons.usageMax, 3);
    EXPECT_EQ(buttons.bitOffset, 8u);
    EXPECT_EQ(buttons.linkCollection, 1);  // inside the physical pointer collection
    const auto values = data.ValueCaps(HidReportType::Input);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].usageMin, 0x30);
    EXPECT_EQ(values[1].usageMin, 0x31);
    EXPECT_FALSE(values[0].isRange);
    EXPECT_FALSE(values[0].isAbsolute);
    EXPECT_EQ(values[0].logicalMin, -127);
    EXPECT_EQ(values[0].logicalMax, 127);
    // Y at bit 24 of a 32-bit (4-byte) input report leaves it the last 8 bits.
    EXPECT_EQ(values[1].bitOffset, 24u);
    // Two link collection nodes: the application collection and the physical one that the button
    // cap's linkCollection 1 points into.
    EXPECT_EQ(data.Caps().numberLinkCollectionNodes, 2);
}

// Report ids are checked per report type: the vendor collection owns id 4 for both input and
// output, while id 3 belongs to the consumer collection at index 2.
TEST(HidDescriptorParser, ReportIdsBelongToTheirCollections) {
    const auto parsed = HidDescriptorParser::Parse(kMouseInterface1);
    ASSERT_TRUE(parsed.ok);
    const HidPreparsedData& vendor = *parsed.collections[3];
    EXPECT_TRUE(vendor.OwnsReportId(HidReportType::Input, 4));
    EXPECT_TRUE(vendor.OwnsReportId(HidReportType::Output, 4));
    EXPECT_FALSE(vendor.OwnsReportId(HidReportType::Input, 3));
    EXPECT_TRUE(parsed.collections[2]->OwnsReportId(HidReportType::Input, 3));
    const HidValueCaps& payload = vendor.ValueCaps(HidReportType::Input)[0];
    EXPECT_EQ(payload.reportCount, 63);  // one usage takes every field
    EXPECT_EQ(payload.reportId, 4);
}

// Global items pushed and popped, an extended usage and a delimiter set must leave the same shape
// as the boot mouse in the table above.
TEST(HidDescriptorParser, PushPopExtendedUsagesAndDelimiters) {
    const auto parsed = HidDescriptorParser::Parse(kPushPopExtended);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const HidPreparsedData& data = *parsed.collections[0];
    EXPECT_EQ(data.ButtonCaps(HidReportType::Input)[0].usagePage, 0x09);
    const auto values = data.ValueCaps(HidReportType::Input);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].usagePage, 0x01);  // restored by pop
    EXPECT_EQ(values[0].usageMin, 0x38);   // extended usage
    EXPECT_EQ(values[1].usageMin, 0x30);   // first of the alias set
    EXPECT_EQ(values[1].bitOffset, 24u);
}

// An array field has one button cap whose usage range 0x00 to 0x65 is shared by all six slots,
// instead of one cap per usage.
TEST(HidDescriptorParser, ArrayUsagesShareTheirField) {
    const auto parsed = HidDescriptorParser::Parse(kBootKeyboard);
    ASSERT_TRUE(parsed.ok);
    const HidButtonCaps& keys = parsed.collections[0]->ButtonCaps(HidReportType::Input)[1];
    EXPECT_TRUE(keys.isArray);
    EXPECT_EQ(keys.usageMin, 0x00);
    EXPECT_EQ(keys.usageMax, 0x65);
    EXPECT_EQ(keys.reportCount, 6);
    // Six slots running from bit 24 to the end of the 72-bit (9-byte) input report leave 8 bits
    // per slot.
    EXPECT_EQ(keys.bitOffset, 24u);
    const HidButtonCaps& leds = parsed.collections[0]->ButtonCaps(HidReportType::Output)[0];
    EXPECT_EQ(leds.usagePage, 0x08);
    EXPECT_EQ(leds.usageMax, 5);
}

// A descriptor the parser must refuse, named for what is wrong with it.
struct MalformedCase {
    const char* name;
    std::vector<uint8_t> descriptor;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class ParserRefuses : public testing::TestWithParam<MalformedCase> {};

// Refusal is all or nothing: no collection from the already parsed part of a malformed descriptor
// is kept.
TEST_P(ParserRefuses, MalformedDescriptor) {
    const auto parsed = HidDescriptorParser::Parse(GetParam().descriptor);
    EXPECT_FALSE(parsed.ok);
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_TRUE(parsed.collections.empty());
}

// Each case breaks one rule: bytes cut short inside an item, unbalanced collections, a main item
// outside any collection, a pop with no push, report id 0, a report too long, a field over 32
// bits, or no collection at all.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ParserRefuses,
    testing::Values(
        MalformedCase{"Empty", {}},
        MalformedCase{"TruncatedItem", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x26, 0xFF}},
        MalformedCase{"TruncatedLongItem", {0xFE, 0x05, 0x10, 0x00}},
        MalformedCase{"EndWithoutCollection", {0x05, 0x01, 0xC0}},
        MalformedCase{"CollectionNeverClosed", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}},
        MalformedCase{"MainItemOutsideCollection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        MalformedCase{"PopWithoutPush", {0x05, 0x01, 0xB4}},
        MalformedCase{"ReportIdZero", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
        MalformedCase{
            "AbsurdReportLength",
            {0x09, 0x01, 0xA1, 0x01, 0x09, 0x01, 0x75, 0x08, 0x96, 0x00, 0x20, 0x81, 0x02, 0xC0}},
        MalformedCase{
            "FieldWiderThan32Bits",
            {0x09, 0x01, 0xA1, 0x01, 0x09, 0x01, 0x75, 0x40, 0x95, 0x01, 0x81, 0x02, 0xC0}},
        MalformedCase{"NoCollection", {0x05, 0x01, 0x09, 0x02}}),
    [](const testing::TestParamInfo<MalformedCase>& p) { return p.param.name; });

TEST(HidDescriptorParser, RefusesOverlongDescriptor) {
    std::vector<uint8_t> descriptor(kHidMaxDescriptorBytes + 1, 0x00);
    EXPECT_FALSE(HidDescriptorParser::Parse(descriptor).ok);
}

// Turns whitespace-separated hex words into bytes, so "05 01 a1" gives {0x05, 0x01, 0xA1}.
// std::stoul throws on a word with no hex digits, which fails the test.
std::vector<uint8_t> FromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    std::string word;
    while (in >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

// Returns the whole file as text. A file that cannot be opened yields an empty string, which the
// shared-data tests treat as absent data.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Captured descriptors of real devices kept with the tests.
TEST(HidDescriptorParser, ParsesCapturedDescriptors) {
    struct Captured {
        const char* file;
        size_t collections;
        uint16_t usagePage, usage, inputLength;
    };
    const Captured cases[] = {
        {"keyboard_979.hex", 1, 0x01, 0x06, 21},
        {"keyboard_ArrayKeyboard.hex", 1, 0x01, 0x06, 9},
        {"mouse_992.hex", 1, 0x01, 0x02, 4},
    };
    for (const Captured& c : cases) {
        SCOPED_TRACE(c.file);
        // WARDEN_TESTDATA_DIR comes from the build; a missing file reads as empty and fails the
        // next assert.
        const auto bytes = FromHex(ReadText(std::string(WARDEN_TESTDATA_DIR) + "/hid/" + c.file));
        ASSERT_FALSE(bytes.empty());
        const auto parsed = HidDescriptorParser::Parse(bytes);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        ASSERT_EQ(parsed.collections.size(), c.collections);
        EXPECT_EQ(parsed.collections[0]->Caps().usagePage, c.usagePage);
        EXPECT_EQ(parsed.collections[0]->Caps().usage, c.usage);
        EXPECT_EQ(parsed.collections[0]->Caps().inputReportByteLength, c.inputLength);
    }
}

// The whole shared collection, when present: every descriptor must give a
// clear outcome, and the well-formed ones must parse.
TEST(HidDescriptorParser, SharedCollectionOfRealDescriptors) {
    const std::string text =
        ReadText(std::string(WARDEN_SHARED_TESTDATA_DIR) + "/hid-descriptors.json");
    if (text.empty()) GTEST_SKIP() << "shared HID descriptors not available";
    size_t total = 0, parsed = 0;
    // Walks every `": "` in the JSON text. The value starts 4 characters later, past the quote,
    // colon, space and quote, and runs to the next quote.
    for (size_t at = text.find("\": \""); at != std::string::npos;
         at = text.find("\": \"", at + 1)) {
        const size_t end = text.find('"', at + 4);
        const std::string hex = text.substr(at + 4, end - at - 4);
        // Values with anything other than hex digits and spaces, such as names or other strings,
        // are not descriptors; they are skipped without being counted.
        if (hex.find_first_not_of("0123456789abcdefABCDEF ") != std::string::npos) continue;
        ++total;
        const auto result = HidDescriptorParser::Parse(FromHex(hex));
        if (result.ok) {
            ++parsed;
            for (const auto& c : result.collections) {
                EXPECT_LE(c->Caps().inputReportByteLength, kHidMaxReportBytes);
            }
        }
    }
    // Finding fewer than 100 descriptors fails the test, as does any found descriptor that does
    // not parse.
    EXPECT_GE(total, 100u);
    EXPECT_EQ(parsed, total);
}

// Report lengths of a few shared descriptors, worked out by hand from their
// main items (bits summed per report id, rounded up to bytes, plus the id
// byte, which counts even when the descriptor numbers no reports).
TEST(HidDescriptorParser, SharedDescriptorsGiveHandCountedLengths) {
    const std::string text =
        ReadText(std::string(WARDEN_SHARED_TESTDATA_DIR) + "/hid-descriptors.json");
    if (text.empty()) GTEST_SKIP() << "shared HID descriptors not available";
    struct Lengths {
        uint16_t usagePage, usage, input, output, feature;
    };
    struct HandCounted {
        const char* name;
        std::vector<Lengths> collections;
    };
    const HandCounted cases[] = {
        // 8 modifier bits + 6 key bytes = 7 bytes.
        {"keyboard_PlainKeyboard", {{0x01, 0x06, 8, 0, 0}}},
        // 16 button bits, X and Y 16 bits each, wheel and pan 8 bits each.
        {"mouse_WheelMouse", {{0x01, 0x02, 9, 0, 0}}},
        // Report 1: 3 flag bits, 5-bit contact id, X and Y 16 bits; feature
        // report 2: one byte.
        {"mt_59839", {{0x0D, 0x04, 6, 0, 2}}},
        // Mouse: report 1 has 5 buttons, 3 pad bits, wheel and pan (3
        // bytes), report 2 two 12-bit axes (3 bytes); consumer report 3
        // eight 1-bit controls.
        {"mouse_TwoWheelMouse", {{0x01, 0x02, 4, 0, 0}, {0x0C, 0x01, 2, 0, 0}}},
        // Two fingers of 48 bits and a contact count byte (13 bytes), feature
        // report 2 one byte; vendor report 0xA6 34 bytes in, 0xA5 6 out.
        {"mt_52372", {{0x0D, 0x04, 14, 0, 2}, {0xFF00, 0x01, 35, 7, 0}}},
    };
    for (const HandCounted& c : cases) {
        SCOPED_TRACE(c.name);
        // The quotes on both sides keep a name from matching inside a longer key that starts or
        // ends with the same text.
        const std::string key = std::string("\"") + c.name + "\": \"";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        const size_t begin = at + key.size();
        const auto parsed =
            HidDescriptorParser::Parse(FromHex(text.substr(begin, text.find('"', begin) - begin)));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        ASSERT_EQ(parsed.collections.size(), c.collections.size());
        for (size_t i = 0; i < c.collections.size(); ++i) {
            SCOPED_TRACE(i);
            const HidCaps& caps = parsed.collections[i]->Caps();
            const Lengths& e = c.collections[i];
            EXPECT_EQ(caps.usagePage, e.usagePage);
            EXPECT_EQ(caps.usage, e.usage);
            EXPECT_EQ(caps.inputReportByteLength, e.input);
            EXPECT_EQ(caps.outputReportByteLength, e.output);
            EXPECT_EQ(caps.featureReportByteLength, e.feature);
        }
    }
}

}  // namespace
}  // namespace warden
