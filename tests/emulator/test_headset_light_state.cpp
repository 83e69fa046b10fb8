// The emulated headset's lights: reports decoded into the zones of their
// target, a log of fixed size, the dump of both, written at most once a
// second for light and at the end.

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>

#include "emulator/CEmulatedFirmware.h"
#include "emulator/CHeadsetLightState.h"
#include "emulator/Emulation.h"
#include "emulator/EmulatorDump.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/TempDir.h"
#include "transport/CHidConnection.h"

namespace warden {
namespace {

using Report = CHeadsetLightState::Report;

// Builds a full-size report with id 0xFF, a target and a group. Byte 3 stays zero. Bytes from 4
// onward count up from first and wrap past 255, so each zone's value can be checked as first plus
// the zone's index.
Report MakeReport(uint8_t target, uint8_t group, uint8_t first) {
    Report report{};
    report[0] = 0xFF;
    report[1] = target;
    report[2] = group;
    for (size_t i = 4; i < report.size(); ++i) report[i] = static_cast<uint8_t>(first + i - 4);
    return report;
}

// Reads and parses the whole file. A parse error is recorded as a test failure and the partial
// root is returned.
Json::Value ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
    return root;
}

// colourByte picks the channel inside each zone's three bytes. firstZone and zones give the span
// of zones the group fills.
struct GroupCase {
    const char* name;
    uint8_t group;
    size_t colourByte;  // 0 red, 1 green, 2 blue
    size_t firstZone;
    size_t zones;
};

class HeadsetLightGroup : public ::testing::TestWithParam<GroupCase> {};

// A report for target 0x44 fills only zones[1], so zones[0], which belongs to 0x22, must stay zero
// in every zone.
TEST_P(HeadsetLightGroup, FillsItsColourByteOfItsZonesOnItsTargetOnly) {
    const GroupCase& c = GetParam();
    CHeadsetLightState state;
    ASSERT_TRUE(state.Take(MakeReport(0x44, c.group, 100)));
    const auto zones = state.ZonesByTarget();
    for (size_t zone = 0; zone < 13; ++zone) {
        const bool inGroup = zone >= c.firstZone && zone < c.firstZone + c.zones;
        const uint8_t expected = inGroup ? static_cast<uint8_t>(100 + zone - c.firstZone) : 0;
        EXPECT_EQ(zones[1][3 * zone + c.colourByte], expected) << "zone " << zone;
        EXPECT_EQ(zones[0][3 * zone + c.colourByte], 0) << "target 0x22 untouched";
    }
}

// The low groups fill zones 0 to 6 (seven zones) and the high groups fill zones 7 to 12 (six
// zones), which together make the 13 zones. AA, AB and AC are the low red, green and blue groups,
// and AD, AE and AF are the high ones.
INSTANTIATE_TEST_SUITE_P(
    Groups, HeadsetLightGroup,
    ::testing::Values(GroupCase{"RedLow", 0xAA, 0, 0, 7}, GroupCase{"RedHigh", 0xAD, 0, 7, 6},
                      GroupCase{"GreenLow", 0xAB, 1, 0, 7}, GroupCase{"GreenHigh", 0xAE, 1, 7, 6},
                      GroupCase{"BlueLow", 0xAC, 2, 0, 7}, GroupCase{"BlueHigh", 0xAF, 2, 7, 6}),
    [](const auto& p) { return std::string(p.param.name); });

// Each of these is refused: target 0x33, group 0xB0, report id 4, and a 16-byte prefix. Nothing is
// counted and no zone is changed.
TEST(HeadsetLightState, RefusesAnyOtherReport) {
    CHeadsetLightState state;
    EXPECT_FALSE(state.Take(MakeReport(0x33, 0xAA, 1))) << "unknown target";
    EXPECT_FALSE(state.Take(MakeReport(0x22, 0xB0, 1))) << "unknown group";
    Report wrongId = MakeReport(0x22, 0xAA, 1);
    wrongId[0] = 4;
    EXPECT_FALSE(state.Take(wrongId));
    EXPECT_FALSE(state.Take(std::span(wrongId).first(16))) << "short";
    EXPECT_EQ(state.Count(), 0u);
    EXPECT_EQ(state.ZonesByTarget()[0], CHeadsetLightState::Zones{});
}

// Byte 4 carries the report's index truncated to 8 bits. The log keeps kLogCapacity entries,
// oldest first, and its newest entry holds 999999 mod 256 = 63.
TEST(HeadsetLightState, AMillionReportsKeepTheLogAtItsSize) {
    CEmulatedFirmware firmware(HeadsetFirmware());
    constexpr size_t kReports = 1'000'000;
    for (size_t i = 0; i < kReports; ++i) {
        ASSERT_TRUE(firmware.HandleLightReport(MakeReport(0x22, 0xAA, static_cast<uint8_t>(i))));
    }
    EXPECT_EQ(firmware.LightReportCount(), kReports);
    const auto log = firmware.LightReports();
    ASSERT_EQ(log.size(), CHeadsetLightState::kLogCapacity);
    EXPECT_EQ(log.back()[4], static_cast<uint8_t>(kReports - 1)) << "the newest last";
    EXPECT_EQ(log.front()[4], static_cast<uint8_t>(kReports - CHeadsetLightState::kLogCapacity));
    // Red of zone 0 on target 0x22 holds the last report's first value, so later reports overwrite
    // earlier ones.
    EXPECT_EQ(firmware.HeadsetLightZones()[0][0], static_cast<uint8_t>(kReports - 1));
}

// Group 0xAD with first value 9 puts 9 in the red of zone 7 on 0x22, at index 21. Group 0xAC with
// first value 1 puts 1 in the blue of zone 0 on 0x44.
TEST(HeadsetLightDump, ShowsBothTargetsZonesAndTheCount) {
    CEmulatedFirmware headset(HeadsetFirmware());
    ASSERT_TRUE(headset.HandleLightReport(MakeReport(0x22, 0xAD, 9)));
    ASSERT_TRUE(headset.HandleLightReport(MakeReport(0x44, 0xAC, 1)));
    std::istringstream text(EmulatorDumpText({{EmulatedKind::Headset, &headset}}));
    Json::Value root;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &root, &errors)) << errors;
    const Json::Value& device = root["devices"][0];
    EXPECT_EQ(device["lightReports"].asInt(), 2);
    ASSERT_EQ(device["lightZones"].size(), 2u);
    // The zone arrays are dumped at their full 39 entries, unlike other dumped tables, which are
    // cut after their last nonzero byte.
    ASSERT_EQ(device["lightZones"][0].size(), 39u) << "13 zones x 3, not cut";
    EXPECT_EQ(device["lightZones"][0][3 * 7].asInt(), 9) << "0x22: red of zone 7";
    EXPECT_EQ(device["lightZones"][1][2].asInt(), 1) << "0x44: blue of zone 0";
    EXPECT_EQ(device["lightZones"][1][38].asInt(), 0);
}

