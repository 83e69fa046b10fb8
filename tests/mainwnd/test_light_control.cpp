// The lighting panel on the real mouse, keyboard and mousepad pages against
// the emulated devices: the effect rows come from the device's effect list
// and store their effect numbers, the controls follow the chosen effect, a
// shown profile writes nothing, and every tab fits the fixed window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/COrmandelMousePadDevice.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CLightControlUI.h"
#include "panels/ProfileTabTable.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "transport/CommandFrame.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace warden::test {
namespace {

// The panel classes registered besides the device kinds. Only these three are removed in TearDown;
// the device kinds stay in the process-wide factory.
constexpr const char* kPanelClasses[] = {"CDeviceKeyButtonUI", "CSelectPanelUI",
                                         "CKeySetControlUI"};

// Any value other than keyboard or mousepad, including kKindMouse, maps to the emulated mouse.
EmulatedKind EmulatedOf(int kind) {
    switch (kind) {
        case kKindKeyboard:
            return EmulatedKind::Keyboard;
        case kKindMousePad:
            return EmulatedKind::MousePad;
        default:
            return EmulatedKind::Mouse;
    }
}

// Used in test names and failure messages; any other kind reads as "mouse".
const char* NameOf(int kind) {
    switch (kind) {
        case kKindKeyboard:
            return "keyboard";
        case kKindMousePad:
            return "mousepad";
        default:
            return "mouse";
    }
}

// The real page of one kind, its device plugged alone so that it is selected.
class LightPanelFixture : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
        factory.RegistControl("COrmandelKeyboardDevice",
                              [] { return new COrmandelKeyboardDevice; });
        factory.RegistControl("COrmandelMousePadDevice",
                              [] { return new COrmandelMousePadDevice; });
        factory.RegistControl("CDeviceKeyButtonUI", [] { return new CDeviceKeyButtonUI; });
        factory.RegistControl("CSelectPanelUI", [] { return new CSelectPanelUI; });
        factory.RegistControl("CKeySetControlUI", [] { return new CKeySetControlUI; });
    }
    // The base TearDown runs first, and only then are the panel classes unregistered from the
    // factory singleton. Otherwise those registrations would last into later tests.
    void TearDown() override {
        MainWindowFixture::TearDown();
        for (const char* name : kPanelClasses)
            CControlFactory::GetInstance()->UnregistControl(name);
    }
    // Plugs one emulated device of the kind, so its entry is shown and selected, and finds the
    // page's lighting panel. After the timer has run, it waits until the effect list is filled, as
    // the sign that the profile is shown, and until all long writes are done.
    void Start(int kind) {
        m_kind = kind;
        m_firmware = &Plug(EmulatedOf(kind)).Firmware();
        ASSERT_TRUE(EntryShown(kind));
        m_device = m_window->SelectedDevice();
        ASSERT_NE(m_device, nullptr);
        m_panel = dynamic_cast<CLightControlUI*>(OnPage("LightControlItem"));
        ASSERT_NE(m_panel, nullptr) << "the page holds the panel once";
        // Timer 1001: the device reads itself and the page shows its profile.
        host.AdvanceTime(500);
        ASSERT_TRUE(PumpUntil([&] { return EffectCombo()->GetCount() > 0; }));
        ASSERT_TRUE(LongWritesSettled());
    }
    CControlUI* OnPage(const std::string& name) {
        return m_window->GetPaintManager().FindSubControlByName(m_device, name);
    }
    CComboUI* EffectCombo() {
        // The named control is asked for its combo interface, and that result is cast.
        return static_cast<CComboUI*>(OnPage("light_combo_modeSelect")->GetInterface("Combo"));
    }
    // The row of `effect`, chosen as the user would (routed, written).
    void ChooseEffect(int effect) {
        CComboUI* combo = EffectCombo();
        for (int row = 0; row < combo->GetCount(); ++row) {
            // Rows are matched by the effect they store, not by their position in the list,
            // because the hidden-row test shows that row numbers and effect numbers are kept
            // separately.
            if (m_panel->EffectOfRow(row, false) == effect) {
                combo->SelectItem(row);
                ASSERT_TRUE(LongWritesSettled());
                return;
            }
        }
        FAIL() << "no row for effect " << effect;
    }
    // Rows are matched on their user data, the light name key. Returns -1 when no row carries the
    // name.
    int RowNamed(std::string_view name) {
        CComboUI* combo = EffectCombo();
        for (int row = 0; row < combo->GetCount(); ++row) {
            if (combo->GetItemAt(row)->GetUserData() == name) return row;
        }
        return -1;
    }
    // The stored effect number is byte 1 of the emulated device's memory; only bytes 0 and 1 are
    // read.
    uint8_t EffectByte() { return m_firmware->Memory(0, 2).at(1); }

    // Profiles the devices save land in a temporary XDG_DATA_HOME, not in the user's data.
    TempDir m_home;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    int m_kind = 0;
    CEmulatedFirmware* m_firmware = nullptr;
    COrmandelUSBDevice* m_device = nullptr;
    CLightControlUI* m_panel = nullptr;
};

