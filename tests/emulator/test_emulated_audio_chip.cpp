// The emulated sound chip: its answers, faults, bounded log, and how it
// comes and goes with the emulated headset and shows in the dump.

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>

#include "emulator/CEmulatedAudioChip.h"
#include "emulator/Emulation.h"
#include "support/TempDir.h"

namespace warden {
namespace {

const AudioDeviceRecord kRender{1, kAudioEndpointSpeakers, 0, kAudioStateActive};
const AudioDeviceRecord kCapture{2, kAudioEndpointMicrophone, 0, kAudioStateActive};

class EmulatedAudioChipTest : public testing::Test {
protected:
    void SetUp() override { m_chip.CreateDeviceList(); }
    int Read(const AudioDeviceRecord& record, std::string_view name, std::string* text) {
        AudioValueBuffer buffer;
        const int result =
            m_chip.PropertyControl(record, name, buffer, nullptr, AudioDirection::Read);
        *text = buffer.Text();
        return result;
    }
    int WriteInt(const AudioDeviceRecord& record, std::string_view name, int32_t value) {
        AudioValueBuffer buffer;
        buffer.SetInt(value);
        return m_chip.PropertyControl(record, name, buffer, nullptr, AudioDirection::Write);
    }

    CEmulatedAudioChip m_chip;
};

TEST_F(EmulatedAudioChipTest, ListsOneHeadphoneAndOneMicrophone) {
    EXPECT_EQ(m_chip.GetDeviceCount(kAudioFlowRender), 1u);
    EXPECT_EQ(m_chip.GetDeviceById(kAudioFlowRender, 0), kRender);
    EXPECT_EQ(m_chip.GetDeviceById(kAudioFlowCapture, 0), kCapture);
    std::string text;
    ASSERT_EQ(Read(kCapture, "GetSupportFeature", &text), 0);
    EXPECT_EQ(text, CEmulatedAudioChip::kFeatureText);
}

TEST_F(EmulatedAudioChipTest, AnswersItsValuesAsTextOnTheirOwnEndpoint) {
    ASSERT_EQ(WriteInt(kRender, "EQ_Slider3", -7), 0);
    std::string text;
    ASSERT_EQ(Read(kRender, "EQ_Slider3", &text), 0);
    EXPECT_EQ(text, "-7");
    EXPECT_NE(Read(kCapture, "EQ_Slider3", &text), 0) << "a playback property on the microphone";
    EXPECT_NE(Read({}, "MuteControl", &text), 0) << "a record never found";
    EXPECT_NE(WriteInt(kRender, "EQ_Slider3", 21), 0) << "out of range";
    EXPECT_NE(WriteInt(kCapture, "GetMaxVol", 1), 0) << "read only";
}

TEST_F(EmulatedAudioChipTest, DecibelsAndScalarAreOneGain) {
    AudioValueBuffer buffer;
    buffer.SetFloat(0.5f);
    ASSERT_EQ(m_chip.PropertyControl(kCapture, "VolumeScalarControl", buffer, nullptr,
                                     AudioDirection::Write),
              0);
    std::string text;
    ASSERT_EQ(Read(kCapture, "VolumeControl", &text), 0);
    EXPECT_EQ(text, "9");  // half way from -12 to 30 dB
}

TEST_F(EmulatedAudioChipTest, InjectedFaultsFailTheirCallsOnly) {
    m_chip.SetInitFails(true);
    EXPECT_NE(m_chip.ConfLibInit(), 0);
    m_chip.SetReadFails("MuteControl", true);
    m_chip.SetWriteFails("AAMuteControl", true);
    std::string text;
    EXPECT_NE(Read(kCapture, "MuteControl", &text), 0);
    EXPECT_EQ(WriteInt(kCapture, "MuteControl", 1), 0);
    EXPECT_NE(WriteInt(kCapture, "AAMuteControl", 1), 0);
    EXPECT_EQ(Read(kCapture, "AAMuteControl", &text), 0);
    EXPECT_EQ(text, "0");
    m_chip.SetAnswer("Enable_MAGICVOICE", "yes");
    ASSERT_EQ(Read(kCapture, "Enable_MAGICVOICE", &text), 0);
    EXPECT_EQ(text, "yes");
}

TEST_F(EmulatedAudioChipTest, UnpluggedItFailsAndListsNothing) {
    m_chip.SetPlugged(false);
    std::string text;
    EXPECT_NE(Read(kCapture, "MuteControl", &text), 0);
    m_chip.CreateDeviceList();
    EXPECT_EQ(m_chip.GetDeviceCount(kAudioFlowRender), 0u);
    EXPECT_EQ(m_chip.GetDeviceById(kAudioFlowCapture, 0), AudioDeviceRecord{});
}

TEST_F(EmulatedAudioChipTest, KeepsOnlyTheLatestCallsInItsLog) {
    for (int i = 0; i < 1000; ++i) WriteInt(kRender, "EQ_Slider1", i % 21);
    const auto log = m_chip.Log();
    ASSERT_EQ(log.size(), CEmulatedAudioChip::kLogSize);
    EXPECT_EQ(log.back(), "write EQ_Slider1 " + std::to_string(999 % 21));
    EXPECT_EQ(m_chip.CallCount(), 1001u);
}

TEST(EmulatedAudioChipInEmulation, ComesWithTheHeadsetAndShowsInTheDump) {
    std::string error;
    ASSERT_TRUE(StartEmulation("mouse", &error)) << error;
    EXPECT_EQ(warden::EmulatedAudioChip(), nullptr);
    StopEmulation();
    ASSERT_TRUE(StartEmulation("headset", &error)) << error;
    const std::shared_ptr<CEmulatedAudioChip> chip = warden::EmulatedAudioChip();
    ASSERT_NE(chip, nullptr);
    test::TempDir folder;
    ASSERT_TRUE(StartEmulatorDump(folder / "dump.json"));
    chip->CreateDeviceList();
    AudioValueBuffer value;
    value.SetInt(5);
    ASSERT_EQ(chip->PropertyControl(kRender, "EQ_Slider2", value, nullptr, AudioDirection::Write),
              0);
    std::ifstream in(folder / "dump.json");
    Json::Value root;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
    EXPECT_EQ(root["devices"][0]["audio"]["EQ_Slider2"].asInt(), 5);
    EXPECT_EQ(root["devices"][0]["audio"]["Enable_EQ_GFX"].asInt(), 0);

    ASSERT_TRUE(EmulationUnplug("headset", &error)) << error;
    chip->CreateDeviceList();
    EXPECT_EQ(chip->GetDeviceCount(kAudioFlowRender), 0u);
    ASSERT_TRUE(EmulationPlug("headset", &error)) << error;
    chip->CreateDeviceList();
    EXPECT_EQ(chip->GetDeviceCount(kAudioFlowRender), 1u);
    StopEmulation();
}

}  // namespace
}  // namespace warden
