/*
 * Tests the light-name readers against JSON data. FillLightNameLists fills one page's effect
 * names, visibility flags and area names into a LightNameLists from a defaults value.
 * LoadLightNameLists fills the custom names from a configuration file's LightInfo page.
 * ReadCustomLightSteps reads the steps of one custom entry from the file its Guid names in the
 * configuration folder. The cases cover the shipped default file, absent pages, damaged entries
 * and Guids shaped like paths.
 */
#include <gtest/gtest.h>

#include "profiles/LightConfig.h"
#include "profiles/ProfileTestSupport.h"

namespace warden {
namespace {

using test::Parse;

TEST(LightConfig, TheShippedDefaultNamesEveryEffectOfEveryPage) {
    const Json::Value defaults = ReadJsonValue(std::filesystem::path(WARDEN_SOURCE_DIR) /
                                               "data/DefaultData" / kDefaultLightFileName);
    // Effect counts for pages 0 to 3 of the shipped file; both effectNames and effectVisible are
    // checked against them, so the two lists must stay the same length.
    const size_t expected[] = {25, 9, 9, 9};
    for (int page = 0; page < 4; ++page) {
        LightNameLists lists;
        FillLightNameLists(defaults, Json::Value(), page, lists);
        EXPECT_EQ(lists.effectNames.size(), expected[page]) << page;
        EXPECT_EQ(lists.effectVisible.size(), expected[page]) << page;
        EXPECT_FALSE(lists.areaNames.empty()) << page;
        // rfind with position 0 only matches at the start, so this checks that every name begins
        // with "light_".
        for (const auto& name : lists.effectNames) EXPECT_EQ(name.rfind("light_", 0), 0u) << name;
    }
}

TEST(LightConfig, AMissingPageLeavesTheListsAsTheyWere) {
    // Two effect pages; the second area entry is the number 7 rather than a list.
    const Json::Value defaults = Parse(R"({"DefaultLightName":[[{"LightName":"a","visible":1}],
        [{"LightName":"b","visible":0}]],"AreaLightName":[["x"],7]})");
    LightNameLists lists;
    lists.effectNames = {"previous"};
    lists.areaNames = {"area"};
    // Page 2 does not exist, so the earlier "previous" content must survive.
    FillLightNameLists(defaults, Json::Value(), 2, lists);
    EXPECT_EQ(lists.effectNames, std::vector<std::string>{"previous"});
    FillLightNameLists(defaults, Json::Value(), 1, lists);
    EXPECT_EQ(lists.effectNames, std::vector<std::string>{"b"});
    EXPECT_EQ(lists.effectVisible, std::vector<bool>{false});
    // Page 1 replaces the effect lists, but the area entry 7 is not a list, so the old area names
    // stay.
    EXPECT_EQ(lists.areaNames, std::vector<std::string>{"area"}) << "7 is not a list";
}

TEST(LightConfig, HiddenAndDamagedEffectsKeepTheirPlaces) {
    // The third entry is the number 5, not an object.
    const Json::Value defaults = Parse(R"({"DefaultLightName":[[{"LightName":"a","visible":true},
        {"LightName":"b","visible":false},5,{"LightName":"d","visible":true}]]})");
    LightNameLists lists;
    FillLightNameLists(defaults, Json::Value(), 0, lists);
    // The damaged entry becomes an empty name and a hidden flag in its own slot, so index 3 still
    // means "d".
    EXPECT_EQ(lists.effectNames, (std::vector<std::string>{"a", "b", "", "d"}));
    EXPECT_EQ(lists.effectVisible, (std::vector<bool>{true, false, false, true}));
}

TEST(LightConfig, CustomNamesComeFromThePageIndex) {
    test::TempDir dir;
    test::WriteText(
        dir / "tavix_light.config",
        R"({"LightInfo":[[{"LightName":"kb","Guid":"g0"}],[{"LightName":"ms","Guid":"g1"}]]})");
    LightNameLists lists;
    // The defaults path does not exist; the custom names still come from LightInfo page 1.
    LoadLightNameLists(dir / "missing.json", dir / "tavix_light.config", 1, lists);
    EXPECT_EQ(lists.customNames, std::vector<std::string>{"ms"});
}

TEST(LightConfig, StepFilesResolveBesideTheConfigurationOnly) {
    test::TempDir dir;
    // The step file is named by the Guid plus ".light" and sits in the configuration folder.
    test::WriteText(dir / "g1.light", R"({"LEDEffectList":[{"LEDREGMode":5,"Time":true}]})");
    const Json::Value config = Parse(R"({"LightInfo":[[{"Guid":"g1"}],
        [{"Guid":"g1"},{"Guid":"../g1"},{"Guid":"/tmp/g1"},{"Guid":".."},{"Guid":"absent"}]]})");
    const auto steps = ReadCustomLightSteps(config, dir.Path(), 1, 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].mode, 5);
    EXPECT_EQ(steps[0].time, 1u) << "true reads as 1";
    // Entries 1 to 4 climb out of the folder, are absolute or name no file; 5 and -1 fall outside
    // page 1's entries 0 to 4. Each gives no steps.
    for (int custom : {1, 2, 3, 4, 5, -1}) {
        EXPECT_TRUE(ReadCustomLightSteps(config, dir.Path(), 1, custom).empty()) << custom;
    }
    // Page 0 entry 0 names the same Guid, so it resolves as well.
    EXPECT_EQ(ReadCustomLightSteps(config, dir.Path(), 0, 0).size(), 1u);
}

}  // namespace
}  // namespace warden
