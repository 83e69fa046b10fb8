// The mouse's page in the main window with the real mouse kind and the real
// picture controls: its key buttons, DPI rows and polling options; stage and
// polling changes made on the page's own controls reach the emulated mouse's
// memory; the power panel of the page in mode 1; the key panel.

#include <gtest/gtest.h>

#include "audio/CMpDevicePowerUI.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/MouseSettingsBlock.h"
#include "panels/CKeySetControlUI.h"
#include "platform/pointer/MemoryPointerSettings.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace warden::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kPictureClasses[] = {"CDeviceKeyButtonUI", "CSelectPanelUI",
                                           "CKeySetControlUI"};

class MousePageTest : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
        factory.RegistControl("CDeviceKeyButtonUI", [] { return new CDeviceKeyButtonUI; });
        factory.RegistControl("CSelectPanelUI", [] { return new CSelectPanelUI; });
        factory.RegistControl("CKeySetControlUI", [] { return new CKeySetControlUI; });
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_device = &Plug(EmulatedKind::Mouse);
        ASSERT_TRUE(EntryShown(kKindMouse));
        m_mouse = static_cast<COrmandelMouseDevice*>(m_window->SelectedDevice());
        ASSERT_NE(m_mouse, nullptr);
        // Timer 1001 fires 500 ms after the arrival: the mouse reads itself.
        const size_t before = Firmware().ConfigTransactions();
        host.AdvanceTime(500);
        ASSERT_TRUE(PumpUntil([&] { return Firmware().ConfigTransactions() > before; }));
        ASSERT_TRUE(LongWritesSettled());
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        for (const char* name : kPictureClasses)
            CControlFactory::GetInstance()->UnregistControl(name);
    }
    CEmulatedFirmware& Firmware() { return m_device->Firmware(); }
    Bytes Block() { return Firmware().Memory(0, mouseblock::kBlockSize); }
    CControlUI* OnPage(const std::string& name) {
        return m_window->GetPaintManager().FindSubControlByName(m_mouse, name);
    }
    COptionUI* Option(const std::string& name) {
        CControlUI* control = OnPage(name);
        return control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
    }

    void Notify(const std::string& name, std::string_view type) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        m_window->GetPaintManager().SendNotify(control, type);
    }
    void Choose(const std::string& combo, int item) {
        CControlUI* control = OnPage(combo);
        ASSERT_NE(control, nullptr) << combo;
        static_cast<CComboUI*>(control->GetInterface("Combo"))->SelectItem(item);
    }

    TempDir m_home;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    CVirtualDevice* m_device = nullptr;
    COrmandelMouseDevice* m_mouse = nullptr;
};