// --- Controls per effect --------------------------------------------------------

struct EffectCase {
    const char* label;
    int kind;
    int effect;
    // A control that is in none of the three lists is not checked for its case.
    std::vector<const char*> shown;  // visible and enabled
    std::vector<const char*> hidden;
    std::vector<const char*> disabled;  // visible but disabled
};

class LightControlPanel : public LightPanelFixture,
                          public ::testing::WithParamInterface<EffectCase> {};

TEST_P(LightControlPanel, ChosenEffectIsStoredAndShowsOnlyTheControlsItUses) {
    const EffectCase& c = GetParam();
    Start(c.kind);
    ChooseEffect(c.effect);
    EXPECT_EQ(m_device->GetLightSettings().selectItem, c.effect);
    EXPECT_EQ(m_panel->GetEffect(), c.effect);
    for (const char* name : c.shown) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->IsOwnVisible()) << name;
        EXPECT_TRUE(control->IsEnabled()) << name;
    }
    for (const char* name : c.hidden) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->IsOwnVisible()) << name;
    }
    for (const char* name : c.disabled) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->IsOwnVisible()) << name;
        EXPECT_FALSE(control->IsEnabled()) << name;
    }
}

// Keyboard effect 24 is its off row (see the off-row test). It disables the colour, brightness,
// speed and direction groups but still offers the same-mode box. Keyboard effect 8 is the only
// case here that shows the custom group area.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LightControlPanel,
    ::testing::Values(EffectCase{"mouse_6_hides_all_but_the_effect_list",
                                 kKindMouse,
                                 6,
                                 {"lighteffect_layout", "light_combo_modeSelect"},
                                 {"Logolight_combo", "deng_7color_check", "deng_color_layout",
                                  "colorpallet_layout", "deng_rgb_layout", "deng_light_layout",
                                  "deng_speed_layout", "deng_fx_layout", "deng_same_mode"},
                                 {}},
                      EffectCase{"mouse_3_shows_everything",
                                 kKindMouse,
                                 3,
                                 {"Logolight_combo", "deng_7color_check", "deng_color_layout",
                                  "colorpallet_layout", "deng_rgb_layout", "deng_light_layout",
                                  "deng_speed_layout", "deng_fx_layout", "deng_same_mode"},
                                 {"lightcustom_layout"},
                                 {}},
                      EffectCase{"mouse_5_colour_without_the_colourful_box",
                                 kKindMouse,
                                 5,
                                 {"deng_color_layout", "colorpallet_layout", "deng_light_layout"},
                                 {"deng_7color_check", "deng_speed_layout", "deng_fx_layout",
                                  "deng_same_mode"},
                                 {}},
                      EffectCase{"keyboard_8_shows_the_custom_group_area",
                                 kKindKeyboard,
                                 8,
                                 {"lightcustom_layout", "deng_color_layout", "colorpallet_layout",
                                  "deng_light_layout"},
                                 {"Logolight_combo", "deng_same_mode"},
                                 {"deng_7color_check", "deng_speed_layout", "deng_fx_layout"}},
                      EffectCase{"keyboard_24_disables_everything_but_offers_same_mode",
                                 kKindKeyboard,
                                 24,
                                 {"light_combo_modeSelect", "deng_same_mode"},
                                 {"lightcustom_layout"},
                                 {"deng_7color_check", "deng_color_layout", "deng_light_layout",
                                  "deng_speed_layout", "deng_fx_layout"}},
                      EffectCase{"keyboard_0_enables_everything",
                                 kKindKeyboard,
                                 0,
                                 {"deng_7color_check", "deng_color_layout", "deng_light_layout",
                                  "deng_speed_layout", "deng_fx_layout"},
                                 {"lightcustom_layout", "deng_same_mode"},
                                 {}},
                      EffectCase{"mousepad_3_colour_and_brightness",
                                 kKindMousePad,
                                 3,
                                 {"deng_color_layout", "colorpallet_layout", "deng_light_layout",
                                  "deng_same_mode"},
                                 {"Logolight_combo", "lightcustom_layout"},
                                 {"deng_7color_check", "deng_speed_layout", "deng_fx_layout"}}),
    [](const auto& p) { return std::string(p.param.label); });

// --- Rows, records and writes ---------------------------------------------------

class LightPanelKinds : public LightPanelFixture, public ::testing::WithParamInterface<int> {};

