// The headset's sound settings end to end: the real headset kind on the
// main window's page, its panels driven through the window's routing, and
// the emulated sound chip as the library behind the binding. Each chip call
// runs on the headset's I/O worker; the page shows the outcome once the
// window has taken the reply.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "devices/COrmandelHS6533Device.h"
#include "devices/HeadsetSystemValues.h"
#include "emulator/CEmulatedAudioChip.h"
#include "platform/QueuedFileWriter.h"
#include "platform/audio/AlsaAudioConfBackend.h"
#include "platform/audio/AsoundTree.h"
#include "platform/audio/AudioConfChoice.h"
#include "platform/audio/TestCtl.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"

namespace warden::test {
namespace {

// The bound for FileWrites().Flush in SavedProfile; past it the expectation there fails and the
// file is read as it stands.
constexpr uint32_t kFlushBoundMs = 5000;

// Base for every headset test: the backend is installed before the kind is registered, SetUp plugs
// the emulated headset and keeps its page, and subclasses vary only PrepareChip or MakeBackend.
class HeadsetAudioTest : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        // Set before the kind is registered, so any headset the factory builds finds this backend
        // already in place.
        SetAudioConfBackend(MakeBackend());
        factory.RegistControl("COrmandelHS6533Device", [] { return new COrmandelHS6533Device; });
    }
    // The library the page starts: the emulated chip.
    virtual std::shared_ptr<IAudioConfBackend> MakeBackend() {
        // PrepareChip runs before the chip is handed out, so an init failure or feature text set
        // there is in force when the library starts.
        PrepareChip(*m_chip);
        return m_chip;
    }
    // What the chip is like before the page starts its library.
    virtual void PrepareChip(CEmulatedAudioChip&) {}

    void SetUp() override {
        MainWindowFixture::SetUp();
        // Before the first pump: the library's start may have a box to show.
        AnswerMessageBoxes();
        m_virtual = &Plug(EmulatedKind::Headset);
        ASSERT_TRUE(EntryShown(kKindHeadset));
        m_headset = static_cast<COrmandelHS6533Device*>(m_window->SelectedDevice());
        ASSERT_NE(m_headset, nullptr);
        ASSERT_NE(m_headset->EqualiserPanel(), nullptr);
        ASSERT_NE(m_headset->VoiceChangerPanel(), nullptr);
    }
    void TearDown() override {
        // The global backend is cleared only after the base teardown; each test installs its own
        // again in RegisterKinds.
        MainWindowFixture::TearDown();
        SetAudioConfBackend(nullptr);
    }

    // Timer 1001 fires 500 ms after the arrival: the headset connects.
    void Connect() {
        // The configuration transaction count shows the connection reached the firmware: PumpUntil
        // waits for it to grow past this value, then Settle waits for the chip calls the
        // connection queued.
        const size_t before = m_virtual->Firmware().ConfigTransactions();
        host.AdvanceTime(500);
        ASSERT_TRUE(PumpUntil([&] { return m_virtual->Firmware().ConfigTransactions() > before; }));
        Settle();
    }
    // Every queued chip call has run and the page has its replies.
    void Settle() {
        // The worker queue is drained before the window is pumped, so every reply the worker
        // posted is there to be handled; pumping first could leave the page one chip call behind.
        ASSERT_TRUE(LongWritesSettled());
        host.Pump();
    }

