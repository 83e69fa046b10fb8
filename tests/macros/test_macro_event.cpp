/*
 * Tests how single macro events are read and written: ParseDelayText for delay strings,
 * EventFromJson for JSON elements of any shape, and EventToJson with a delay written as text or as
 * a number. Reading is lenient. Wrong types become zero, and numbers too large for their field
 * saturate or keep their low byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "macros/MacroEvent.h"
#include "platform/JsonFile.h"

namespace warden {
namespace {

// A delay string and the value it must parse to.
struct DelayCase {
    std::string text;
    int32_t delay;
};

class DelayText : public testing::TestWithParam<DelayCase> {};

// Leading whitespace and a sign are accepted and parsing stops at the first non-digit, so "
// \t42ms" gives 42. Text with no digits, including the empty string, gives 0.
TEST_P(DelayText, ReadsLikeTheFilesAlwaysWere) {
    EXPECT_EQ(ParseDelayText(GetParam().text), GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DelayText,
    testing::Values(DelayCase{"250", 250}, DelayCase{"0", 0}, DelayCase{"  \t42ms", 42},
                    DelayCase{"+7", 7}, DelayCase{"-5", -5}, DelayCase{"abc", 0}, DelayCase{"", 0},
                    DelayCase{"70000", 70000}, DelayCase{"99999999999999999999", 2147483647},
                    DelayCase{"-99999999999999999999", -2147483647 - 1}),
    [](const testing::TestParamInfo<DelayCase>& p) { return "Case" + std::to_string(p.index); });

struct ElementCase {
    std::string name;
    std::string json;
    MacroEvent event;
};

class EventElements : public testing::TestWithParam<ElementCase> {};

// The JSON is parsed first, so a malformed case fails here rather than in the comparison.
TEST_P(EventElements, ReadAsTheirEvent) {
    Json::Value element;
    ASSERT_TRUE(ParseJsonText(GetParam().json, element));
    EXPECT_EQ(EventFromJson(element), GetParam().event);
}

// An Action other than "down" reads as a release and a missing Delay reads as 0. Button 300 keeps
// its low byte: 300 - 256 = 44.
INSTANTIATE_TEST_SUITE_P(
    Elements, EventElements,
    testing::Values(ElementCase{"KeyPress",
                                R"({"Action":"down","Button":4,"Delay":"120","Type":10})",
                                {kEventKey, true, 4, 120}},
                    ElementCase{"NumericZeroDelay",
                                R"({"Action":"up","Button":1,"Delay":0,"Type":1})",
                                {kEventMouseButton, false, 1, 0}},
                    ElementCase{"OtherActionIsRelease",
                                R"({"Action":"press","Button":2,"Type":1})",
                                {kEventMouseButton, false, 2, 0}},
                    ElementCase{"WrongTypesReadAsZero",
                                R"({"Action":1,"Button":"4","Delay":[1],"Type":{"a":1}})",
                                {}},
                    ElementCase{"ButtonKeepsLowByte",
                                R"({"Action":"down","Button":300,"Type":4})",
                                {kEventMoveX, true, 44, 0}},
                    ElementCase{"HugeNumbersSaturate",
                                R"({"Delay":1e300,"Type":18446744073709551615})",
                                {0xFF, false, 0, 2147483647}},
                    ElementCase{"NullIsZeros", "null", {}},
                    ElementCase{"ArrayIsZeros", "[1,2,3]", {}}),
    [](const testing::TestParamInfo<ElementCase>& p) { return p.param.name; });

// The text form writes the delay as the string "95". The number form writes an int, and reading
// the text form back gives the original event, so string delays read as numbers.
TEST(MacroEvent, WritesDelayAsTextOrNumber) {
    const MacroEvent event{kEventMoveY, true, 7, 95};
    const Json::Value text = EventToJson(event, DelayForm::Text);
    EXPECT_EQ(text["Action"].asString(), "down");
    EXPECT_EQ(text["Button"].asInt(), 7);
    EXPECT_EQ(text["Delay"].asString(), "95");
    EXPECT_EQ(text["Type"].asInt(), 5);
    EXPECT_TRUE(EventToJson(event, DelayForm::Number)["Delay"].isInt());
    EXPECT_EQ(EventFromJson(text), event);
}

}  // namespace
}  // namespace warden