// The keyboard's list has 25 rows with off stored as 24; the mouse and mousepad lists have 9 rows
// with off stored as 8. Choosing the row must set both the device's settings and byte 1 of the
// emulated memory.
TEST_P(LightPanelKinds, OffRowStoresItsEffectNumberAndTheDeviceTurnsOff) {
    Start(GetParam());
    const int expected = GetParam() == kKindKeyboard ? 24 : 8;
    const int row = RowNamed("light_off");
    ASSERT_GE(row, 0);
    EXPECT_EQ(EffectCombo()->GetCount(), GetParam() == kKindKeyboard ? 25 : 9);
    EffectCombo()->SelectItem(row);
    ASSERT_TRUE(LongWritesSettled());
    EXPECT_EQ(m_device->GetLightSettings().selectItem, expected);
    EXPECT_EQ(EffectByte(), expected) << "the emulated " << NameOf(GetParam());
}

// Showing a record only updates the panel. After pumping, no config transaction or write-memory
// frame may have been added, while the panel reflects the colourful flag, effect 2 and direction
// 1.
TEST_P(LightPanelKinds, ShowingARecordWritesNothing) {
    Start(GetParam());
    const size_t transactions = m_firmware->ConfigTransactions();
    const size_t writes = m_firmware->FrameCountOf(kCmdWriteMemory);
    LightInfoRecord record = m_device->GetLightSettings();
    // Flipping the flag makes the shown value differ from the stored one, whatever the device held
    // before.
    record.multiColor = record.multiColor == 0 ? 1 : 0;
    record.fx = 1;
    record.selectItem = 2;
    m_panel->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
    host.Pump();
    EXPECT_EQ(m_firmware->ConfigTransactions(), transactions);
    EXPECT_EQ(m_firmware->FrameCountOf(kCmdWriteMemory), writes);
    EXPECT_EQ(m_panel->GetColorful(), record.multiColor != 0);
    EXPECT_EQ(m_panel->GetEffect(), 2);
    auto* left = dynamic_cast<COptionUI*>(OnPage("deng_FXL_check"));
    auto* right = dynamic_cast<COptionUI*>(OnPage("deng_FXR_check"));
    ASSERT_TRUE(left != nullptr && right != nullptr);
    EXPECT_TRUE(left->IsSelected()) << "Fx 1 is left";
    EXPECT_FALSE(right->IsSelected());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LightPanelKinds,
                         ::testing::Values(kKindMouse, kKindKeyboard, kKindMousePad),
                         [](const auto& p) { return std::string(NameOf(p.param)); });

// Effect 6 first hides the controls (see the mouse case above). Effect 9 has no row in the mouse's
// 9-row list (0 to 8), so the combo selects nothing, GetEffect gives -1, and every control is
// shown again.
TEST_F(LightPanelFixture, MouseCustomLightSelectsNoRowAndShowsEveryControl) {
    Start(kKindMouse);
    ChooseEffect(6);
    LightInfoRecord record = m_device->GetLightSettings();
    record.selectItem = 9;
    m_panel->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
    EXPECT_EQ(EffectCombo()->GetCurSel(), -1);
    EXPECT_EQ(m_panel->GetEffect(), -1);
    for (const char* name :
         {"Logolight_combo", "deng_7color_check", "deng_color_layout", "colorpallet_layout",
          "deng_rgb_layout", "deng_light_layout", "deng_speed_layout", "deng_fx_layout"}) {
        EXPECT_TRUE(OnPage(name)->IsOwnVisible()) << name;
        EXPECT_TRUE(OnPage(name)->IsEnabled()) << name;
    }
}

// A three-row list for the mouse, entry 1 of DefaultLightName, with the middle row hidden. Row 2
// must still store effect 2, so a hidden row keeps the numbers of the rows after it from shifting.
TEST_F(LightPanelFixture, HiddenRowKeepsTheNumbersOfTheOthers) {
    Start(kKindMouse);
    Json::Value lights;
    Json::Value& mouse = lights["DefaultLightName"][1];
    for (const char* name : {"light_wave", "light_spectrum", "light_breathing"}) {
        Json::Value row;
        row["LightName"] = name;
        row["visible"] = std::string_view(name) != "light_spectrum";
        mouse.append(row);
    }
    m_panel->FillEffectLists(lights, Json::Value());
    ASSERT_EQ(EffectCombo()->GetCount(), 3);
    EXPECT_FALSE(EffectCombo()->GetItemAt(1)->IsOwnVisible());
    EffectCombo()->SelectItem(2);
    ASSERT_TRUE(LongWritesSettled());
    EXPECT_EQ(m_device->GetLightSettings().selectItem, 2);
    EXPECT_EQ(EffectByte(), 2);
}