    CControlUI* OnPage(const std::string& name) {
        // Scoped to the headset's page; a missing name gives null, so Check and Slide need names
        // that exist there.
        return m_window->GetPaintManager().FindSubControlByName(m_headset, name);
    }
    void Raise(const std::string& name, std::string_view type) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        m_window->GetPaintManager().SendNotify(control, type);
    }
    // The user sets option `name` to `on`.
    void Check(const std::string& name, bool on) {
        // The state is set first and the notification raised after, so the handler reads the
        // selection the user left.
        auto* option = static_cast<COptionUI*>(OnPage(name)->GetInterface("Option"));
        option->Selected(on, false);
        Raise(name, "selectchanged");
    }
    // The user moves slider `name` to `value`.
    void Slide(const std::string& name, int value) {
        static_cast<CSliderUI*>(OnPage(name)->GetInterface("Slider"))->SetValue(value);
        Raise(name, "valuechanged");
    }
    void SaveCustom(const std::string& name) {
        m_headset->EqualiserPanel()->SetCustomName(name);
        Raise("hs_EQ_btn_save", "click");
        Settle();
    }

    std::string Chip(const std::string& property) { return m_chip->Values()[property]; }
    // Chip bands count from 1 and the page's sliders and CurrentBands from 0: slider 0 is
    // EQ_Slider1, slider 9 is EQ_Slider10.
    std::vector<std::string> ChipBands() {
        std::vector<std::string> bands;
        for (int band = 1; band <= 10; ++band)
            bands.push_back(Chip("EQ_Slider" + std::to_string(band)));
        return bands;
    }
    static std::vector<std::string> Texts(const EqualiserBands& bands) {
        std::vector<std::string> texts;
        for (int gain : bands) texts.push_back(std::to_string(gain));
        return texts;
    }
    // The profile file as it is on disk once every queued write landed.
    std::string SavedProfile() {
        // Flushed first so the read sees every queued write; a file that cannot be opened reads as
        // an empty string.
        EXPECT_TRUE(FileWrites().Flush(kFlushBoundMs));
        std::ifstream file(m_headset->ProfilePath());
        return {std::istreambuf_iterator<char>(file), {}};
    }
    int Stored(size_t slot) { return m_headset->Profile().GetSystemSetStages()[slot]; }
    // The trailing space in the matched prefix keeps EQ_Slider1 from also counting EQ_Slider10
    // writes.
    size_t ChipWritesOf(const std::string& property) {
        size_t count = 0;
        for (const std::string& entry : m_chip->Log())
            count += entry.starts_with("write " + property + " ") ? 1 : 0;
        return count;
    }

    // Declared first so the directory exists when XDG_DATA_HOME points at it, and the variable is
    // restored before the directory is removed.
    TempDir m_home;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    std::shared_ptr<CEmulatedAudioChip> m_chip = std::make_shared<CEmulatedAudioChip>();
    CVirtualDevice* m_virtual = nullptr;
    COrmandelHS6533Device* m_headset = nullptr;
};

TEST_F(HeadsetAudioTest, StartMakesEveryGroupAvailableAndTheConnectionWritesTheShownBands) {
    // Settle before any check lets the start-up availability replies reach the page; the equaliser
    // switch is only written once Connect runs.
    Settle();
    for (AudioGroup group : {AudioGroup::Equaliser, AudioGroup::Microphone, AudioGroup::Monitor})
        EXPECT_TRUE(m_headset->EqualiserPanel()->IsGroupAvailable(group));
    EXPECT_TRUE(m_headset->VoiceChangerPanel()->IsAvailable());
    EXPECT_EQ(ChipWritesOf("Enable_EQ_GFX"), 0u) << "the default check only reads what answers";
    Connect();
    EXPECT_EQ(Chip("Enable_EQ_GFX"), "1");
    EXPECT_EQ(ChipBands(), Texts(m_headset->CurrentBands()));
    for (int band = 0; band < 10; ++band) {
        EXPECT_EQ(m_headset->EqualiserPanel()->GetBandSlider(band),
                  m_headset->CurrentBands()[static_cast<size_t>(band)]);
    }
}

TEST_F(HeadsetAudioTest, APresetWritesTheEqualiserOnAndItsTenGainsAndIsSaved) {
    Connect();
    for (int preset : {5, 7, 12}) {
        Raise("6533_eq_option_" + std::to_string(preset), "selectchanged");
        Settle();
        // Presets are one-based on the page: preset 5 reads kEqualiserPresets entry 4.
        const EqualiserBands& gains = kEqualiserPresets[static_cast<size_t>(preset - 1)];
        std::vector<std::string> expected{"write Enable_EQ_GFX 1"};
        for (size_t band = 0; band < gains.size(); ++band) {
            expected.push_back("write EQ_Slider" + std::to_string(band + 1) + " " +
                               std::to_string(gains[band]));
        }
        const std::vector<std::string> log = m_chip->Log();
        ASSERT_GE(log.size(), expected.size());
        // The last eleven log entries are the enable write and the ten band writes in order; for
        // preset 7, "write Enable_EQ_GFX 1" and then EQ_Slider1 through EQ_Slider10 with that
        // preset's gains.
        EXPECT_EQ(std::vector<std::string>(log.end() - 11, log.end()), expected) << preset;
        EXPECT_EQ(m_headset->EqualiserPanel()->GetPreset(), preset);
        EXPECT_EQ(m_headset->EqualiserPanel()->GetBandSlider(0), gains[0]);
        EXPECT_EQ(Stored(headset::kEqType), preset);
        // The flushed file, not only memory, must carry the choice, e.g. the text "EqType" : 7 for
        // preset 7.
        EXPECT_NE(SavedProfile().find("\"EqType\" : " + std::to_string(preset)), std::string::npos);
    }
}

