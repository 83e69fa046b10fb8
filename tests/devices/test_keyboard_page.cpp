// The keyboard's page, built headless from a layout: the profile's settings
// on its controls, the function key per tab, key labels and the macro check.

#include <gtest/gtest.h>

#include <fstream>

#include "devices/DeviceTestSupport.h"
#include "devices/KeyFunctionNames.h"
#include "devices/KeyboardFixture.h"
#include "ui/CDialogBuilder.h"
#include "ui/controls/COptionUI.h"

namespace warden {
namespace {

class KeyboardCallback : public IDialogBuilderCallback {
public:
    // Supplies test versions of the key button, select panel and keyboard device for those layout
    // class names. Every other name gets nullptr from this callback.
    CControlUI* CreateControl(std::string_view className) override {
        if (className == "DeviceKeyButton") return new test::TestKeyButton;
        if (className == "SelectPanel") return new test::TestSelectPanel;
        if (className == "OrmandelKeyboardDevice") return new test::TestKeyboard;
        return nullptr;
    }
};

class KeyboardPage : public ::testing::Test {
protected:
    // Builds the page from the test-data layout and hands the keyboard control found in it to
    // m_device. It then sets the layout file, 126 keys and zones, the profile name and the device
    // folder, and only after that calls BindLayout and LoadCurrentProfile. An ASSERT failure here
    // ends SetUp early.
    void SetUp() override {
        KeyboardCallback callback;
        CDialogBuilder builder;
        CControlUI* root =
            builder.Create(WARDEN_TESTDATA_DIR "/devices/keyboard_page.xml", &callback);
        ASSERT_NE(root, nullptr);
        m_device.reset(
            static_cast<test::TestKeyboard*>(root->GetInterface("OrmandelKeyboardDevice")));
        ASSERT_NE(m_device, nullptr);
        m_device->SetLayoutFile("XML\\DeviceXml\\keyboarddevice.xml");
        m_device->SetKeyCount(126);
        m_device->SetZoneCount(126);
        m_device->SetProfileBaseName("20260101120000");
        m_device->SetDeviceFolderName("keyboard");
        m_device->BindLayout();
        m_device->LoadCurrentProfile();
    }
    // The callback returns true at the first control whose name matches and false otherwise. found
    // stays null if no control matches.
    CControlUI* Find(std::string_view name) {
        CControlUI* found = nullptr;
        m_device->ForEach([&](CControlUI* c) {
            if (c->GetName() != name) return false;
            found = c;
            return true;
        });
        return found;
    }
    // The named control must exist in the layout and must answer the Option interface.
    bool Selected(std::string_view name) {
        auto* option = static_cast<COptionUI*>(Find(name)->GetInterface("Option"));
        return option->IsSelected();
    }

