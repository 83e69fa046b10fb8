// The ALSA backend's properties against alsa-lib's own mixer, over a
// test-only control plugin (TestCtlPlugin.cpp) with a USB headset's
// control names, loaded from a private configuration.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/audio/AlsaAudioConfBackend.h"
#include "platform/audio/AsoundTree.h"
#include "platform/audio/CAudioConf.h"
#include "platform/audio/TestCtl.h"

namespace warden {
namespace {

// Each test calls Open first; it loads the plugin, adds card 3 with a matching id and starts a
// binding over the backend.
class AlsaMixer : public testing::Test {
protected:
    void Open(const std::string& layout) {
        // Load's ASSERT failures only return from Load, so this stops the test as well.
        ASSERT_NO_FATAL_FAILURE(m_ctl.Load(layout));
        m_tree.AddCard(3, "0d8c:0014\n", {"pcm0p", "pcm0c"});
        m_conf = std::make_unique<CAudioConf>(std::make_shared<AlsaAudioConfBackend>(
            m_tree.Root(),
            [] {
                return AlsaUsbIds{{0x0d8c, 0x0014}};
            },
            [this](int card, snd_ctl_t** ctl) {
                ++m_opens;
                EXPECT_EQ(card, 3);
                return m_ctl.Open(ctl);
            }));
        const AudioStartResult start = m_conf->Start();
        ASSERT_TRUE(start.renderFound && start.captureFound);
    }
    // Drops the binding, and with it any open control handle, while the plugin is still loaded and
    // its configuration still exists.
    void TearDown() override { m_conf.reset(); }
    float Float(const char* property) {
        // -12345 marks a value the read never wrote.
        float value = -12345;
        EXPECT_TRUE(m_conf->ReadFloat(property, &value)) << property;
        return value;
    }

    test::TestCtl m_ctl;
    test::AsoundTree m_tree;
    int m_opens = 0;
    std::unique_ptr<CAudioConf> m_conf;
};

// Over a -10..0 dB range the slider maps linearly onto raw steps, so 37% becomes raw 37 on both
// channels, or -10 + 3.7 = -6.3 dB.
TEST_F(AlsaMixer, MicrophoneSlider37IsRaw37OnEveryChannelAndReads037) {
    Open("sidetone");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 37));
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 0), 37);
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 1), 37);
    EXPECT_FLOAT_EQ(Float("VolumeScalarControl"), 0.37f);
    int percent = 0;
    ASSERT_TRUE(m_conf->ReadPercent("VolumeScalarControl", &percent));
    EXPECT_EQ(percent, 37);
    // -10 dB + 37 steps of 0.1 dB.
    EXPECT_FLOAT_EQ(Float("VolumeControl"), -6.3f);
    EXPECT_FLOAT_EQ(Float("GetMaxVol"), 0.0f);
    EXPECT_FLOAT_EQ(Float("GetMinVol"), -10.0f);
    EXPECT_FLOAT_EQ(Float("GetVolStep"), 0.1f);
}

// (-2.46 + 10) / 0.1 = 75.4 steps, which rounds to raw 75; a scalar of 1.5 lies outside 0..1 and
// is refused.
TEST_F(AlsaMixer, DecibelWritesTakeTheNearestStep) {
    Open("sidetone");
    ASSERT_TRUE(m_conf->WriteFloat("VolumeControl", -2.46f));
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 0), 75);
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 1), 75);
    EXPECT_FALSE(m_conf->WriteFloat("VolumeScalarControl", 1.5f));
}

// Mute is the inverse of the switch: the layout's switch is on, so mute reads 0, and writing mute
// 1 turns the switch off.
TEST_F(AlsaMixer, MuteIsTheSwitchTurnedOff) {
    Open("sidetone");
    int32_t muted = -1;
    ASSERT_TRUE(m_conf->ReadInt("MuteControl", &muted));
    EXPECT_EQ(muted, 0);
    ASSERT_TRUE(m_conf->WriteInt("MuteControl", 1));
    EXPECT_EQ(m_ctl.Value("Mic Capture Switch", 0), 0);
    ASSERT_TRUE(m_conf->ReadInt("MuteControl", &muted));
    EXPECT_EQ(muted, 1);
    ASSERT_TRUE(m_conf->WriteInt("AAMuteControl", 1));
    EXPECT_EQ(m_ctl.Value("Sidetone Playback Switch", 0), 0);
}