TEST_F(HeadsetAudioTest, ABandMovedAfterAPresetShowsTheCustomEqualiserAndSavesNothing) {
    Connect();
    Raise("6533_eq_option_3", "selectchanged");
    Settle();
    const std::string saved = SavedProfile();
    // Slider suffixes are zero-based, so _2 moves the chip's EQ_Slider3; the page turns to preset
    // 13 with no custom entry selected (-1) and the file stays as saved.
    Slide("6533_eq_hz_slider_2", 9);
    Settle();
    EXPECT_EQ(Chip("EQ_Slider3"), "9");
    EXPECT_EQ(m_headset->EqualiserPanel()->GetPreset(), 13);
    EXPECT_EQ(m_headset->EqualiserPanel()->GetCustomSelection(), -1);
    EXPECT_EQ(SavedProfile(), saved);
}

TEST_F(HeadsetAudioTest, ADraggedBandSendsOnlyItsNewestGain) {
    Connect();
    {
        // The worker waits while the device is held: the drag piles up.
        DeviceIoWorker::Turn held = m_headset->TakeTurn();
        for (int gain = -10; gain <= 10; ++gain) Slide("6533_eq_hz_slider_0", gain);
    }
    Settle();
    EXPECT_EQ(Chip("EQ_Slider1"), "10");
    EXPECT_EQ(ChipWritesOf("EQ_Slider1"), 2u) << "the connection's and the drag's last";
}

TEST_F(HeadsetAudioTest, CustomEqualisersUpToTwentyWithNamesDifferentInAnyCase) {
    Connect();
    const std::string refused = CResourceManager::GetInstance().GetText("message_text_5");
    SaveCustom("Game");
    // "GAME" and "game " with a trailing space count as taken: the test expects names compared
    // regardless of case and that space.
    for (const char* taken : {"Game", "GAME", "game "}) {
        shown.clear();
        SaveCustom(taken);
        EXPECT_EQ(shown, std::vector<std::string>{refused}) << taken;
    }
    // Nineteen names, 2 to 20, bring the count to twenty with "Game"; the twenty-first is refused
    // and the list stays at twenty.
    for (int n = 2; n <= 20; ++n) SaveCustom("Custom " + std::to_string(n));
    EXPECT_EQ(m_headset->EqualiserPanel()->GetCustomCount(), 20);
    EXPECT_EQ(m_headset->Profile().GetCustomEQNames().size(), 20u);
    shown.clear();
    SaveCustom("Twenty-first");
    EXPECT_EQ(shown, std::vector<std::string>{refused});
    EXPECT_EQ(m_headset->Profile().GetCustomEQNames().size(), 20u);
}

TEST_F(HeadsetAudioTest, SavingWithNoNameAndNoSelectionIsRefused) {
    Connect();
    SaveCustom("");
    EXPECT_EQ(shown,
              std::vector<std::string>{CResourceManager::GetInstance().GetText("message_text_5")});
}

TEST_F(HeadsetAudioTest, OptionThirteenPutsTheSelectedCustomEqualiserOnTheChip) {
    Connect();
    Slide("6533_eq_hz_slider_0", -7);
    Slide("6533_eq_hz_slider_9", 11);
    SaveCustom("Bass");
    Raise("6533_eq_option_1", "selectchanged");
    Settle();
    // Preset 1 must first put 7 on band 1, so the later -7 can only come from option 13 writing
    // "Bass" back.
    ASSERT_EQ(Chip("EQ_Slider1"), "7");
    Raise("6533_eq_option_13", "selectchanged");
    Settle();
    EXPECT_EQ(Chip("EQ_Slider1"), "-7");
    EXPECT_EQ(Chip("EQ_Slider10"), "11");
    EXPECT_EQ(Stored(headset::kEqType), 13);
    EXPECT_EQ(Stored(headset::kCustomEqIndex), 0);
}