TEST(HeadsetLightDump, LightIsWrittenAtMostOnceASecondAndAtTheEnd) {
    // A manual clock set to 5000 ms makes the one-second limit exact. The dump written at start
    // counts as the last write until 6000.
    ManualClock clock(5000);
    ScopedClock scoped(clock);
    test::TempDir folder;
    const auto file = folder / "dump.json";
    std::string error;
    ASSERT_TRUE(StartEmulation("headset", &error)) << error;
    ASSERT_TRUE(StartEmulatorDump(file));
    std::vector<std::string> paths;
    ASSERT_TRUE(CurrentHidBackend()->EnumerateInterfaces(paths));
    ASSERT_EQ(paths.size(), 1u);
    CHidConnection connection;
    ASSERT_EQ(connection.Open(paths[0], 1, 1, 1, 0), 1);
    const auto send = [&](uint8_t first) {
        const Report report = MakeReport(0x22, 0xAA, first);
        ASSERT_TRUE(connection.SetOutputReport(report.data(), report.size()));
    };

    // At 5000, send(1) is not written. At 6000, send(2) writes both reports. send(3) at 6000 and
    // send(4) at 6999 fall within the next second, so they stay unwritten.
    send(1);
    EXPECT_EQ(ReadJson(file)["devices"][0]["lightReports"].asInt(), 0)
        << "the start's write is less than a second old";
    clock.Advance(1000);
    send(2);
    EXPECT_EQ(ReadJson(file)["devices"][0]["lightReports"].asInt(), 2);
    send(3);
    clock.Advance(999);
    send(4);
    EXPECT_EQ(ReadJson(file)["devices"][0]["lightReports"].asInt(), 2);

    // Stopping the emulation writes the dump one final time. It shows all four reports, and red of
    // zone 0 holds 4 from the last report.
    connection.Close();
    StopEmulation();
    const Json::Value last = ReadJson(file)["devices"][0];
    EXPECT_EQ(last["lightReports"].asInt(), 4) << "written at the end";
    EXPECT_EQ(last["lightZones"][0][0].asInt(), 4);
}

}  // namespace
}  // namespace warden
