/*
 * Tests the profile name rules. A table of cases drives NormaliseProfileName: control characters
 * are dropped, outer blanks are trimmed, inner blanks are kept, each byte of bad UTF-8 is
 * replaced, and names are cut at 64 code points, with slashes and dots kept as plain text.
 * Separate tests check FoldProfileName's case-insensitive comparison form and FitProfileName,
 * which shortens a base so that a suffix fits.
 */
#include <gtest/gtest.h>

#include <string>

#include "profiles/ProfileName.h"

namespace warden {
namespace {

// label becomes the generated test name, input is passed to NormaliseProfileName, and stored is
// the exact expected result.
struct NameCase {
    const char* label;
    std::string input;
    std::string stored;
};

class NormaliseProfileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NormaliseProfileNameTest, StoresTheNameByTheOneRule) {
    EXPECT_EQ(NormaliseProfileName(GetParam().input), GetParam().stored);
}

// The name generator returns each label, so labels must be unique identifiers. The 2- and 3-byte
// bad sequences yield 2 and 3 replacements, one per byte.
INSTANTIATE_TEST_SUITE_P(
    Names, NormaliseProfileNameTest,
    ::testing::Values(
        NameCase{"Plain", "Game", "Game"}, NameCase{"SlashIsText", "a/b", "a/b"},
        NameCase{"DotsAreText", "..", ".."},
        NameCase{"ControlsDropped", std::string("A\tB\nC\x7f\x01", 8), "ABC"},
        NameCase{"C1ControlDropped", "x\xc2\x85y", "xy"},
        NameCase{"BlanksTrimmed", " \xe3\x80\x80 Game \xc2\xa0", "Game"},
        NameCase{"InnerBlanksKept", "My  Game", "My  Game"},
        NameCase{"BadUtf8Replaced",
                 "a\xff"
                 "b",
                 "a\xef\xbf\xbd"
                 "b"},
        NameCase{"OverlongReplaced", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        NameCase{"SurrogateReplaced", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        NameCase{"TruncatedSequenceReplaced", "ok\xe4\xb8", "ok\xef\xbf\xbd\xef\xbf\xbd"},
        NameCase{"CutAt64CodePoints", std::string(10000, 'x'), std::string(64, 'x')},
        NameCase{"CutCountsCodePoints",
                 [] {
                     std::string s;
                     // 70 repeats of a multi-byte sequence go in; 64 whole repeats come out, so
                     // the cut counts code points, not bytes.
                     for (int i = 0; i < 70; ++i) s += "\xe4\xb8\xad";
                     return s;
                 }(),
                 [] {
                     std::string s;
                     for (int i = 0; i < 64; ++i) s += "\xe4\xb8\xad";
                     return s;
                 }()},
        NameCase{"BlankAfterCutTrimmed", std::string(63, 'x') + " y", std::string(63, 'x')},
        NameCase{"OnlyBlanksAndControlsIsEmpty", " \t\r\n ", ""}),
    [](const auto& p) { return std::string(p.param.label); });

// Folding makes upper- and lower-case spellings compare equal; text without case passes through
// unchanged.
TEST(FoldProfileName, FoldsUnicodeCaseSimply) {
    EXPECT_EQ(FoldProfileName("ÄRGER"), FoldProfileName("ärger"));
    EXPECT_EQ(FoldProfileName("PROFILE1"), "profile1");
    EXPECT_EQ(FoldProfileName("ΟΔΟΣ"), FoldProfileName("οδος"));
    EXPECT_EQ(FoldProfileName("Straße"), FoldProfileName("STRAẞE"));
    EXPECT_EQ(FoldProfileName("ПРОФИЛЬ"), FoldProfileName("профиль"));
    EXPECT_EQ(FoldProfileName("中文"), "中文");
}

// Folding does not normalise, so these two spellings stay distinct names.
TEST(FoldProfileName, KeepsCanonicallyEquivalentSpellingsApart) {
    // "é" precomposed and as "e" + combining acute.
    EXPECT_NE(FoldProfileName("\xc3\xa9"), FoldProfileName("e\xcc\x81"));
}

// A 64-character base plus the 5-character " copy" would be 69, so the base is cut to 59 and the
// result stays at 64. A short base is left whole.
TEST(FitProfileName, CutsTheBaseSoTheSuffixFits) {
    const std::string base(64, 'g');
    const std::string fitted = FitProfileName(base, " copy");
    EXPECT_EQ(fitted, std::string(59, 'g') + " copy");
    EXPECT_EQ(FitProfileName("Game", " copy"), "Game copy");
}

}  // namespace
}  // namespace warden