// With an empty list the panel has no effect to narrow the controls by, so all of them are shown
// and enabled, and no configuration is written.
TEST_F(LightPanelFixture, NoEffectListShowsEveryControlAndWritesNothing) {
    Start(kKindKeyboard);
    const size_t transactions = m_firmware->ConfigTransactions();
    m_panel->FillEffectLists(Json::Value(), Json::Value());
    EXPECT_EQ(EffectCombo()->GetCount(), 0);
    for (const char* name : {"deng_7color_check", "deng_color_layout", "deng_light_layout",
                             "deng_speed_layout", "deng_fx_layout", "lightcustom_layout"}) {
        EXPECT_TRUE(OnPage(name)->IsOwnVisible()) << name;
        EXPECT_TRUE(OnPage(name)->IsEnabled()) << name;
    }
    EXPECT_EQ(m_firmware->ConfigTransactions(), transactions);
}

// --- Fit ---------------------------------------------------------------------------

struct FitCase {
    int kind;
    int dpi;
};

class LightControlFit : public LightPanelFixture, public ::testing::WithParamInterface<FitCase> {
protected:
    // Walks up the ancestors: a control under any combo or list is skipped, since its place
    // follows the drop-down or the list's scrolling.
    static bool InListOrDropDown(CControlUI& control) {
        for (CControlUI* c = control.GetParent(); c != nullptr; c = c->GetParent()) {
            if (c->GetInterface("Combo") != nullptr || c->GetInterface("List") != nullptr)
                return true;
        }
        return false;
    }
    // Every visible control under the selected function page lies inside
    // it, and nothing there scrolls.
    void ExpectFits(const std::string& what) {
        // Layout is updated first so that every GetPos below gives current positions.
        m_window->GetPaintManager().UpdateLayout();
        CControlUI* pages = OnPage("device_function_switch");
        ASSERT_NE(pages, nullptr);
        const Rect area = pages->GetPos();
        ASSERT_GT(area.Width(), 0);
        pages->ForEach([&](CControlUI* control) {
            // A drop-down's rows and a list's body lie where they are shown
            // or scroll by design.
            if (!control->IsVisible() || InListOrDropDown(*control)) return false;
            const Rect r = control->GetPos();
            EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right &&
                        r.bottom <= area.bottom)
                << what << ": " << control->GetClass() << " '" << control->GetName() << "' at "
                << r.left << "," << r.top << "," << r.right << "," << r.bottom << " outside "
                << area.left << "," << area.top << "," << area.right << "," << area.bottom;
            // Besides fitting inside the page, no container may have a scroll range, because
            // anything needing a scrollbar would be hidden in the fixed window.
            if (auto* container = dynamic_cast<CContainerUI*>(control)) {
                EXPECT_EQ(container->GetScrollRange(), 0)
                    << what << ": '" << control->GetName() << "' scrolls";
            }
            return false;
        });
    }
};

// The 1920x1080 screen must give scale 144 and the 1366x768 screen scale 96. WM_DISPLAYCHANGE
// makes the window pick its scale again, and the ASSERT guards the premise before any fit is
// checked.
TEST_P(LightControlFit, EveryTabFitsTheWindow) {
    host.SetScreenRect(GetParam().dpi == 144 ? Rect{0, 0, 1920, 1080} : Rect{0, 0, 1366, 768});
    Start(GetParam().kind);
    m_window->SendMessage(WM_DISPLAYCHANGE, 0, 0);
    ASSERT_EQ(m_window->GetScale(), GetParam().dpi);
    // The lighting tab with every row of the panel shown.
    m_panel->UpdateControlsForEffect(GetParam().kind == kKindKeyboard ? 8 : -1);
    // Tabs are numbered from 1, while kProfileTabNames is indexed from 0. A tab whose option is
    // missing or not visible is skipped, because that kind does not offer it.
    for (size_t tab = 1; tab <= kProfileTabNames.size(); ++tab) {
        auto* option = dynamic_cast<COptionUI*>(OnPage(std::string(kProfileTabNames[tab - 1])));
        if (option == nullptr || !option->IsVisible()) continue;
        m_device->SetPageTab(static_cast<int>(tab));
        ExpectFits(std::string(NameOf(GetParam().kind)) + " tab " + std::to_string(tab));
    }
}

INSTANTIATE_TEST_SUITE_P(Window, LightControlFit,
                         ::testing::Values(FitCase{kKindKeyboard, 96}, FitCase{kKindKeyboard, 144},
                                           FitCase{kKindMouse, 96}, FitCase{kKindMouse, 144},
                                           FitCase{kKindMousePad, 96}, FitCase{kKindMousePad, 144}),
                         [](const auto& p) {
                             return std::string(NameOf(p.param.kind)) + "_" +
                                    std::to_string(p.param.dpi);
                         });

}  // namespace
}  // namespace warden::test
