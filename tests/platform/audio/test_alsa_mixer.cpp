// The ALSA backend's properties against alsa-lib's own mixer, over a
// test-only control plugin (TestCtlPlugin.cpp) with a USB headset's
// control names, loaded from a private configuration.

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/audio/AlsaAudioConfBackend.h"
#include "platform/audio/AsoundTree.h"
#include "platform/audio/CAudioConf.h"

namespace warden {
namespace {

class AlsaMixer : public testing::Test {
protected:
    void Open(const std::string& layout) {
        m_plugin = dlopen(WARDEN_TEST_CTL_PLUGIN, RTLD_NOW);
        ASSERT_NE(m_plugin, nullptr) << dlerror();
        m_value =
            reinterpret_cast<long (*)(const char*, int)>(dlsym(m_plugin, "warden_test_ctl_value"));
        m_setGone = reinterpret_cast<void (*)(int)>(dlsym(m_plugin, "warden_test_ctl_set_gone"));
        ASSERT_TRUE(m_value && m_setGone);
        m_setGone(0);
        const std::string text = "ctl_type.wardentest { lib \"" WARDEN_TEST_CTL_PLUGIN
                                 "\" }\nctl.headset { type wardentest layout \"" +
                                 layout + "\" }\n";
        snd_input_t* input = nullptr;
        ASSERT_EQ(snd_config_top(&m_config), 0);
        ASSERT_EQ(snd_input_buffer_open(&input, text.c_str(), static_cast<ssize_t>(text.size())),
                  0);
        ASSERT_EQ(snd_config_load(m_config, input), 0);
        snd_input_close(input);
        m_tree.AddCard(3, "0d8c:0014\n", {"pcm0p", "pcm0c"});
        m_conf = std::make_unique<CAudioConf>(std::make_shared<AlsaAudioConfBackend>(
            m_tree.Root(),
            [] {
                return AlsaUsbIds{{0x0d8c, 0x0014}};
            },
            [this](int card, snd_ctl_t** ctl) {
                ++m_opens;
                EXPECT_EQ(card, 3);
                return snd_ctl_open_lconf(ctl, "headset", SND_CTL_NONBLOCK, m_config);
            }));
        const AudioStartResult start = m_conf->Start();
        ASSERT_TRUE(start.renderFound && start.captureFound);
    }
    void TearDown() override {
        m_conf.reset();
        if (m_config) snd_config_delete(m_config);
        if (m_setGone) m_setGone(0);
        if (m_plugin) dlclose(m_plugin);
    }
    float Float(const char* property) {
        float value = -12345;
        EXPECT_TRUE(m_conf->ReadFloat(property, &value)) << property;
        return value;
    }