// Raw 0 of the sidetone is muted, so the reported floor is the next step: -31 + 1 = -30 dB.
TEST_F(AlsaMixer, SidetoneMutingMinimumReadsAsItsLowestFiniteStep) {
    Open("sidetone");
    EXPECT_FLOAT_EQ(Float("AAVolumeControl"), -30.0f);
    EXPECT_FLOAT_EQ(Float("GetAAMinVol"), -30.0f);
    EXPECT_FLOAT_EQ(Float("GetAAMaxVol"), 0.0f);
    EXPECT_FLOAT_EQ(Float("GetAAVolStep"), 1.0f);
    EXPECT_FLOAT_EQ(Float("AAVolumeScalarControl"), 0.0f);
    // Above 24 dB the slider is cubic: half way is 60 * log10(0.5) = -18 dB.
    ASSERT_TRUE(m_conf->WritePercent("AAVolumeScalarControl", 50));
    // -18 dB above the -31 dB minimum is 13 one-decibel steps.
    EXPECT_EQ(m_ctl.Value("Sidetone Playback Volume", 0), 13);
    int percent = 0;
    ASSERT_TRUE(m_conf->ReadPercent("AAVolumeScalarControl", &percent));
    EXPECT_EQ(percent, 50);
}

// This card's capture control has a different name, and with no side-tone controls every monitor
// property fails.
TEST_F(AlsaMixer, HeadsetCaptureWithoutSidetoneHasNoMonitor) {
    Open("headset");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 20));
    EXPECT_EQ(m_ctl.Value("Headset Capture Volume", 0), 20);
    float value = 0;
    EXPECT_FALSE(m_conf->ReadFloat("GetAAMaxVol", &value));
    EXPECT_FALSE(m_conf->WritePercent("AAVolumeScalarControl", 20));
}

// Without decibel data the slider stays raw-linear and every decibel property fails.
TEST_F(AlsaMixer, WithoutDecibelDataTheSliderIsRawAndDecibelsFail) {
    Open("nodb");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 37));
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 0), 37);
    EXPECT_FLOAT_EQ(Float("VolumeScalarControl"), 0.37f);
    float value = 0;
    EXPECT_FALSE(m_conf->ReadFloat("VolumeControl", &value));
    EXPECT_FALSE(m_conf->ReadFloat("GetMaxVol", &value));
    EXPECT_FALSE(m_conf->WriteFloat("VolumeControl", -3.0f));
}

// The equaliser and voice properties have no ALSA control, so they fail and the feature words stay
// zero.
TEST_F(AlsaMixer, ChipOnlyPropertiesFailAndTheFeatureWordsStayZero) {
    Open("sidetone");
    EXPECT_FALSE(m_conf->WriteInt("Enable_EQ_GFX", 1));
    EXPECT_FALSE(m_conf->WriteInt("EQ_Slider1", 3));
    EXPECT_FALSE(m_conf->WriteInt("Enable_MAGICVOICE", 1));
    EXPECT_FALSE(m_conf->HasVoiceChanger());
    EXPECT_EQ(m_conf->FeatureWords(AudioEndpoint::Render), (std::array<uint32_t, 3>{}));
}

// The layout starts at 80 with the switch on, and defaults change neither.
TEST_F(AlsaMixer, DefaultsLeaveTheCardsOwnLevelsAlone) {
    Open("sidetone");
    m_conf->ApplyDefaults();
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 0), 80);
    EXPECT_EQ(m_ctl.Value("Mic Capture Switch", 0), 1);
}

TEST_F(AlsaMixer, AnUnpluggedCardFailsAtOnceAndComesBackOnTheNextSearch) {
    Open("sidetone");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 10));
    // From here the plugin answers -ENODEV to every call and refuses every new open.
    m_ctl.SetGone(1);
    int32_t muted = 0;
    EXPECT_FALSE(m_conf->ReadInt("MuteControl", &muted));
    EXPECT_FALSE(m_conf->WriteInt("MuteControl", 1));
    const int opensWhileGone = m_opens;
    // The initial open plus at least one retry, which fails while the card is gone.
    EXPECT_GE(opensWhileGone, 2);  // closed after -ENODEV, tried again once
    m_ctl.SetGone(0);
    // The search opens the card again; that open also resets the plugin's controls to their layout
    // values.
    m_conf->FindDevices();
    EXPECT_TRUE(m_conf->ReadInt("MuteControl", &muted));
}

}  // namespace
}  // namespace warden
