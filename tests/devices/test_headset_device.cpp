// The headset against its emulated headset: the lighting frame as twelve
// output reports (values, order, when they go and when they wait), the
// effects its lighting thread steps, and its settings block.

#include <gtest/gtest.h>

#include "devices/COrmandelHS6533Device.h"
#include "devices/EmulatedDeviceFixture.h"
#include "devices/HeadsetLightReports.h"

namespace warden {
namespace {

using test::CommandSlot;

// Effect numbers as they go into the first byte of the light record.
constexpr uint8_t kStatic = 3;
constexpr uint8_t kChasePairs = 7;

class Headset : public test::EmulatedDeviceTest {
protected:
    // The headset is plugged and configured here but not connected. ClosedChannelSendsNothing
    // relies on that and skips Connect.
    void SetUp() override {
        m_headset = Plug(EmulatedKind::Headset);
        ASSERT_NE(m_headset, nullptr);
        m_device.SetDeviceFolderName("HD");
        m_device.SetProfileBaseName("2026_01_01_12_00_00_000");
        m_device.SetLightConfigBaseName("tavix_light");
        // Thirteen zones, matching one seven-zone half and one six-zone half in the report layout.
        m_device.SetZoneCount(13);
        m_device.SetMainWindow(&m_window);
    }
    CEmulatedFirmware& Firmware() { return m_headset->Firmware(); }
    void Connect() {
        ASSERT_EQ(m_device.OpenCommand(CommandSlot(*m_headset, kKindHeadset)), 1);
        // Loads the profile whose light record SetLighting then overwrites.
        ASSERT_EQ(m_device.LoadCurrentProfile(), 1);
    }
    // The profile's lighting: `effect` at full brightness in (255, 128, 0).
    void SetLighting(uint8_t effect) {
        LightInfoRecord light = m_device.GetLightSettings();
        // In order: effect, brightness 4, speed 4, two zero bytes, then the colour 255, 128, 0.
        // The record read on the line above is replaced whole.
        light = {effect, 4, 4, 0, 0, 255, 128, 0};
        m_device.SetLightInfo(light.Word1(), light.Word2(), light.Word3());
        m_device.ReloadLighting();
    }
    // Lighting passes every millisecond for `ms` milliseconds.
    void Run(uint32_t ms) {
        // One pass per millisecond, advancing the fixture's clock after each pass. Run(1) is
        // therefore a single pass at the starting tick.
        for (uint32_t i = 0; i < ms; ++i) {
            m_device.LightingPass(m_clock.TickCount());
            m_clock.Advance(1);
        }
    }