TEST_F(MousePageTest, ShowsTenKeysSevenStagesAndFivePollingOptions) {
    m_window->GetPaintManager().UpdateLayout();
    const auto& keys = m_mouse->GetKeyButtons();
    ASSERT_EQ(keys.size(), 10u);
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_NE(keys[i], nullptr) << i;
        EXPECT_EQ(keys[i]->GetClass(), "DeviceKeyButton");
        EXPECT_FALSE(keys[i]->GetToolTip().empty()) << "names its key";
        EXPECT_GT(keys[i]->GetWidth(), 0) << "placed over the picture";
    }
    EXPECT_EQ(keys[0]->GetToolTip().substr(0, 11), "Left button");
    EXPECT_EQ(m_mouse->GetPreviewButtons().size(), 6u);
    for (int stage = 0; stage < 7; ++stage) {
        const std::string n = std::to_string(stage);
        EXPECT_NE(OnPage("DPI_layout_" + n), nullptr) << stage;
        EXPECT_NE(OnPage("DPI_slider_" + n), nullptr) << stage;
        EXPECT_NE(OnPage("DPI_edit_" + n), nullptr) << stage;
        EXPECT_NE(Option("DPI_enable_check_" + n), nullptr) << stage;
    }
    for (int option = 0; option < 5; ++option)
        EXPECT_NE(Option("polling_rate_option_" + std::to_string(option)), nullptr) << option;
    auto* list = static_cast<CListUI*>(OnPage("device_setkeyinfo_list")->GetInterface("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 10) << "one row per key";
    EXPECT_EQ(m_mouse->Profile().GetPageIndex(), 1) << "the mouse's light configuration entry";
}

TEST_F(MousePageTest, StageAndPollingOnThePageReachTheMouse) {
    CControlUI* edit = OnPage("DPI_edit_2");
    ASSERT_NE(edit, nullptr);
    edit->SetText("5000");
    m_window->GetPaintManager().SendNotify(edit, "killfocus");
    EXPECT_EQ(Block().at(17), 48);

    Option("polling_rate_option_3")->Selected(true);
    const Bytes block = Block();
    EXPECT_EQ(block.at(14), 3);
    const Bytes colours = {255, 0,   0,  0, 0, 255, 0,   255, 0,   255, 0,
                           255, 255, 50, 0, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(Bytes(block.begin() + 24, block.begin() + 45), colours);
    EXPECT_FALSE(Firmware().InConfig());
}

// The pointer sliders hold the positions the profile stores and the desktop
// values are computed from: the default profile gives the desktop's usual
// speed 10, 3 wheel lines and 600 ms, each slider inside its range.
TEST_F(MousePageTest, PointerSlidersShowTheProfilesPositions) {
    auto pointer = std::make_shared<MemoryPointerSettings>();
    SetPointerSettings(pointer);
    m_mouse->ApplyProfile();
    EXPECT_EQ(pointer->State(), (PointerState{1, 10, 3, 600}));
    for (const auto& [name, position] : {std::pair{"pointer_speed_slider", 4},
                                         {"scroll_speed_slider", 2},
                                         {"double_click_slider", 5}}) {
        auto* slider = static_cast<CSliderUI*>(OnPage(name)->GetInterface("Slider"));
        ASSERT_NE(slider, nullptr) << name;
        EXPECT_EQ(slider->GetValue(), position) << name;
        EXPECT_GT(slider->GetValue(), slider->GetMinValue()) << name << " not pinned to an end";
        EXPECT_LT(slider->GetValue(), slider->GetMaxValue()) << name << " not pinned to an end";
    }
    SetPointerSettings(nullptr);
}

TEST_F(MousePageTest, SettingsViewsFollowTheirOptions) {
    auto* views =
        static_cast<CTabLayoutUI*>(OnPage("mouse_device_seting_layout")->GetInterface("TabLayout"));
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->GetCurSel(), 0);
    Option("mouse_device_seting_option_1")->Selected(true);
    EXPECT_EQ(views->GetCurSel(), 1);
    EXPECT_TRUE(m_mouse->GetPreviewButtons()[0]->IsVisible()) << "the light zones show";
}

TEST_F(MousePageTest, PowerPanelInModeOneShowsAWirelessMouseCharging) {
    IPowerPanel* panel = m_mouse->GetPowerPanel();
    ASSERT_NE(panel, nullptr);
    auto* power = static_cast<CMpDevicePowerUI*>(
        dynamic_cast<CControlUI*>(panel)->GetInterface("MpDevicePower"));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetPowerKind(), kKindMouse) << "told by the window when the page was built";
    m_mouse->SetPowerPanelMode(1);
    const std::array<uint8_t, device::kPowerStatusSize> status{80, 1, 0, 1, 0, 0};
    panel->ShowPowerStatus(status);
    auto find = [&](const char* name) {
        return m_window->GetPaintManager().FindSubControlByName(power, name);
    };
    EXPECT_TRUE(find("device_power_Layout")->IsVisible());
    EXPECT_EQ(find("device_power_value")->GetText(), "80%");
    EXPECT_TRUE(find("device_wuxian_logo")->IsVisible());
    EXPECT_FALSE(find("device_Power_progress")->IsVisible());
    EXPECT_EQ(find("device_power_status")->GetBkImage(), "file='power/wuxian_powering.png'");
}

