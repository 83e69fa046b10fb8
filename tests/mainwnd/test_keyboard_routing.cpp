// The keyboard page's controls through the routing to the real keyboard
// kind and the emulated keyboard's memory.

#include <gtest/gtest.h>

#include <array>

#include "devices/KeyboardSettingsBlock.h"
#include "tests/mainwnd/KeyboardWindowFixture.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CProgressUI.h"

namespace warden::test {
namespace {

// Plugs and connects the keyboard before each test. The helpers reach page controls by name and
// deliver notifications through the paint manager, the same path as user input. An ASSERT inside a
// helper ends only that helper, not the calling test.
class KeyboardRoutingTest : public KeyboardWindowFixture {
protected:
    void SetUp() override {
        KeyboardWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
        ASSERT_NO_FATAL_FAILURE(ConnectKeyboard());
    }
    // The option's state is set first, then "selectchanged" is sent, so the page's handler runs
    // and reads the new state.
    void Check(const std::string& name, bool on) {
        auto* option = dynamic_cast<COptionUI*>(OnPage(name));
        ASSERT_NE(option, nullptr) << name;
        option->Selected(on, false);
        m_window->GetPaintManager().SendNotify(option, "selectchanged");
    }
    void Notify(const std::string& name, const char* type) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        m_window->GetPaintManager().SendNotify(control, type);
    }
    // Reads the whole settings block from emulated memory at address 0 on every call. at() throws
    // if the byte lies beyond kKeyboardBlockSize.
    uint8_t BlockByte(size_t byte) {
        return KeyboardFirmware().Memory(0, kKeyboardBlockSize).at(byte);
    }
};

// Each flag is turned on and then off. Every toggle must set its block byte (21, 19 or 20) to 1 or
// 0 and cost exactly one config transaction.
TEST_F(KeyboardRoutingTest, FlagsAndReportRateEndInTheKeyboardsMemoryAndProfile) {
    struct Case {
        const char* control;
        size_t byte;  // of the settings block
    };
    for (const Case& c :
         {Case{"winlockflag_option", 21}, Case{"wflag_option", 19}, Case{"6flag_option", 20}}) {
        for (bool on : {true, false}) {
            // The count is taken before each toggle, so the "+1" check proves that one toggle
            // makes one write, with no extra or merged writes.
            const size_t transactions = KeyboardFirmware().ConfigTransactions();
            Check(c.control, on);
            EXPECT_EQ(BlockByte(c.byte), on ? 1 : 0) << c.control;
            EXPECT_EQ(KeyboardFirmware().ConfigTransactions(), transactions + 1) << c.control;
        }
    }
    // The loop left the Windows-key lock off, so it is turned on again here, and the profile check
    // below can expect 1 in the high half of word 2.
    Check("winlockflag_option", true);
    // Polling option 2 stores 2 in block byte 22 and in the high half of profile word 1.
    Check("polling_rate_option_2", true);
    EXPECT_EQ(BlockByte(22), 2);
    const SystemWords words = keyboard->Profile().GetSystemStages();
    EXPECT_EQ(HighHalf(words[2]), 1);  // Windows-key lock
    EXPECT_EQ(HighHalf(words[1]), 2);  // report rate

    // Saved: a fresh load of the profile file has them.
    CKeyboardProfiledata reloaded;
    // Loading the file into a fresh object proves the words reached the disk and are not only held
    // in memory.
    reloaded.LoadProfile(keyboard->Profile().GetProfilePath());
    EXPECT_EQ(reloaded.GetSystemStages(), words);
}

// The repeat rate goes to the low half of word 0 and the delay choice to its high half. The label
// shows 750ms for delay option 2. Because these two settings are not in the settings block, the
// emulated memory must stay byte for byte as it was.
TEST_F(KeyboardRoutingTest, RepeatSettingsStayInTheProfileAndShowOnThePage) {
    const std::vector<uint8_t> before = KeyboardFirmware().Memory(0, kKeyboardBlockSize);
    // The slider's value is set directly and then "valuechanged" is sent, as a drag would end.
    static_cast<CProgressUI*>(OnPage("repeat_rate_slider"))->SetValue(12);
    Notify("repeat_rate_slider", "valuechanged");
    Check("repeat_delay_check_2", true);
    const SystemWords words = keyboard->GetSystemWords();
    EXPECT_EQ(LowHalf(words[0]), 12);
    EXPECT_EQ(HighHalf(words[0]), 2);
    EXPECT_EQ(keyboard->Profile().GetSystemStages(), words);
    EXPECT_NE(OnPage("repeat_delay_time_label1")->GetText().find("750ms"), std::string::npos);
    // Not part of the settings block: nothing written.
    EXPECT_EQ(KeyboardFirmware().Memory(0, kKeyboardBlockSize), before);

    // The reset button must clear whatever was typed into the repeat test box.
    OnPage("repeat_input_richedit")->SetText("aaaa");
    Notify("reset_repeat_btn", "click");
    EXPECT_EQ(OnPage("repeat_input_richedit")->GetText(), "");
}

TEST_F(KeyboardRoutingTest, CustomLightingPaintsTheChosenGroup) {
    LightInfoRecord light = keyboard->GetLightSettings();
    // Custom colours with the colour 10, 20, 30. Group 2 is chosen in the combo, and a click on
    // each button is then expected to set key 40's entry in that group.
    light.selectItem = static_cast<uint8_t>(KeyboardEffect::CustomColours);
    light.red = 10;
    light.green = 20;
    light.blue = 30;
    keyboard->SetLightInfo(light.Word1(), light.Word2(), light.Word3());

    auto* combo = dynamic_cast<CComboUI*>(OnPage("light_combo_custommodeSelect"));
    ASSERT_NE(combo, nullptr);
    // The item is selected without relying on its own notification, and "itemselect" is then sent
    // explicitly, so the group choice passes through the page's handler exactly once.
    combo->SelectItem(2, false, false);
    Notify("light_combo_custommodeSelect", "itemselect");
    EXPECT_EQ(keyboard->Profile().GetCustomGroupIndex(), 2);

    // kUiKeys is the number of colours asked for; at(key) throws if the group returns fewer.
    const int keys = static_cast<int>(COrmandelKeyboardDevice::kUiKeys);
    const auto colourOfKey = [&](int key) {
        const ColorRGBA c = keyboard->Profile().GetCustomColors(2, keys).at(key);
        return std::array<int, 3>{c.red, c.green, c.blue};
    };
    // The bright button paints with the light's own colour (10, 20, 30); the off button paints
    // black.
    Notify("custom_bright_color_btn", "click");
    EXPECT_EQ(colourOfKey(40), (std::array<int, 3>{10, 20, 30}));
    Notify("custom_off_color_btn", "click");
    EXPECT_EQ(colourOfKey(40), (std::array<int, 3>{0, 0, 0}));
}

// Every control name that the keyboard's rows route to must exist under this device page.
TEST_F(KeyboardRoutingTest, ThePageHasEveryControlTheKeyboardRowsName) {
    for (const char* name :
         {"repeat_rate_slider", "repeat_delay_check_0", "repeat_delay_check_3",
          "polling_rate_option_0", "polling_rate_option_3", "winlockflag_option", "wflag_option",
          "6flag_option", "reset_repeat_btn", "repeat_input_richedit", "repeat_delay_time_label1",
          "custom_bright_color_btn", "custom_off_color_btn", "light_combo_custommodeSelect",
          "windowdeviceset_0", "default_btn"}) {
        EXPECT_NE(OnPage(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace warden::test