TEST_F(HeadsetAudioTest, DeletingACustomEqualiserWritesTheBandsNowShown) {
    Connect();
    // The two entries differ only in slider 4 (chip EQ_Slider5): 6 in "First", -6 in "Second", so
    // that band shows which entry the chip holds after a delete.
    Slide("6533_eq_hz_slider_4", 6);
    SaveCustom("First");
    Slide("6533_eq_hz_slider_4", -6);
    SaveCustom("Second");
    m_headset->EqualiserPanel()->SelectCustom(0);
    Raise("hs_EQ_btn_delete", "click");
    Settle();
    EXPECT_EQ(m_headset->Profile().GetCustomEQNames(), std::vector<std::string>{"Second"});
    EXPECT_EQ(Chip("EQ_Slider5"), "-6") << "entry 0 is now the second";
    // The second delete removes the last entry; with none left the page falls back to preset 1 and
    // the chip gets the bands then shown.
    Raise("hs_EQ_btn_delete", "click");
    Settle();
    EXPECT_TRUE(m_headset->Profile().GetCustomEQNames().empty());
    EXPECT_EQ(m_headset->EqualiserPanel()->GetPreset(), 1);
    EXPECT_EQ(ChipBands(), Texts(m_headset->CurrentBands()));
}

struct SwitchCase {
    const char* option;
    const char* property;
    size_t slot;
};

class HeadsetSwitchTest : public HeadsetAudioTest,
                          public testing::WithParamInterface<SwitchCase> {};