// A key chosen on the key tab is shown in the panel; picking a media
// function stores it at once in the key list and the profile's "KeyList"
// and in the key function list, while the key table waits for the write.
TEST_F(MousePageTest, KeyThreeGivenVolumeUpIsStoredInTheProfile) {
    Option("key_Op_tab")->Selected(true);
    ASSERT_EQ(m_mouse->GetPageTab(), 2);
    const Bytes table = Firmware().KeyTable();
    Notify("key_3", DUI_MSGTYPE_CLICK);
    ASSERT_EQ(m_mouse->GetSelectedKey(), 3);
    EXPECT_TRUE(OnPage("keyset_editor")->IsVisible());
    auto* functions =
        static_cast<CComboUI*>(OnPage("keyset_function_combo")->GetInterface("Combo"));
    EXPECT_EQ(functions->GetItemAt(functions->GetCurSel())->GetUserData(), "0")
        << "the key holds its factory function";

    Choose("keyset_function_combo", 7);
    EXPECT_EQ(m_mouse->GetKeyList()[3].Assignment(), 0x101000u) << "a page alone assigns nothing";
    Choose("keyset_media_combo", 6);

    EXPECT_EQ(m_mouse->GetKeyList()[3].Assignment(), 0x30E900u);
    EXPECT_EQ(m_mouse->Profile().GetKeyList()[3].Assignment(), 0x30E900u);
    EXPECT_EQ(m_mouse->Profile().GetKeyList()[3].DefaultAssignment(), 0x101000u);
    auto* list = static_cast<CListUI*>(OnPage("device_setkeyinfo_list")->GetInterface("List"));
    auto* row = static_cast<CContainerUI*>(list->GetItemAt(3));
    EXPECT_EQ(static_cast<CContainerUI*>(row->GetItemAt(0))->GetItemAt(1)->GetText(), "Volume up");
    EXPECT_TRUE(OnPage("key_butt_keysave")->IsEnabled());
    EXPECT_EQ(Firmware().KeyTable(), table) << "written only by the device write";

    Notify("key_butt_keydefalut", DUI_MSGTYPE_CLICK);
    EXPECT_EQ(functions->GetItemAt(functions->GetCurSel())->GetUserData(), "0");
    Notify("key_butt_keysave", DUI_MSGTYPE_CLICK);
    EXPECT_EQ(m_mouse->Profile().GetKeyList()[3].Assignment(), 0x101000u);
}

// An edited key keeps the user on the profile until the edit is stored or
// cancelled: the profile strip is disabled meanwhile, the device list stays.
TEST_F(MousePageTest, KeyEditLocksTheProfileStripUntilCancelled) {
    Option("key_Op_tab")->Selected(true);
    Notify("key_3", DUI_MSGTYPE_CLICK);
    CControlUI* strip = OnPage("DeviceProfileItem");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsEnabled());
    Notify("key_butt_keysave", DUI_MSGTYPE_CLICK);
    EXPECT_FALSE(strip->IsEnabled());
    EXPECT_FALSE(m_window->PanelsEnabled());
    EXPECT_TRUE(Find("device_select_layout")->IsEnabled());
    Notify("key_butt_keycancel", DUI_MSGTYPE_CLICK);
    EXPECT_TRUE(strip->IsEnabled());
    EXPECT_TRUE(m_window->PanelsEnabled());
}

// A key edit leaves the key panel open for the next key and for "Write to
// device"; a macro recording locks it with the device list and the strip,
// and its end gives all three back.
TEST_F(MousePageTest, OnlyARecordingLocksTheKeyPanel) {
    Option("key_Op_tab")->Selected(true);
    Notify("key_3", DUI_MSGTYPE_CLICK);
    CControlUI* panel =
        m_window->GetPaintManager().FindSubControlByClass(m_mouse, CKeySetControlUI::kClassName);
    ASSERT_NE(panel, nullptr);
    CControlUI* strip = OnPage("DeviceProfileItem");
    CControlUI* list = Find("device_select_layout");
    Notify("key_butt_keysave", DUI_MSGTYPE_CLICK);
    EXPECT_FALSE(strip->IsEnabled());
    EXPECT_TRUE(panel->IsEnabled()) << "the edit goes on in the panel";
    EXPECT_TRUE(OnPage("key_butt_prosave")->IsEnabled());
    Notify("key_butt_keycancel", DUI_MSGTYPE_CLICK);

    m_window->EnableState(true, false);
    EXPECT_FALSE(panel->IsEnabled());
    EXPECT_FALSE(strip->IsEnabled());
    EXPECT_FALSE(list->IsEnabled());
    m_window->EnableState(true, true);
    EXPECT_TRUE(panel->IsEnabled());
    EXPECT_TRUE(strip->IsEnabled());
    EXPECT_TRUE(list->IsEnabled());
}

// The default mouse's only left button cannot be chosen for another
// function: the window says why and nothing is selected.
TEST_F(MousePageTest, TheOnlyLeftButtonIsRefused) {
    AnswerMessageBoxes();
    Option("key_Op_tab")->Selected(true);
    Notify("key_0", DUI_MSGTYPE_CLICK);
    host.Pump();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CResourceManager::GetInstance().GetText("message_text_6"));
    EXPECT_EQ(m_mouse->GetSelectedKey(), -1);
    EXPECT_FALSE(OnPage("keyset_editor")->IsVisible());

    Notify("key_1", DUI_MSGTYPE_CLICK);
    EXPECT_EQ(m_mouse->GetSelectedKey(), 1) << "another key is chosen as usual";
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace warden::test
