/*
 * Checks the small JSON file that records the last update check. ParseLastCheckDate accepts only
 * an object whose updatelasttime member is an object holding a string value made of three
 * dash-separated numbers. It returns nullopt for anything else, including markup, numbers, two or
 * four parts and text that is not JSON. LastCheckDate returns the stored date, or stores and
 * returns the given date when none is stored. Writes go through the queued file writer, so
 * FileWrites().Flush must run before the file is read back.
 */
#include <gtest/gtest.h>

#include "platform/JsonFile.h"
#include "platform/QueuedFileWriter.h"
#include "support/TempDir.h"
#include "update/UpdateTimeFile.h"

namespace warden {
namespace {

TEST(UpdateTimeFile, OnlyADateAsWrittenIsRead) {
    struct Case {
        const char* text;
        std::optional<std::string> date;
    };
    const Case cases[] = {
        {R"({"updatelasttime":{"value":"2026-3-7"}})", "2026-3-7"},
        {R"({"updatelasttime":{"value":"2026-12-13"}})", "2026-12-13"},
        {R"({"updatelasttime":{"value":""}})", std::nullopt},
        {R"({"updatelasttime":{"value":"2026-3"}})", std::nullopt},
        {R"({"updatelasttime":{"value":"2026-3-7-1"}})", std::nullopt},
        {R"({"updatelasttime":{"value":"<b>2026</b>-3-7"}})", std::nullopt},
        {R"({"updatelasttime":{"value":20260307}})", std::nullopt},
        {R"({"updatelasttime":"2026-3-7"})", std::nullopt},
        {R"(["updatelasttime"])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLastCheckDate(c.text), c.date) << c.text;
}

TEST(UpdateTimeFile, AMissingDateIsTodayAndIsStored) {
    test::TempDir folder;
    const auto file = folder / "updatetime.config";
    EXPECT_EQ(LastCheckDate(file, "2026-1-2"), "2026-1-2");
    EXPECT_EQ(LastCheckDate(file, "2027-5-6"), "2026-1-2") << "the stored date stays";
    ASSERT_TRUE(StoreLastCheckDate(file, "2027-5-6"));
    FileWrites().Flush(1000);
    EXPECT_EQ(ParseLastCheckDate(readjsonFile(file)), "2027-5-6");
}

TEST(UpdateTimeFile, DateTextHasNoLeadingZeros) {
    std::tm date{};
    date.tm_year = 2026 - 1900;
    // tm_mon counts from zero, so 2 is the third month and prints as 3, with no padding.
    date.tm_mon = 2;
    date.tm_mday = 7;
    EXPECT_EQ(DateText(date), "2026-3-7");
}

}  // namespace
}  // namespace warden
