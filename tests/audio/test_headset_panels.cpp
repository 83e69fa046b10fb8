// The headset's equaliser and voice changer panels on their skin layouts:
// what the headset shows, what it reads back, and groups that stay
// unavailable whatever is shown in them.

#include <gtest/gtest.h>

#include "audio/CMagicControlUI.h"
#include "audio/CVoice6533ControlUI.h"
#include "ui/UiFixture.h"
#include "ui/controls/COptionUI.h"

namespace warden {
namespace {

// Creates the two panel classes the skins name; any other class name gets null.
CControlUI* CreatePanels(std::string_view name) {
    if (name == CVoice6533ControlUI::kClassName) return new CVoice6533ControlUI;
    if (name == CMagicControlUI::kClassName) return new CMagicControlUI;
    return nullptr;
}

class HeadsetPanels : public UiTest {
protected:
    // Points the paint manager at the source tree's skin folder, so the layouts open by relative
    // path.
    HeadsetPanels() { CPaintManagerUI::SetResourcePath(WARDEN_SOURCE_DIR "/data/skin/"); }

    template <typename Panel>
    Panel& OpenPanel(std::string_view skin, std::string_view item, std::string_view interface) {
        m_window = &Open(std::string(skin), &CreatePanels);
        CControlUI* control = m_window->Manager().FindControl(item);
        EXPECT_NE(control, nullptr);
        return *static_cast<Panel*>(control->GetInterface(interface));
    }
    IEqualiserPanel& Equaliser() {
        return OpenPanel<IEqualiserPanel>("XML/CustomControlXML/Voice6533Control.xml",
                                          "Voice6533ControlItem", kEqualiserPanelInterface);
    }
    IVoiceChangerPanel& VoiceChanger() {
        return OpenPanel<IVoiceChangerPanel>("XML/CustomControlXML/MagicControl.xml",
                                             "MagicControlItem", kVoiceChangerPanelInterface);
    }
    CControlUI* Find(std::string_view name) { return m_window->Find(name); }
    // The cast is unchecked, so `name` must name an option control in the open skin.
    bool Selected(std::string_view name) {
        return static_cast<COptionUI*>(Find(name))->IsSelected();
    }

