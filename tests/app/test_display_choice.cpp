/*
 * Table-driven checks of ChooseDisplay: each Case pairs a three-flag DisplayEnvironment and a
 * windowless flag with the expected DisplayChoice, and the single parameterised test runs every
 * row.
 */
#include <gtest/gtest.h>

#include "app/DisplayChoice.h"

namespace warden {
namespace {

struct Case {
    const char* name;
    DisplayEnvironment environment;
    bool windowless;
    DisplayChoice expected;
};

class DisplayChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayChoiceTest, PicksThePlatformBeforeQtCanAbort) {
    const Case& c = GetParam();
    EXPECT_EQ(ChooseDisplay(c.environment, c.windowless), c.expected);
}

// As the rows read: a true first flag keeps Unchanged; otherwise a true second flag gives Xcb;
// with neither, windowless gives Offscreen, the third flag alone Unchanged, none NoDisplay.
INSTANTIATE_TEST_SUITE_P(
    Starts, DisplayChoiceTest,
    ::testing::Values(
        Case{"UserChoiceWins", {true, true, true}, false, DisplayChoice::Unchanged},
        Case{"UserChoiceWithoutDisplay", {true, false, false}, false, DisplayChoice::Unchanged},
        Case{"XWhenNamed", {false, true, false}, false, DisplayChoice::Xcb},
        Case{"XEvenUnderWayland", {false, true, true}, false, DisplayChoice::Xcb},
        Case{"XForAScreenshot", {false, true, false}, true, DisplayChoice::Xcb},
        Case{"WaylandOnlyLeftToQt", {false, false, true}, false, DisplayChoice::Unchanged},
        Case{"NoDisplayWindowless", {false, false, false}, true, DisplayChoice::Offscreen},
        Case{"NoDisplayForAWindow", {false, false, false}, false, DisplayChoice::NoDisplay}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace warden