    std::unique_ptr<CVirtualDevice> m_headset;
    test::RecordingWindow m_window;
    COrmandelHS6533Device m_device;
};

TEST_F(Headset, FullColourIsCappedAndScaledByTheLevelOnBothTargets) {
    Connect();
    SetLighting(kStatic);
    Run(1);
    // A single pass at a static effect sends exactly one frame's worth of reports.
    ASSERT_EQ(Firmware().LightReportCount(), headsetlight::kReportCount);
    for (const auto& zones : Firmware().HeadsetLightZones()) {
        for (size_t zone = 0; zone < 13; ++zone) {
            EXPECT_EQ(zones[3 * zone], 247) << "255 x 255 / 256 = 254, capped";
            // Green 128 scales to 128 x 255 / 256 = 127, which stays below the cap.
            EXPECT_EQ(zones[3 * zone + 1], 127);
            EXPECT_EQ(zones[3 * zone + 2], 0);
        }
    }
}

TEST_F(Headset, AStaticFrameGoesOnceAndThenOnceASecond) {
    Connect();
    SetLighting(kStatic);
    Run(2500);
    EXPECT_EQ(Firmware().LightReportCount(), 3 * headsetlight::kReportCount)
        << "at 0, 1000 and 2000 ms";
    EXPECT_EQ(m_device.FramesDelivered(), 3u);
}

TEST_F(Headset, NoReportGoesInsideATransactionAndTheFrameFollowsIt) {
    Connect();
    SetLighting(kStatic);
    CCommandChannel& channel = m_device.CommandChannel();
    // While a configuration transaction is open, 50 passes must send no light report at all.
    ASSERT_EQ(channel.BeginConfig(), 1);
    Run(50);
    EXPECT_EQ(Firmware().LightReportCount(), 0u);
    ASSERT_EQ(channel.EndConfig(), 1);
    // After EndConfig the held frame goes once the dropped pause has elapsed. kDroppedPauseMs + 1
    // one-millisecond passes cover it.
    Run(LightFrameStream::kDroppedPauseMs + 1);
    EXPECT_EQ(Firmware().LightReportCount(), headsetlight::kReportCount);
    // No frame may have reached the firmware inside the transaction.
    EXPECT_EQ(Firmware().LightFramesInConfig(), 0u);
}

TEST_F(Headset, RunningPairsNeverLightZoneZero) {
    Connect();
    SetLighting(kChasePairs);
    bool othersLit = false;
    for (int i = 0; i < 40; ++i) {
        Run(50);
        // Checked every 50 ms for two seconds: zone 0 must stay at level 0 in the engine and be
        // zero in the first report bytes.
        EXPECT_EQ(m_device.Engine().Zone(0).level, 0) << "after " << (i + 1) * 50 << " ms";
        for (const auto& zones : Firmware().HeadsetLightZones()) {
            EXPECT_EQ(zones[0], 0);
            EXPECT_EQ(zones[1], 0);
            // At least one of zones 1-12 must light up. Otherwise an idle chase would pass the
            // zone-0 checks with nothing running.
            for (size_t zone = 1; zone < 13; ++zone) othersLit = othersLit || zones[3 * zone] != 0;
        }
    }
    EXPECT_TRUE(othersLit) << "the chase ran";
}

TEST_F(Headset, ClosedChannelSendsNothing) {
    ASSERT_EQ(m_device.LoadCurrentProfile(), 1);
    SetLighting(kStatic);
    // Without OpenCommand, Send still returns 1, yet neither a light report nor a frame reaches
    // the firmware.
    EXPECT_EQ(m_device.Send(0, 0, 1, 0, 0), 1);
    Run(5);
    EXPECT_EQ(Firmware().LightReportCount(), 0u);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

TEST_F(Headset, SettingsBlockIsWrittenAndReadBack) {
    Connect();
    SetLighting(2);
    ASSERT_EQ(m_device.Send(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(Firmware().Memory(1, 3), (std::vector<uint8_t>{2, 4, 0})) << "speed 4 stored as 0";
    // Read back, settings byte 3 holds 4 again, so the stored 0 maps back to speed 4.
    m_device.ReloadFromDevice();
    EXPECT_EQ(m_device.SettingsBlock()[3], 4);
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].message, padblock::kMsgSettingsRead);
}

// Where report `index` takes its bytes: the header's target and group, which byte of each zone's
// three-byte colour it carries, and the zone it starts at.
struct ReportCase {
    size_t index;
    uint8_t target;
    uint8_t group;
    size_t colourByte;
    size_t firstZone;
};

class HeadsetReportOrder : public ::testing::TestWithParam<ReportCase> {};

TEST_P(HeadsetReportOrder, CarriesItsColourByteOfItsZones) {
    const ReportCase& c = GetParam();
    headsetlight::Frame frame{};
    // Each frame byte holds its own index, so every report byte names the frame byte it was copied
    // from.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
    const headsetlight::Report report = headsetlight::MakeReport(frame, c.index);
    EXPECT_EQ(report[0], 0xFF);
    EXPECT_EQ(report[1], c.target);
    EXPECT_EQ(report[2], c.group);
    EXPECT_EQ(report[3], 0);
    // A report starting at zone 0 carries seven zones and one starting at zone 7 carries six,
    // thirteen in all. The remaining bytes must be zero.
    const size_t zones = c.firstZone == 0 ? 7 : 6;
    for (size_t z = 0; z < zones; ++z)
        EXPECT_EQ(report[4 + z], 3 * (c.firstZone + z) + c.colourByte)
            << "zone " << c.firstZone + z;
    for (size_t b = 4 + zones; b < report.size(); ++b) EXPECT_EQ(report[b], 0);
}

// In the listed cases, index / 4 picks the colour byte, odd indices start at zone 7, and index % 4
// below 2 targets 0x22. The group is 0xAA plus the colour byte, plus 3 for the second half. For
// index 7: 0xAA + 1 + 3 = 0xAE.
INSTANTIATE_TEST_SUITE_P(
    Reports, HeadsetReportOrder,
    ::testing::Values(ReportCase{0, 0x22, 0xAA, 0, 0}, ReportCase{1, 0x22, 0xAD, 0, 7},
                      ReportCase{2, 0x44, 0xAA, 0, 0}, ReportCase{3, 0x44, 0xAD, 0, 7},
                      ReportCase{4, 0x22, 0xAB, 1, 0}, ReportCase{7, 0x44, 0xAE, 1, 7},
                      ReportCase{8, 0x22, 0xAC, 2, 0}, ReportCase{11, 0x44, 0xAF, 2, 7}));

}  // namespace
}  // namespace warden