    // Set by OpenPanel; Find and Selected need a panel opened first.
    TestWindow* m_window = nullptr;
};

TEST_F(HeadsetPanels, PresetsOneToThirteenSelectOneOptionAndOthersNone) {
    IEqualiserPanel& panel = Equaliser();
    // 1 and 13 are the ends of the preset range and 12 lies inside it.
    for (int preset : {1, 12, 13}) {
        panel.SetPreset(preset);
        EXPECT_EQ(panel.GetPreset(), preset);
        for (int n = 1; n <= 13; ++n)
            EXPECT_EQ(Selected("6533_eq_option_" + std::to_string(n)), n == preset) << preset;
    }
    // Values outside 1..13 read back as 0 and leave all thirteen options unselected.
    for (int none : {0, 14, -1}) {
        panel.SetPreset(none);
        EXPECT_EQ(panel.GetPreset(), 0);
        for (int n = 1; n <= 13; ++n) EXPECT_FALSE(Selected("6533_eq_option_" + std::to_string(n)));
    }
}

TEST_F(HeadsetPanels, BandsCoverThePresetGainsAndReadBack) {
    IEqualiserPanel& panel = Equaliser();
    for (int band = 0; band < 10; ++band) {
        // Even bands get -13 and odd bands 18, so both ends of the gain range are set and read on
        // the sliders.
        panel.SetBandSlider(band, band % 2 == 0 ? -13 : 18);
        EXPECT_EQ(panel.GetBandSlider(band), band % 2 == 0 ? -13 : 18);
        EXPECT_TRUE(panel.HasBandSlider(band));
    }
    // Band 10 is past the ten sliders and reads -1; because -1 is also a valid gain, HasBandSlider
    // is what tells a missing slider apart.
    EXPECT_EQ(panel.GetBandSlider(10), -1) << "no such slider";
    EXPECT_FALSE(panel.HasBandSlider(10)) << "-1 is a gain too";
    panel.SetMicSlider(37);
    EXPECT_EQ(panel.GetMicSlider(), 37);
}

TEST_F(HeadsetPanels, CustomNamesShowAsTypedAndSelectingClearsTheNameBox) {
    IEqualiserPanel& panel = Equaliser();
    // A name shaped like a text id must be shown as typed, not looked up.
    panel.AddCustomName("eq_preset_1");
    panel.AddCustomName("Mine");
    EXPECT_EQ(panel.GetCustomCount(), 2);
    EXPECT_EQ(panel.GetCustomNameAt(0), "eq_preset_1") << "not looked up as a text id";
    panel.SetCustomName("typed");
    // Selecting a saved name empties the name box that held "typed".
    panel.SelectCustom(1);
    EXPECT_EQ(panel.GetCustomSelection(), 1);
    EXPECT_EQ(panel.GetCustomName(), "");
    // An index past the two names leaves no selection, which reads -1.
    panel.SelectCustom(5);
    EXPECT_EQ(panel.GetCustomSelection(), -1) << "past the names: none";
    panel.RemoveAllCustom();
    EXPECT_EQ(panel.GetCustomCount(), 0);
}

TEST_F(HeadsetPanels, AnUnavailableEqualiserStaysDisabledInCustomMode) {
    IEqualiserPanel& panel = Equaliser();
    // Equaliser off, microphone on: custom mode must not enable the equaliser's combo, sliders or
    // options, and only the equaliser's unavailable label shows.
    panel.SetGroupAvailable(AudioGroup::Equaliser, false);
    panel.SetGroupAvailable(AudioGroup::Microphone, true);
    panel.SetCustomMode(true);
    EXPECT_FALSE(Find("custom_eq_name_combo")->IsEnabled());
    EXPECT_FALSE(Find("6533_eq_hz_slider_3")->IsEnabled());
    EXPECT_FALSE(Find("6533_eq_option_13")->IsEnabled());
    EXPECT_TRUE(Find("hs_eq_unavailable")->IsVisible());
    EXPECT_TRUE(Find("6533_MicIn_slider")->IsEnabled());
    EXPECT_FALSE(Find("hs_mic_unavailable")->IsVisible());

    // Once available, custom mode enables the combo and sliders; leaving custom mode disables the
    // combo and enables the preset options again.
    panel.SetGroupAvailable(AudioGroup::Equaliser, true);
    EXPECT_TRUE(Find("custom_eq_name_combo")->IsEnabled()) << "custom mode kept";
    EXPECT_TRUE(Find("6533_eq_hz_slider_3")->IsEnabled());
    panel.SetCustomMode(false);
    EXPECT_FALSE(Find("custom_eq_name_combo")->IsEnabled());
    EXPECT_TRUE(Find("6533_eq_option_13")->IsEnabled());
}

TEST_F(HeadsetPanels, AnUnavailableVoiceChangerStaysDisabledWhenSwitchedOn) {
    IVoiceChangerPanel& panel = VoiceChanger();
    // Switching on while unavailable still shows the on state, but the voices and the switch stay
    // disabled.
    panel.SetAvailable(false);
    panel.SetVoiceChangerOn(true);
    EXPECT_TRUE(panel.IsVoiceChangerOn()) << "the profile's state is shown";
    EXPECT_FALSE(Find("magic_option_2")->IsEnabled());
    EXPECT_FALSE(Find("magic_enable_option")->IsEnabled());
    EXPECT_TRUE(Find("magic_unavailable")->IsVisible());

    // The voices take input only when the panel is both available and switched on.
    panel.SetAvailable(true);
    EXPECT_TRUE(Find("magic_option_2")->IsEnabled()) << "on, so the voices take input";
    panel.SetVoiceChangerOn(false);
    EXPECT_FALSE(Find("magic_option_2")->IsEnabled());
    EXPECT_TRUE(Find("magic_enable_option")->IsEnabled());
}

TEST_F(HeadsetPanels, VoicesOneToFourAndOthersNone) {
    IVoiceChangerPanel& panel = VoiceChanger();
    // Voices run 1..4; voice 5 reads back 0 and clears every option.
    panel.SetVoice(3);
    EXPECT_TRUE(Selected("magic_option_3"));
    EXPECT_EQ(panel.GetVoice(), 3);
    panel.SetVoice(5);
    EXPECT_EQ(panel.GetVoice(), 0);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Selected("magic_option_" + std::to_string(n)));
}

}  // namespace
}  // namespace warden
