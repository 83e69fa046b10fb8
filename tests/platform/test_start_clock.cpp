/*
 * Tests StartTicksOfStatLine on /proc-style stat lines and checks that the process start clock
 * gives a non-negative age. Each case builds a line whose field 22 holds the start ticks, using
 * kMiddle for fields 3 to 21, and expects either the ticks or nullopt.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/StartClock.h"

namespace warden {
namespace {

// Fields 3..21 of a stat line before the start time (field 22).
const std::string kMiddle = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ";

struct StatCase {
    const char* name;
    std::string line;
    std::optional<long long> ticks;
};

// Makes gtest print each case by its name instead of dumping its bytes.
void PrintTo(const StatCase& c, std::ostream* os) {
    *os << c.name;
}

class StartTicks : public ::testing::TestWithParam<StatCase> {};

TEST_P(StartTicks, OfStatLine) {
    EXPECT_EQ(StartTicksOfStatLine(GetParam().line), GetParam().ticks);
}

// Trace of "Plain": "42 (warden)" plus kMiddle puts 12345 in field 22. In
// "NameWithSpacesAndParens", the command "a) b (c)" has spaces and parentheses, so fields can only
// be counted after its last ')'. A missing field, a missing name in parentheses, non-digits, a
// sign, overflow or an empty line give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartTicks,
    ::testing::Values(StatCase{"Plain", "42 (warden)" + kMiddle + "12345 99 7", 12345},
                      StatCase{"NameWithSpacesAndParens", "42 (a) b (c))" + kMiddle + "777 1", 777},
                      StatCase{"EndsAtTheField", "42 (warden)" + kMiddle + "5", 5},
                      StatCase{"Short", "42 (warden) S 1 2 3", std::nullopt},
                      StatCase{"NoCommandName", "42 warden S 1 2", std::nullopt},
                      StatCase{"NotANumber", "42 (warden)" + kMiddle + "12x45 9", std::nullopt},
                      StatCase{"Negative", "42 (warden)" + kMiddle + "-3 9", std::nullopt},
                      StatCase{"TooLarge", "42 (warden)" + kMiddle + "99999999999999999999999 9",
                               std::nullopt},
                      StatCase{"Empty", "", std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// The elapsed time since process start must not be negative.
TEST(StartClock, ThisProcessStartedInThePast) {
    EXPECT_GE(MillisecondsSinceProcessStart(), 0);
}

}  // namespace
}  // namespace warden
