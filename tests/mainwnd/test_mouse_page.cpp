// The mouse's page in the main window with the real mouse kind and the real
// picture controls: its key buttons, DPI rows and polling options; stage and
// polling changes made on the page's own controls reach the emulated mouse's
// memory; the power panel of the page in mode 1.

#include <gtest/gtest.h>

#include "audio/CMpDevicePowerUI.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/MouseSettingsBlock.h"
#include "platform/pointer/MemoryPointerSettings.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace warden::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kPictureClasses[] = {"CDeviceKeyButtonUI", "CSelectPanelUI"};

class MousePageTest : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
        factory.RegistControl("CDeviceKeyButtonUI", [] { return new CDeviceKeyButtonUI; });
        factory.RegistControl("CSelectPanelUI", [] { return new CSelectPanelUI; });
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

}  // namespace
}  // namespace warden::test