    test::AsoundTree m_tree;
    snd_config_t* m_config = nullptr;
    void* m_plugin = nullptr;
    long (*m_value)(const char*, int) = nullptr;
    void (*m_setGone)(int) = nullptr;
    int m_opens = 0;
    std::unique_ptr<CAudioConf> m_conf;
};

TEST_F(AlsaMixer, MicrophoneSlider37IsRaw37OnEveryChannelAndReads037) {
    Open("sidetone");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 37));
    EXPECT_EQ(m_value("Mic Capture Volume", 0), 37);
    EXPECT_EQ(m_value("Mic Capture Volume", 1), 37);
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

TEST_F(AlsaMixer, DecibelWritesTakeTheNearestStep) {
    Open("sidetone");
    ASSERT_TRUE(m_conf->WriteFloat("VolumeControl", -2.46f));
    EXPECT_EQ(m_value("Mic Capture Volume", 0), 75);
    EXPECT_EQ(m_value("Mic Capture Volume", 1), 75);
    EXPECT_FALSE(m_conf->WriteFloat("VolumeScalarControl", 1.5f));
}

TEST_F(AlsaMixer, MuteIsTheSwitchTurnedOff) {
    Open("sidetone");
    int32_t muted = -1;
    ASSERT_TRUE(m_conf->ReadInt("MuteControl", &muted));
    EXPECT_EQ(muted, 0);
    ASSERT_TRUE(m_conf->WriteInt("MuteControl", 1));
    EXPECT_EQ(m_value("Mic Capture Switch", 0), 0);
    ASSERT_TRUE(m_conf->ReadInt("MuteControl", &muted));
    EXPECT_EQ(muted, 1);
    ASSERT_TRUE(m_conf->WriteInt("AAMuteControl", 1));
    EXPECT_EQ(m_value("Sidetone Playback Switch", 0), 0);
}

TEST_F(AlsaMixer, SidetoneMutingMinimumReadsAsItsLowestFiniteStep) {
    Open("sidetone");
    EXPECT_FLOAT_EQ(Float("AAVolumeControl"), -30.0f);
    EXPECT_FLOAT_EQ(Float("GetAAMinVol"), -30.0f);
    EXPECT_FLOAT_EQ(Float("GetAAMaxVol"), 0.0f);
    EXPECT_FLOAT_EQ(Float("GetAAVolStep"), 1.0f);
    EXPECT_FLOAT_EQ(Float("AAVolumeScalarControl"), 0.0f);
    // Above 24 dB the slider is cubic: half way is 60 * log10(0.5) = -18 dB.
    ASSERT_TRUE(m_conf->WritePercent("AAVolumeScalarControl", 50));
    EXPECT_EQ(m_value("Sidetone Playback Volume", 0), 13);
    int percent = 0;
    ASSERT_TRUE(m_conf->ReadPercent("AAVolumeScalarControl", &percent));
    EXPECT_EQ(percent, 50);
}

TEST_F(AlsaMixer, HeadsetCaptureWithoutSidetoneHasNoMonitor) {
    Open("headset");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 20));
    EXPECT_EQ(m_value("Headset Capture Volume", 0), 20);
    float value = 0;
    EXPECT_FALSE(m_conf->ReadFloat("GetAAMaxVol", &value));
    EXPECT_FALSE(m_conf->WritePercent("AAVolumeScalarControl", 20));
}

TEST_F(AlsaMixer, WithoutDecibelDataTheSliderIsRawAndDecibelsFail) {
    Open("nodb");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 37));
    EXPECT_EQ(m_value("Mic Capture Volume", 0), 37);
    EXPECT_FLOAT_EQ(Float("VolumeScalarControl"), 0.37f);
    float value = 0;
    EXPECT_FALSE(m_conf->ReadFloat("VolumeControl", &value));
    EXPECT_FALSE(m_conf->ReadFloat("GetMaxVol", &value));
    EXPECT_FALSE(m_conf->WriteFloat("VolumeControl", -3.0f));
}

TEST_F(AlsaMixer, ChipOnlyPropertiesFailAndTheFeatureWordsStayZero) {
    Open("sidetone");
    EXPECT_FALSE(m_conf->WriteInt("Enable_EQ_GFX", 1));
    EXPECT_FALSE(m_conf->WriteInt("EQ_Slider1", 3));
    EXPECT_FALSE(m_conf->WriteInt("Enable_MAGICVOICE", 1));
    EXPECT_FALSE(m_conf->HasVoiceChanger());
    EXPECT_EQ(m_conf->FeatureWords(AudioEndpoint::Render), (std::array<uint32_t, 3>{}));
}

TEST_F(AlsaMixer, DefaultsLeaveTheCardsOwnLevelsAlone) {
    Open("sidetone");
    m_conf->ApplyDefaults();
    EXPECT_EQ(m_value("Mic Capture Volume", 0), 80);
    EXPECT_EQ(m_value("Mic Capture Switch", 0), 1);
}

TEST_F(AlsaMixer, AnUnpluggedCardFailsAtOnceAndComesBackOnTheNextSearch) {
    Open("sidetone");
    ASSERT_TRUE(m_conf->WritePercent("VolumeScalarControl", 10));
    m_setGone(1);
    int32_t muted = 0;
    EXPECT_FALSE(m_conf->ReadInt("MuteControl", &muted));
    EXPECT_FALSE(m_conf->WriteInt("MuteControl", 1));
    const int opensWhileGone = m_opens;
    EXPECT_GE(opensWhileGone, 2);  // closed after -ENODEV, tried again once
    m_setGone(0);
    m_conf->FindDevices();
    EXPECT_TRUE(m_conf->ReadInt("MuteControl", &muted));
}

}  // namespace
}  // namespace warden
