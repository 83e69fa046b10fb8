/*
 * Tests the ASCII text helpers: case-insensitive compare, equality and search, printf-style Format
 * with short and long output, lowercasing, and FillCount, which fills only the first count in a
 * message.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"

namespace warden {
namespace {

// CompareNoCase must return exactly -1, 0 or 1, and EqualsNoCase must agree with it on 0.
TEST(Text, CaseInsensitiveComparison) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"VID_320F", "vid_320f", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"Ä", "ä", -1},  // only ASCII folds
        {"&MI_01&Col04", "&mi_01&col04", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.expected == 0) << c.a << " vs " << c.b;
    }
}

TEST(Text, ContainsNoCaseFindsFragments) {
    EXPECT_TRUE(ContainsNoCase("\\\\?\\hid#VID_320F&PID_220F&MI_01", "vid_320f"));
    EXPECT_FALSE(ContainsNoCase("hid#vid_320f", "pid_"));
    // An empty fragment is found in any text.
    EXPECT_TRUE(ContainsNoCase("anything", ""));
}

TEST(Text, FormatHandlesShortAndLongOutput) {
    // Multibyte UTF-8 in the format passes through unchanged.
    EXPECT_EQ(Format("软件标示：%d", 49152), "软件标示：49152");
    const std::string longText(1000, 'x');
    // Output of 1001 characters must come back whole.
    EXPECT_EQ(Format("%s!", longText.c_str()), longText + "!");
    EXPECT_EQ(ToLowerAscii("MI_01&COL04"), "mi_01&col04");
}

// FillCount puts the value only in the first "%d"; every other percent sequence, even "%n" or
// "%%", stays literal.
TEST(Text, FillCountReplacesOnlyTheFirstCountAndLeavesOtherPercentSignsAlone) {
    const struct {
        const char* text;
        int value;
        const char* shown;
    } cases[] = {
        {"Remove at least %d events.", 12, "Remove at least 12 events."},
        {"%s %n %x 100%% %d", 3, "%s %n %x 100%% 3"},
        {"%d then %d", 7, "7 then %d"},
        {"no number here %", 5, "no number here %"},
        {"至少删除 %d 个事件", -1, "至少删除 -1 个事件"},
        {"", 1, ""},
    };
    // An empty text and a text with no "%d" come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(FillCount(c.text, c.value), c.shown) << c.text;
}

}  // namespace
}  // namespace warden
