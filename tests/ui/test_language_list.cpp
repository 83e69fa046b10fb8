/*
 * Tests for the language list: ReadLanguageList loads the shipped config file, ParseLanguageList
 * refuses malformed text as a whole, ChooseLanguageIndex picks an entry by a stored id or else by
 * a locale string, and MessagesLocale reads the locale from environment variables that
 * LocaleLanguageIndex then maps to an index. The choice cases all run against one fixed two-entry
 * list, with the Chinese entry at index 0 and English at index 1.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "ui/LanguageList.h"

namespace warden {
namespace {

// The order matters: every expected index in the choice cases refers to a position in this list.
std::vector<LanguageEntry> TwoLanguages() {
    return {{"简体中文", "lan_cn.xml", "language_name_cn", 2052},
            {"English", "lan_en.xml", "language_name_en", 1033}};
}

TEST(LanguageList, ShippedListNamesChineseThenEnglish) {
    const auto list = ReadLanguageList(WARDEN_SOURCE_DIR "/data/DefaultData/Language.config");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].file, "lan_cn.xml");
    EXPECT_EQ((*list)[1].file, "lan_en.xml");
    // Only the ids' being distinct is checked, so a choice by stored id can tell the two shipped
    // entries apart without the test fixing their values.
    EXPECT_NE((*list)[0].id, (*list)[1].id);
}

struct ListCase {
    const char* name;
    const char* text;
};

class RefusedList : public testing::TestWithParam<ListCase> {};

TEST_P(RefusedList, GivesNoList) {
    EXPECT_FALSE(ParseLanguageList(GetParam().text).has_value());
}

// Every case must give no list at all. OneBadElement shows that a single bad element refuses the
// whole list rather than being skipped, IdAsText and FractionalId show the id must be a whole JSON
// number, and FileLeavesSkin shows a file path that climbs with ../ is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedList,
    testing::Values(
        ListCase{"Empty", ""}, ListCase{"NotJson", "{\"Language\":["}, ListCase{"NotObject", "[]"},
        ListCase{"NoArray", "{\"Language\":{}}"}, ListCase{"EmptyArray", "{\"Language\":[]}"},
        ListCase{"IdAsText", R"({"Language":[{"Language_name":"E","Language_file":"lan_en.xml",
                  "Language_text":"k","Language_ID":"1033"}]})"},
        ListCase{"FractionalId", R"({"Language":[{"Language_name":"E","Language_file":"a.xml",
                  "Language_text":"k","Language_ID":1.5}]})"},
        ListCase{"MissingKey", R"({"Language":[{"Language_name":"E","Language_file":"a.xml",
                  "Language_ID":1}]})"},
        ListCase{"FileLeavesSkin", R"({"Language":[{"Language_name":"E",
                  "Language_file":"../../etc/passwd","Language_text":"k","Language_ID":1}]})"},
        ListCase{"OneBadElement", R"({"Language":[{"Language_name":"E","Language_file":"a.xml",
                  "Language_text":"k","Language_ID":1}, 7]})"}),
    [](const auto& p) { return std::string(p.param.name); });

// A missing file and a directory path both give no list, not an empty one.
TEST(LanguageList, UnreadableFileGivesNoList) {
    test::TempDir dir;
    EXPECT_FALSE(ReadLanguageList(dir / "missing.config").has_value());
    EXPECT_FALSE(ReadLanguageList(dir.Path()).has_value());
}

struct ChoiceCase {
    const char* name;
    std::optional<std::string> stored;
    const char* locale;
    size_t index;
};

class LanguageChoice : public testing::TestWithParam<ChoiceCase> {};

// A stored value whose leading number matches an entry's id wins over the locale, so " 2052abc"
// still picks 0. When the stored value names no id ("7"), has no number ("English") or is empty,
// the locale decides: zh_CN, zh_TW and plain zh pick 0, while C, POSIX, empty and de_DE pick the
// English entry at 1.
TEST_P(LanguageChoice, PicksStoredIdElseLocale) {
    EXPECT_EQ(ChooseLanguageIndex(TwoLanguages(), GetParam().stored, GetParam().locale),
              GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoice,
                         testing::Values(ChoiceCase{"NoneC", std::nullopt, "C", 1},
                                         ChoiceCase{"NonePosix", std::nullopt, "POSIX", 1},
                                         ChoiceCase{"NoneUnset", std::nullopt, "", 1},
                                         ChoiceCase{"NoneChinese", std::nullopt, "zh_CN.UTF-8", 0},
                                         ChoiceCase{"NoneTaiwan", std::nullopt, "zh_TW", 0},
                                         ChoiceCase{"NoneGerman", std::nullopt, "de_DE.UTF-8", 1},
                                         ChoiceCase{"StoredChineseOverridesC", "2052", "C", 0},
                                         ChoiceCase{"StoredEnglishOverridesZh", "1033",
                                                    "zh_CN.UTF-8", 1},
                                         ChoiceCase{"LeadingNumberCounts", " 2052abc", "C", 0},
                                         ChoiceCase{"UnknownIdLocale", "7", "zh_CN", 0},
                                         ChoiceCase{"NoNumberLocale", "English", "C", 1},
                                         ChoiceCase{"EmptyStoredLocale", "", "zh", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The result stays inside the list: with a single entry, a non-Chinese locale gives 0 rather than
// the English index 1.
TEST(LanguageChoice, LocaleNeverPointsPastTheList) {
    const std::vector<LanguageEntry> one{{"简体中文", "lan_cn.xml", "k", 2052}};
    EXPECT_EQ(ChooseLanguageIndex(one, std::nullopt, "C"), 0u);
}

// The empty LC_ALL is skipped and LC_MESSAGES is taken before LANG, so the C in LANG plays no
// part; LocaleLanguageIndex(2) then maps that zh locale to index 0 of a two-entry list.
TEST(LanguageChoice, FirstNonEmptyLocaleVariableCounts) {
    test::ScopedEnv all("LC_ALL", "");
    test::ScopedEnv messages("LC_MESSAGES", "zh_CN.UTF-8");
    test::ScopedEnv lang("LANG", "C");
    EXPECT_EQ(MessagesLocale(), "zh_CN.UTF-8");
    EXPECT_EQ(LocaleLanguageIndex(2), 0u);
}

}  // namespace
}  // namespace warden
