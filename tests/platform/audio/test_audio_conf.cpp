// The binding's start, default check and typed reads and writes, against
// the emulated sound chip.

#include <gtest/gtest.h>

#include <thread>

#include "emulator/CEmulatedAudioChip.h"
#include "platform/Trace.h"
#include "platform/audio/CAudioConf.h"

namespace warden {
namespace {

// m_chip is declared before m_conf, so it already exists when m_conf is built from it.
class AudioConf : public testing::Test {
protected:
    std::shared_ptr<CEmulatedAudioChip> m_chip = std::make_shared<CEmulatedAudioChip>();
    CAudioConf m_conf{m_chip};
};

TEST_F(AudioConf, RenderSearchPrefersHeadphonesOverEarlierOutputs) {
    // The first field is the id that the search tests compare, the second is the type they rank,
    // and 1 in the last field marks an active endpoint.
    const AudioDeviceRecord other{7, 12, 0, 1};
    const AudioDeviceRecord headphones{8, 1, 0, 1};
    m_chip->SetEndpoints(kAudioFlowRender, {other, headphones});
    const AudioStartResult start = m_conf.Start();
    EXPECT_TRUE(start.renderFound);
    EXPECT_EQ(m_conf.Render(), headphones);
}

struct SearchCase {
    const char* name;
    std::vector<AudioDeviceRecord> endpoints;
    uint32_t expectedId;  // 0: none found
};

class AudioRenderSearch : public testing::TestWithParam<SearchCase> {};

// Takes the first active endpoint of the best-ranked type, whatever its position in the list.
TEST_P(AudioRenderSearch, TakesTheFirstActiveOfTypes1_12_7_4) {
    auto chip = std::make_shared<CEmulatedAudioChip>();
    chip->SetEndpoints(kAudioFlowRender, GetParam().endpoints);
    CAudioConf conf(chip);
    conf.Start();
    EXPECT_EQ(conf.Render().id, GetParam().expectedId);
}

// Type 12 wins over types 4 and 7 despite coming last; the inactive type 1 is passed over for type
// 4; types 3 and 2 never match and give id 0.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, AudioRenderSearch,
    testing::Values(SearchCase{"Type12BeforeType7", {{1, 4, 0, 1}, {2, 7, 0, 1}, {3, 12, 0, 1}}, 3},
                    SearchCase{"InactiveSkipped", {{1, 1, 0, 0}, {2, 4, 0, 1}}, 2},
                    SearchCase{"OtherTypesIgnored", {{1, 3, 0, 1}, {2, 2, 0, 1}}, 0}),
    [](const testing::TestParamInfo<SearchCase>& p) { return std::string(p.param.name); });

// Of "131072,0,0,0,5,0,7", fields 0, 4 and 6 give the words {131072, 5, 7}.
TEST_F(AudioConf, FeatureWordsAreFieldsZeroFourAndSix) {
    m_chip->SetFeatureText("131072,0,0,0,5,0,7");
    const AudioStartResult start = m_conf.Start();
    EXPECT_FALSE(start.featureTextBroken);
    EXPECT_EQ(m_conf.FeatureWords(AudioEndpoint::Capture), (std::array<uint32_t, 3>{131072, 5, 7}));
    EXPECT_TRUE(m_conf.HasVoiceChanger());
}

// Three fields are too few to reach field 6, so the text is flagged as broken; the words stay zero
// and the capture search still runs.
TEST_F(AudioConf, AShortFeatureListIsReportedAndLeavesTheWordsZero) {
    m_chip->SetFeatureText("131072,0,0");
    const AudioStartResult start = m_conf.Start();
    EXPECT_TRUE(start.featureTextBroken);
    EXPECT_FALSE(m_conf.HasVoiceChanger());
    EXPECT_TRUE(start.captureFound);
}

// A failing init is reported but does not stop the endpoint search.
TEST_F(AudioConf, InitFailureIsReportedAndTheSearchGoesOn) {
    m_chip->SetInitFails(true);
    const AudioStartResult start = m_conf.Start();
    EXPECT_TRUE(start.initFailed);
    EXPECT_TRUE(start.renderFound && start.captureFound);
}

// With no library nothing is called, and every read and write fails.
TEST_F(AudioConf, NoLibraryCallsNothingAndFailsEverything) {
    CAudioConf none(nullptr);
    const AudioStartResult start = none.Start();
    EXPECT_FALSE(start.libraryLoaded || start.renderFound);
    int32_t value = 0;
    EXPECT_FALSE(none.ReadInt("MuteControl", &value));
    EXPECT_FALSE(none.WriteInt("MuteControl", 1));
}

// With no render endpoint the capture search is not reached, and writes fail.
TEST_F(AudioConf, NoRenderEndpointStopsTheSearch) {
    m_chip->SetEndpoints(kAudioFlowRender, {});
    const AudioStartResult start = m_conf.Start();
    EXPECT_FALSE(start.renderFound || start.captureFound);
    EXPECT_FALSE(m_conf.WriteInt("MuteControl", 1));
}

struct BadAnswer {
    const char* name;
    const char* property;
    const char* text;
};

class AudioBadAnswer : public testing::TestWithParam<BadAnswer> {};

// Each rejected answer must leave all three outputs at 99.
TEST_P(AudioBadAnswer, FailsTheReadAndKeepsTheValue) {
    auto chip = std::make_shared<CEmulatedAudioChip>();
    CAudioConf conf(chip);
    conf.Start();
    chip->SetAnswer(GetParam().property, GetParam().text);
    int32_t integer = 99;
    float real = 99;
    int percent = 99;
    EXPECT_FALSE(conf.ReadInt(GetParam().property, &integer));
    EXPECT_FALSE(conf.ReadFloat(GetParam().property, &real));
    EXPECT_FALSE(conf.ReadPercent(GetParam().property, &percent));
    EXPECT_EQ(integer, 99);
    EXPECT_EQ(real, 99);
    EXPECT_EQ(percent, 99);
}

// Rejected texts: NaN, a scalar above 1, a voice selection of 7, a mute of 2, a non-number and an
// equaliser band of 40.
INSTANTIATE_TEST_SUITE_P(Texts, AudioBadAnswer,
                         testing::Values(BadAnswer{"NaNScalar", "VolumeScalarControl", "nan"},
                                         BadAnswer{"ScalarAboveOne", "VolumeScalarControl", "1.7"},
                                         BadAnswer{"Voice7", "MagicVoice_Selection", "7"},
                                         BadAnswer{"MuteTwo", "MuteControl", "2"},
                                         BadAnswer{"Garbage", "EQ_Slider3", "loud"},
                                         BadAnswer{"BandOutOfRange", "EQ_Slider3", "40"}),
                         [](const testing::TestParamInfo<BadAnswer>& p) {
                             return std::string(p.param.name);
                         });

// 0.29 * 100 lands just below 29 in binary floating point, so truncating would give 28; rounding
// gives 29.
TEST_F(AudioConf, ScalarTimesHundredRounds) {
    m_conf.Start();
    m_chip->SetAnswer("VolumeScalarControl", "0.29");
    int percent = 0;
    ASSERT_TRUE(m_conf.ReadPercent("VolumeScalarControl", &percent));
    EXPECT_EQ(percent, 29);
}

// Every level from 0 to 100 must read back unchanged, and 101 is refused.
TEST_F(AudioConf, LevelsRoundTripFrom0To100) {
    m_conf.Start();
    for (int level = 0; level <= 100; ++level) {
        ASSERT_TRUE(m_conf.WritePercent("AAVolumeScalarControl", level));
        int percent = -1;
        ASSERT_TRUE(m_conf.ReadPercent("AAVolumeScalarControl", &percent));
        EXPECT_EQ(percent, level);
    }
    EXPECT_FALSE(m_conf.WritePercent("AAVolumeScalarControl", 101));
}

// A selection of 4, a scalar of 1.7, an integer written to a float property and an unknown name
// all fail before any chip call.
TEST_F(AudioConf, OutOfRangeWritesNeverReachTheChip) {
    m_conf.Start();
    const uint64_t calls = m_chip->CallCount();
    EXPECT_FALSE(m_conf.WriteInt("MagicVoice_Selection", 4));
    EXPECT_FALSE(m_conf.WriteFloat("VolumeScalarControl", 1.7f));
    EXPECT_FALSE(m_conf.WriteInt("VolumeScalarControl", 1));  // a float property
    EXPECT_FALSE(m_conf.WriteInt("NoSuchProperty", 0));
    EXPECT_EQ(m_chip->CallCount(), calls);
}

// Defaults are written only where the read fails: EQ_Slider4 and MuteControl are reset to 0,
// EQ_Slider5 is read but not written, and VirtualSurroundEffectControl is read exactly once.
TEST_F(AudioConf, DefaultsWriteOnlyWhereTheReadFails) {
    m_conf.Start();
    ASSERT_TRUE(m_conf.WriteInt("EQ_Slider4", 6));
    m_chip->SetReadFails("EQ_Slider4", true);
    m_chip->SetReadFails("MuteControl", true);
    ASSERT_TRUE(m_conf.WriteInt("MuteControl", 1));
    m_conf.ApplyDefaults();
    const auto values = m_chip->Values();
    EXPECT_EQ(values.at("EQ_Slider4"), "0");
    EXPECT_EQ(values.at("MuteControl"), "0");
    const auto log = m_chip->Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "write EQ_Slider4 0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "write EQ_Slider5 0"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "read VirtualSurroundEffectControl"), 1);
}

// The trace records the property and the chip's -1 result, and the stored value stays "0".
TEST_F(AudioConf, FailedWritesAreTracedAndReported) {
    m_conf.Start();
    m_chip->SetWriteFails("MuteControl", true);
    TraceCapture trace;
    EXPECT_FALSE(m_conf.WriteInt("MuteControl", 1));
    EXPECT_TRUE(trace.Contains("write MuteControl -> -1"));
    EXPECT_EQ(m_chip->Values().at("MuteControl"), "0");
}

// While unplugged, reads fail and a search finds no capture; after replugging, a search finds it
// and reads work again.
TEST_F(AudioConf, AnUnpluggedChipFailsAndASearchOnArrivalFindsItAgain) {
    m_conf.Start();
    m_chip->SetPlugged(false);
    int32_t value = 0;
    EXPECT_FALSE(m_conf.ReadInt("MuteControl", &value));
    EXPECT_FALSE(m_conf.FindDevices().captureFound);
    m_chip->SetPlugged(true);
    EXPECT_TRUE(m_conf.FindDevices().captureFound);
    EXPECT_TRUE(m_conf.ReadInt("MuteControl", &value));
}

// The worker's writes run alongside reads and searches, and every read must stay within 0..100.
TEST_F(AudioConf, CallsFromTwoThreadsAreSerialised) {
    m_conf.Start();
    std::thread worker([&] {
        for (int level = 0; level <= 100; ++level) {
            EXPECT_TRUE(m_conf.WritePercent("VolumeScalarControl", level));
        }
    });
    for (int i = 0; i < 100; ++i) {
        int percent = -1;
        EXPECT_TRUE(m_conf.ReadPercent("VolumeScalarControl", &percent));
        EXPECT_TRUE(percent >= 0 && percent <= 100);
        m_conf.FindDevices();
    }
    worker.join();
    int percent = -1;
    // After join the worker's last write, 100, must be what is read.
    ASSERT_TRUE(m_conf.ReadPercent("VolumeScalarControl", &percent));
    EXPECT_EQ(percent, 100);
}

}  // namespace
}  // namespace warden