// A refused write must leave option, slot and file unchanged; once writes pass, the same click
// flips the option and slot and sets the chip's mute property opposite to the switch.
TEST_P(HeadsetSwitchTest, ARefusedMuteWriteTurnsTheSwitchBackAndSavesNothing) {
    Connect();
    const SwitchCase& c = GetParam();
    const int before = Stored(c.slot);
    const std::string saved = SavedProfile();
    m_chip->SetWriteFails(c.property, true);
    // The click asks for the opposite of the stored state: stored 0 asks for on.
    Check(c.option, before == 0);
    Settle();
    auto* option = static_cast<COptionUI*>(OnPage(c.option)->GetInterface("Option"));
    EXPECT_EQ(option->IsSelected(), before != 0);
    EXPECT_EQ(Stored(c.slot), before);
    EXPECT_EQ(SavedProfile(), saved);
    m_chip->SetWriteFails(c.property, false);
    Check(c.option, before == 0);
    Settle();
    EXPECT_EQ(option->IsSelected(), before == 0);
    // Traced: stored 0 gives switch on, chip "0", slot 1; stored 1 gives switch off, chip "1",
    // slot 0.
    EXPECT_EQ(Chip(c.property), before == 0 ? "0" : "1") << "muted when switched off";
    EXPECT_EQ(Stored(c.slot), before == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, HeadsetSwitchTest,
    testing::Values(SwitchCase{"6533_MicIn_option", "MuteControl", headset::kMicOn},
                    SwitchCase{"6533_MicMoniter_option", "AAMuteControl", headset::kMonitorOn}));

struct LevelCase {
    const char* slider;
    const char* property;
    size_t slot;
};

class HeadsetLevelTest : public HeadsetAudioTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(HeadsetLevelTest, LevelsFrom0To100ReachTheChipAndAreStored) {
    Connect();
    const LevelCase& c = GetParam();
    for (int level = 0; level <= 100; ++level) {
        Slide(c.slider, level);
        Settle();
        // The chip holds a fraction of one: level 37 reads back near 0.37, and lround of the
        // scaled value must give 37 exactly.
        const float scalar = std::stof(Chip(c.property));
        // Rounding absorbs float error: 0.29f scaled by 100 is 28.99999… and still gives 29.
        EXPECT_EQ(std::lround(scalar * 100.0), level);
        EXPECT_EQ(Stored(c.slot), level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, HeadsetLevelTest,
    testing::Values(LevelCase{"6533_MicIn_slider", "VolumeScalarControl", headset::kMicLevel},
                    LevelCase{"6533_MicMoniter_slider", "AAVolumeScalarControl",
                              headset::kMonitorLevel}));

TEST_F(HeadsetAudioTest, TheConnectionShowsTheChipsMicrophoneAndVoiceChanger) {
    // Answers are set before Connect so the connection reads them: mute "1" leaves the microphone
    // option off, and selection 2 shows as voice 3, the page counting voices from one.
    m_chip->SetAnswer("VolumeScalarControl", "0.29");
    m_chip->SetAnswer("MuteControl", "1");
    m_chip->SetAnswer("Enable_MAGICVOICE", "1");
    m_chip->SetAnswer("MagicVoice_Selection", "2");
    Connect();
    EXPECT_EQ(m_headset->EqualiserPanel()->GetMicSlider(), 29) << "rounded, not truncated";
    EXPECT_FALSE(static_cast<COptionUI*>(OnPage("6533_MicIn_option"))->IsSelected());
    EXPECT_TRUE(m_headset->VoiceChangerPanel()->IsVoiceChangerOn());
    EXPECT_EQ(m_headset->VoiceChangerPanel()->GetVoice(), 3);
}

TEST_F(HeadsetAudioTest, AProfileSwitchWritesItsBandsAndVoiceChanger) {
    Connect();
    // The values are copied, three slots edited and written back before ApplyProfile; the chip's
    // selection is the stored type less one, 4 giving "3".
    CHs6533Profiledata::SystemValues values = m_headset->Profile().GetSystemSetStages();
    values[headset::kEqType] = 7;
    values[headset::kMagicEnable] = 1;
    values[headset::kMagicType] = 4;
    m_headset->Profile().SetSystemSetStages(values);
    m_headset->ApplyProfile();
    Settle();
    EXPECT_EQ(m_headset->CurrentBands(),
              headset::ClampedBands(m_headset->Profile().GetEQValues(7)));
    EXPECT_EQ(ChipBands(), Texts(m_headset->CurrentBands()));
    EXPECT_EQ(Chip("Enable_MAGICVOICE"), "1");
    EXPECT_EQ(Chip("Enable_MICECHO"), "0");
    EXPECT_EQ(Chip("MagicVoice_Selection"), "3");
}

TEST_F(HeadsetAudioTest, VoiceChangerSwitchAndVoicesReachTheChip) {
    Connect();
    // Both clicks come before one Settle, so both chip calls queue; magic_option_2 gives chip
    // selection "1" and stored type 2.
    Check("magic_enable_option", true);
    Check("magic_option_2", true);
    Settle();
    EXPECT_EQ(Chip("Enable_MAGICVOICE"), "1");
    EXPECT_EQ(Chip("MagicVoice_Selection"), "1");
    EXPECT_EQ(Stored(headset::kMagicType), 2);
    Check("magic_enable_option", false);
    Settle();
    EXPECT_EQ(Chip("Enable_MAGICVOICE"), "0");
    EXPECT_EQ(Stored(headset::kMagicEnable), 0);
}

TEST_F(HeadsetAudioTest, AChipGoneMidSessionLeavesEveryGroupUnavailable) {
    Connect();
    m_chip->SetPlugged(false);
    // Flipped to the opposite of its current state, so the click is a change the page has to send
    // to the chip.
    Check("6533_MicIn_option", !static_cast<COptionUI*>(OnPage("6533_MicIn_option"))->IsSelected());
    Settle();
    for (AudioGroup group : {AudioGroup::Equaliser, AudioGroup::Microphone, AudioGroup::Monitor})
        EXPECT_FALSE(m_headset->EqualiserPanel()->IsGroupAvailable(group));
    EXPECT_FALSE(m_headset->VoiceChangerPanel()->IsAvailable());
    // Back with the headset: found again on its arrival.
    m_chip->SetPlugged(true);
    m_headset->OnConnected();
    Settle();
    EXPECT_TRUE(m_headset->EqualiserPanel()->IsGroupAvailable(AudioGroup::Microphone));
}

class HeadsetInitFailureTest : public HeadsetAudioTest {
protected:
    void PrepareChip(CEmulatedAudioChip& chip) override { chip.SetInitFails(true); }
};

TEST_F(HeadsetInitFailureTest, IsToldAndTheChipIsStillUsed) {
    Settle();
    EXPECT_EQ(shown, std::vector<std::string>{"ConfLibInit called failed!"});
    EXPECT_TRUE(m_headset->EqualiserPanel()->IsGroupAvailable(AudioGroup::Equaliser));
}

class HeadsetShortFeatureListTest : public HeadsetAudioTest {
protected:
    // Three comma-separated fields where the no-voice-changer case has seven: the short list
    // brings a message and no voice changer, yet the microphone group stays available.
    void PrepareChip(CEmulatedAudioChip& chip) override { chip.SetFeatureText("131072,0,0"); }
};

TEST_F(HeadsetShortFeatureListTest, IsToldAndLeavesNoVoiceChanger) {
    Settle();
    EXPECT_EQ(shown, std::vector<std::string>{"UpdateAPOAvailable failed!"});
    EXPECT_FALSE(m_headset->VoiceChangerPanel()->IsAvailable());
    EXPECT_TRUE(m_headset->EqualiserPanel()->IsGroupAvailable(AudioGroup::Microphone));
}

class HeadsetWithoutVoiceChangerTest : public HeadsetAudioTest {
protected:
    void PrepareChip(CEmulatedAudioChip& chip) override { chip.SetFeatureText("0,0,0,0,0,0,0"); }
};

TEST_F(HeadsetWithoutVoiceChangerTest, ShowsTheVoiceChangerUnavailable) {
    Connect();
    EXPECT_FALSE(m_headset->VoiceChangerPanel()->IsAvailable());
    EXPECT_TRUE(m_headset->EqualiserPanel()->IsGroupAvailable(AudioGroup::Equaliser));
    m_headset->VoiceChangerPanel()->SetVoiceChangerOn(true);
    EXPECT_FALSE(OnPage("magic_option_1")->IsEnabled()) << "switching on never enables it";
}

// A real USB headset's sound card through ALSA (a fixture card over the
// test control plugin): a mixer, no equaliser or voice changer.
class HeadsetOnAlsaTest : public HeadsetAudioTest {
protected:
    // Loads the "sidetone" control set into the test plugin, adds card 0 with id text "0d8c:0014"
    // and two PCM names, and builds the backend over that tree with a USB id list holding the same
    // pair and an opener that hands out m_ctl.
    std::shared_ptr<IAudioConfBackend> MakeBackend() override {
        m_ctl.Load("sidetone");
        m_tree.AddCard(0, "0d8c:0014\n", {"pcm0p", "pcm0c"});
        return std::make_shared<AlsaAudioConfBackend>(
            m_tree.Root(),
            [] {
                return AlsaUsbIds{{0x0d8c, 0x0014}};
            },
            [this](int, snd_ctl_t** ctl) { return m_ctl.Open(ctl); });
    }
    // Declared after the fixture's own members: the plugin outlives the
    // backend, which the fixture's TearDown lets go.
    TestCtl m_ctl;
    AsoundTree m_tree;
};

TEST_F(HeadsetOnAlsaTest, ShowsTheEqualiserAndVoiceChangerUnavailableAndSwitchesTheMicrophone) {
    Connect();
    IEqualiserPanel& panel = *m_headset->EqualiserPanel();
    EXPECT_FALSE(panel.IsGroupAvailable(AudioGroup::Equaliser));
    EXPECT_TRUE(OnPage("hs_eq_unavailable")->IsOwnVisible());
    EXPECT_FALSE(OnPage("6533_eq_option_1")->IsEnabled());
    EXPECT_FALSE(m_headset->VoiceChangerPanel()->IsAvailable());
    EXPECT_TRUE(panel.IsGroupAvailable(AudioGroup::Microphone));
    EXPECT_TRUE(panel.IsGroupAvailable(AudioGroup::Monitor));
    Check("6533_MicIn_option", false);
    Settle();
    EXPECT_EQ(m_ctl.Value("Mic Capture Switch", 0), 0) << "muted";
    EXPECT_EQ(Stored(headset::kMicOn), 0);
    Slide("6533_MicIn_slider", 37);
    Settle();
    // The ALSA control takes the raw level: slider 37 writes 37, where the emulated chip takes
    // 0.37.
    EXPECT_EQ(m_ctl.Value("Mic Capture Volume", 0), 37);
    EXPECT_EQ(Stored(headset::kMicLevel), 37);
}

}  // namespace
}  // namespace warden::test