    // The environment override is built after the temporary directory and destroyed before it, so
    // XDG_DATA_HOME points into the directory for the whole test.
    test::TempDir m_home;
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    // Declared last, so the device is destroyed before the environment override and the directory.
    std::unique_ptr<test::TestKeyboard> m_device;
};

TEST_F(KeyboardPage, ApplyProfileShowsRepeatDelayPollingRateAndFlags) {
    // Repeat 30, delay 2; roll-over on, polling 7 (out of range); W off, Win on.
    m_device->SetSystemWords(PackHalves(30, 2), PackHalves(1, 7), PackHalves(0, 1));
    m_device->ApplyProfile();
    // The label joins its text key with the shown time, which is 750ms for repeat 30.
    EXPECT_EQ(Find("repeat_delay_time_label1")->GetText(), "Repeat_Delay_Time750ms");
    EXPECT_TRUE(Selected("repeat_delay_check_2"));
    EXPECT_FALSE(Selected("repeat_delay_check_0"));
    EXPECT_TRUE(Selected("polling_rate_option_0")) << "values outside 0-3 show 0";
    EXPECT_TRUE(Selected("winlockflag_option"));
    EXPECT_FALSE(Selected("wflag_option"));
    EXPECT_TRUE(Selected("6flag_option"));

    // Applying zero flag words has to clear the Win-lock option set by the previous apply. A delay
    // outside the choices falls back to choice 0.
    m_device->SetSystemWords(PackHalves(30, 7), 0, 0);
    m_device->ApplyProfile();
    EXPECT_TRUE(Selected("repeat_delay_check_0")) << "delay 7 shows choice 0";
    EXPECT_FALSE(Selected("winlockflag_option")) << "another profile's flag does not linger";
}

TEST_F(KeyboardPage, FunctionKeyIsDisabledOnTheKeyTab) {
    // Button 110 is the function key. Its enabled state is set again on every tab change: off on
    // tab 2, on on tab 1.
    CControlUI* functionKey = m_device->GetKeyButtons()[110];
    ASSERT_NE(functionKey, nullptr);
    m_device->SetPageTab(2);
    EXPECT_FALSE(functionKey->IsEnabled());
    m_device->SetPageTab(1);
    EXPECT_TRUE(functionKey->IsEnabled());
}

// The assignment list must cover all 126 keys. The button's text is its key name, and its tooltip
// joins the key name, a Key_Set text and the name of the assigned function.
TEST_F(KeyboardPage, KeyLabelsNameTheKeyAndItsFunction) {
    std::vector<KeyAssignmentRecord> list = m_device->GetKeyAssignments();
    ASSERT_GE(list.size(), 126u);
    m_device->RefreshKeyLabels();
    CControlUI* escape = m_device->GetKeyButtons()[0];
    EXPECT_EQ(escape->GetText(), "keyboard_key_Esc");
    EXPECT_EQ(escape->GetToolTip(), "keyboard_key_EscKey_Setkeyboard_key_Esc");
}

// Writes a three-macro config into the user folder and gives key 5 kind 0x70 with number 5 and key
// 6 kind 0x71 with number 2. It then saves and reloads. Key 5's number lies past the three names,
// so the check resets it to its default. Key 6 keeps its assignment, and its tooltip names entry
// 2, "three".
TEST_F(KeyboardPage, MacroAssignmentsBeyondTheListAreReset) {
    const std::filesystem::path folder = m_device->UserFolder();
    std::ofstream(folder / "macro.config")
        << R"({"MacroInfo":[{"Guid":"a","MacroName":"one"},{"Guid":"b","MacroName":"two"},)"
           R"({"Guid":"c","MacroName":"three"}]})";
    std::vector<KeyAssignmentRecord> list = m_device->GetKeyAssignments();
    list[5].kind = 0x70;
    list[5].high = 5;
    list[6].kind = 0x71;
    list[6].high = 2;
    m_device->Profile().SetKeyList(list);
    m_device->Save();
    m_device->LoadCurrentProfile();
    // Confirms the out-of-range assignment survived the save and reload, so the reset that follows
    // comes from CheckMacroAssignments alone.
    ASSERT_EQ(m_device->GetKeyAssignments()[5].kind, 0x70);
    m_device->CheckMacroAssignments();
    EXPECT_EQ(m_device->GetMacroNames().size(), 3u);
    EXPECT_EQ(m_device->GetKeyAssignments()[5].Assignment(),
              m_device->GetKeyAssignments()[5].DefaultAssignment());
    EXPECT_EQ(m_device->GetKeyAssignments()[6].kind, 0x71) << "macro 2 of 3 exists";
    EXPECT_EQ(m_device->GetKeyButtons()[6]->GetToolTip(), "keyboard_key_F6Key_Setthree");
}

struct NameCase {
    const char* label;
    KeyCode code;
    const char* expected;  // nullptr: no name
};

class KeyFunctionNames : public ::testing::TestWithParam<NameCase> {};

// Uses two macro names and a translator that returns its key unchanged, so results show the raw
// text keys. Macro number 1 yields "second", while number 2 lies past the list and yields no name.
TEST_P(KeyFunctionNames, NameTheFunction) {
    const std::vector<std::string> macros{"first", "second"};
    const auto name = KeyFunctionName(GetParam().code, macros,
                                      [](std::string_view key) { return std::string(key); });
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(name.has_value());
    } else {
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyFunctionNames,
    ::testing::Values(NameCase{"Ordinary", {0x20, 0x00, 0x04}, "keyboard_key_A"},
                      NameCase{"Modifier", {0x00, 0x02, 0x00}, "keyboard_key_LShift"},
                      NameCase{"Nothing", {0x20, 0x00, 0x00}, "close_text"},
                      NameCase{
                          "Combination", {0x20, 0x01, 0x04}, "keyboard_key_LCtrl+keyboard_key_A"},
                      NameCase{"MouseButton", {0x10, 0x04, 0x00}, "mouse_key_middle"},
                      NameCase{"SwingRight", {0x11, 0x00, 0x80}, "mouse_key_right_Swing"},
                      NameCase{"SwingUp", {0x12, 0x00, 0x01}, "mouse_key_up_Swing"},
                      NameCase{"Dpi", {0x13, 0x03, 0x00}, "mouse_key_DPI_loop"},
                      NameCase{"DpiShift", {0x16, 0x09, 0x09}, "mouse_key_DPI_shift"},
                      NameCase{"Edit", {0x22, 0x00, 0x02}, "custem_paste"},
                      NameCase{"Media", {0x30, 0xE9, 0x00}, "media_vol_add"},
                      NameCase{"System", {0x40, 0x02, 0x00}, "system_sleep"},
                      NameCase{"Macro", {0x70, 0x01, 0x00}, "second"},
                      NameCase{"MissingMacro", {0x71, 0x02, 0x00}, nullptr},
                      NameCase{"FunctionKey", {0xA0, 0x01, 0x00}, "keyboard_key_FN"},
                      NameCase{"SmartKey", {0xA0, 0x02, 0x00}, "mouse_key_smart_key"},
                      NameCase{"MacroKey", {0xD0, 0xA2, 0x03}, "keyboard_key_M3"},
                      NameCase{"Silent", {0x50, 0x01, 0x00}, nullptr},
                      NameCase{"Unknown", {0x99, 0x01, 0x00}, "close_text"}),
    [](const ::testing::TestParamInfo<NameCase>& p) { return p.param.label; });

}  // namespace
}  // namespace warden
