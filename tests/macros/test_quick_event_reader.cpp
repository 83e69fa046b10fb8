/*
 * Checks that ReadEventsQuickly either declines a text or returns exactly what
 * ParseMacroEventsTree builds from it. It also checks that ParseMacroEvents matches the tree
 * reader in validity and result. Each case states whether the quick reader should take its text.
 * Declined cases cover numbers it does not read, escapes, comments, a byte order mark, malformed
 * or truncated structure, a NUL and deep nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "macros/MacroFiles.h"
#include "macros/QuickEventReader.h"

namespace warden {
namespace {

// One input text, its gtest name suffix, and whether the quick reader is expected to accept it.
struct QuickCase {
    std::string name;
    std::string text;
    bool quick;  // taken by the quick reader
};

class QuickEventReaderCases : public testing::TestWithParam<QuickCase> {};

// Whatever the quick reader takes, it reads as the general reader does.
TEST_P(QuickEventReaderCases, AgreesWithTheGeneralReader) {
    const QuickCase& c = GetParam();
    const std::optional<MacroRecord> quick = ReadEventsQuickly(c.text);
    EXPECT_EQ(quick.has_value(), c.quick);
    MacroRecord general;
    const bool valid = ParseMacroEventsTree(c.text, general);
    if (quick) {
        EXPECT_TRUE(valid);
        // Equality here covers oddly typed members, duplicate keys and out-of-range numbers, so
        // the quick reader must convert them as the general one does.
        EXPECT_EQ(*quick, general);
    }
    MacroRecord both;
    // ParseMacroEvents must agree with the tree reader whether or not the quick path took the
    // text, so callers cannot tell which path ran.
    EXPECT_EQ(ParseMacroEvents(c.text, both), valid);
    EXPECT_EQ(both, general);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuickEventReaderCases,
    testing::Values(
        QuickCase{"StyledFile",
                  "{\r\n   \"Events\" : [\r\n      {\r\n         \"Action\" : \"down\",\r\n"
                  "         \"Button\" : 4,\r\n         \"Delay\" : \"120\",\r\n"
                  "         \"Type\" : 10\r\n      }\r\n   ],\r\n   \"Guid\" : \"g\",\r\n"
                  "   \"MacroName\" : \"m\",\r\n   \"Version\" : 64\r\n}\r\n",
                  true},
        QuickCase{
            "OddMembers",
            R"({"Events":[{"Action":true,"Button":-300,"Delay":70000,"Type":true},)"
            R"(null,7,[1,{"a":[]}],{"Delay":"  -12x","Button":"4","Type":{"x":1}},)"
            R"({"Action":"DOWN","Action":"up","Delay":999999999999999999}],"x":{"y":[false]}})",
            true},
        QuickCase{"RepeatedEventsKeepsTheLast",
                  R"({"Events":[{"Type":1}],"Events":[{"Type":2},{"Type":3}]})", true},
        QuickCase{"EmptyEvents", R"({"Events":[]})", true},
        QuickCase{"Fraction", R"({"Events":[{"Delay":1.5}]})", false},
        QuickCase{"Exponent", R"({"Events":[{"Button":1e2}]})", false},
        QuickCase{"HugeNumber", R"({"Events":[{"Delay":12345678901234567890}]})", false},
        QuickCase{"Escape", R"({"Events":[{"Action":"do\u0077n"}]})", false},
        QuickCase{"Comment", "{\"Events\":[] // note\n}", false},
        QuickCase{"ByteOrderMark", "\xEF\xBB\xBF{\"Events\":[]}", false},
        QuickCase{"TrailingText", R"({"Events":[]} x)", false},
        QuickCase{"NoEvents", R"({"Event":[]})", false},
        QuickCase{"EventsNotAList", R"({"Events":{}})", false}, QuickCase{"RootList", "[]", false},
        QuickCase{"Truncated", R"({"Events":[{"Type":)", false},
        QuickCase{"Nul", std::string("{\"Events\":[\0]}", 15), false},
        QuickCase{"Empty", "", false}),
    [](const testing::TestParamInfo<QuickCase>& p) { return p.param.name; });

// A hundred nested arrays outside Events make the quick reader decline, while the full parser
// still accepts the text.
TEST(QuickEventReader, DeepNestingIsLeftToTheGeneralReader) {
    const std::string deep =
        R"({"Events":[],"x":)" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_FALSE(ReadEventsQuickly(deep).has_value());
    MacroRecord events;
    EXPECT_TRUE(ParseMacroEvents(deep, events));
}

}  // namespace
}  // namespace warden
