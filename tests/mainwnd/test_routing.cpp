/*
 * Checks how the main window routes control notifications to the selected device, along with the
 * name and number parsers the routing relies on. SplitIndexedName splits a control name into a
 * prefix and an index, and ParseEditNumber reads an edit's text. The fixtures plug an emulated
 * device and raise notifications on its page's controls through the paint manager. They then
 * inspect what the test device recorded in applied, saved and sent. Registered hook messages,
 * WM_DPICHANGED and power broadcasts go straight to the window, and the headset fixture answers
 * every message box from the host's idle handler.
 */
#include <gtest/gtest.h>

#include "mainwnd/IndexedName.h"
#include "mainwnd/MainWndMessages.h"
#include "mainwnd/NotifyRoutes.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/RegisteredMessages.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "ui/Messages.h"
#include "ui/controls/CProgressUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CMsgWnd.h"
#include "widgets/CSelectPanelUI.h"

namespace warden::test {
namespace {

TEST(IndexedName, SplitsAtTheLastUnderscore) {
    struct Case {
        std::string_view name;
        std::string_view prefix;
        int index;
    };
    // The prefix keeps the last underscore, and only digits right after it count: "key_12abc"
    // gives 12, "a_b_c" and "key_" give 0, a name without an underscore has an empty prefix, and a
    // number as long as 99999999 gives -1.
    for (const Case& c : {Case{"DPI_edit_3", "DPI_edit_", 3}, Case{"key_", "key_", 0},
                          Case{"key_12abc", "key_", 12}, Case{"closebtn", "", 0},
                          Case{"key_99999999", "key_", -1}, Case{"a_b_c", "a_b_", 0}}) {
        const IndexedName split = SplitIndexedName(c.name);
        EXPECT_EQ(split.prefix, c.prefix) << c.name;
        EXPECT_EQ(split.index, c.index) << c.name;
    }
}

TEST(EditNumber, ReadsLeadingDigitsAndNothingElse) {
    // Leading blanks and a minus sign are accepted, reading stops at the first non-digit (" 42x"
    // gives 42), text without digits gives 0, and a value beyond the int range saturates at
    // INT32_MAX.
    EXPECT_EQ(ParseEditNumber("5200"), 5200);
    EXPECT_EQ(ParseEditNumber(" 42x"), 42);
    EXPECT_EQ(ParseEditNumber("abc"), 0);
    EXPECT_EQ(ParseEditNumber(""), 0);
    EXPECT_EQ(ParseEditNumber("-7"), -7);
    EXPECT_EQ(ParseEditNumber("99999999999"), INT32_MAX);
}

// The routing on the mouse page with its device present.
class RoutingTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Plug(EmulatedKind::Mouse);
        ASSERT_TRUE(EntryShown(kKindMouse));
        mouse = DeviceOfKind(kKindMouse);
    }
    // The control of the mouse page named `name`.
    CControlUI* OnPage(const std::string& name) {
        // The search runs below the mouse page's control, so only that page's controls are found.
        return m_window->GetPaintManager().FindSubControlByName(mouse, name);
    }
    void Raise(const std::string& name, const char* type, std::string_view text = {}) {
        CControlUI* control = OnPage(name);
        ASSERT_NE(control, nullptr) << name;
        // An empty text leaves the control's current text, so a notification can be raised on
        // whatever it already shows.
        if (!text.empty()) control->SetText(text);
        m_window->GetPaintManager().SendNotify(control, type);
    }
    TestDevice* mouse = nullptr;
};

TEST_F(RoutingTest, DpiEditComputesTheCodeAndBoundsTheStage) {
    struct Case {
        const char* text;
        int code;
    };
    // Each value is committed by a killfocus and must give exactly one DpiCode setting for stage
    // 3, with the slider moved to the same code. From 5000 the codes rise by one per 200,
    // truncated: 5200 gives 49, and 6500 is 7.5 steps past 48, which gives 55. 20000 gives only
    // 73, while 150 or a non-number gives 0.
    for (const Case& c : {Case{"150", 0}, Case{"5000", 48}, Case{"5200", 49}, Case{"6500", 55},
                          Case{"20000", 73}, Case{"abc", 0}}) {
        mouse->applied.clear();
        Raise("DPI_edit_3", "killfocus", c.text);
        ASSERT_EQ(mouse->applied.size(), 1u) << c.text;
        EXPECT_EQ(mouse->applied[0], (AppliedSetting{RoutedSetting::DpiCode, 3, c.code})) << c.text;
        EXPECT_EQ(static_cast<CProgressUI*>(OnPage("DPI_slider_3"))->GetValue(), c.code) << c.text;
    }
    // A stage past the table: nothing.
    mouse->applied.clear();
    CControlUI* stray = OnPage("DPI_edit_3");
    // Renamed, the same edit reports stage 7 while its text is still the last case's; the name is
    // put back afterwards.
    stray->SetName("DPI_edit_7");
    m_window->GetPaintManager().SendNotify(stray, "killfocus");
    stray->SetName("DPI_edit_3");
    EXPECT_TRUE(mouse->applied.empty());
}

TEST_F(RoutingTest, ColourEditsClampAndTakeNonNumbersAsZero) {
    struct Case {
        const char* edit;
        const char* text;
        const char* shown;
    };
    // Each killfocus clamps the value into 0 to 255 and writes the clamped number back into the
    // edit; blue is edited twice, so the record keeps the later 17.
    for (const Case& c : {Case{"deng_edit_G", "300", "255"}, Case{"deng_edit_R", "-5", "0"},
                          Case{"deng_edit_B", "x", "0"}, Case{"deng_edit_B", "17", "17"}}) {
        CControlUI* edit = OnPage(c.edit);
        edit->SetText(c.text);
        m_window->GetPaintManager().SendNotify(edit, "killfocus");
        EXPECT_EQ(edit->GetText(), c.shown) << c.edit << " " << c.text;
    }
    const LightInfoRecord record = mouse->GetLightSettings();
    EXPECT_EQ(record.green, 255);
    EXPECT_EQ(record.red, 0);
    EXPECT_EQ(record.blue, 17);
    EXPECT_EQ(record.multiColor, 0);
    // Each of the four edits saves and sends, so both counters reach at least four.
    EXPECT_GE(mouse->saved, 4);
    EXPECT_GE(mouse->sent, 4);
}

TEST_F(RoutingTest, PollingOptionOutsideTheTableBecomesOptionZero) {
    CControlUI* option = OnPage("polling_rate_option_2");
    option->SetName("polling_rate_option_7");
    // An option index past the polling table is routed as option 0 instead of being dropped.
    m_window->GetPaintManager().SendNotify(option, "selectchanged");
    ASSERT_EQ(mouse->applied.size(), 1u);
    EXPECT_EQ(mouse->applied[0], (AppliedSetting{RoutedSetting::PollingRate, 0, 1}));
}

TEST_F(RoutingTest, LightingEditLeavesSynchronisedLighting) {
    // The mark is set first so the test shows that a plain lighting change clears it.
    mouse->CommandChannel().SetSyncLightingMark(true);
    static_cast<CProgressUI*>(OnPage("deng_light_slider"))->SetValue(2);
    m_window->GetPaintManager().SendNotify(OnPage("deng_light_slider"), "valuechanged");
    EXPECT_FALSE(mouse->CommandChannel().SyncLightingMark());
    EXPECT_EQ(mouse->GetLightSettings().light, 2);
}

TEST_F(RoutingTest, SameModeMarksEveryConnectedDevice) {
    Plug(EmulatedKind::Keyboard);
    ASSERT_TRUE(PumpUntil([&] { return m_window->VisibleEntryCount() == 2; }));
    TestDevice* keyboard = DeviceOfKind(kKindKeyboard);
    // The keyboard entry is selected so the same-mode click takes the keyboard's lighting as its
    // source.
    EntryOfKind(kKindKeyboard)->SetSelected(true);
    LightInfoRecord flash = keyboard->GetLightSettings();
    flash.selectItem = 17;
    keyboard->SetLightInfo(flash.Word1(), flash.Word2(), flash.Word3());
    m_window->GetPaintManager().SendNotify(Find("deng_same_mode"), "click");
    // The keyboard's mode 17 turns into 4 on the mouse, the same value SyncLightingModes expects
    // for flashing on kind 2.
    EXPECT_EQ(mouse->GetLightSettings().selectItem, 4);
    EXPECT_TRUE(mouse->CommandChannel().SyncLightingMark());
    EXPECT_TRUE(keyboard->CommandChannel().SyncLightingMark());

    // Mode 5 has no synchronised effect: nothing changes.
    mouse->CommandChannel().SetSyncLightingMark(false);
    flash.selectItem = 5;
    keyboard->SetLightInfo(flash.Word1(), flash.Word2(), flash.Word3());
    m_window->GetPaintManager().SendNotify(Find("deng_same_mode"), "click");
    EXPECT_FALSE(mouse->CommandChannel().SyncLightingMark());
}

TEST_F(RoutingTest, NothingHappensWithoutASelectedDevice) {
    m_devices.front()->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return m_window->VisibleEntryCount() == 0; }));
    for (const auto& [name, type] :
         {std::pair{"DPI_edit_1", "killfocus"}, std::pair{"deng_edit_R", "killfocus"},
          std::pair{"deng_light_slider", "valuechanged"},
          std::pair{"polling_rate_option_1", "selectchanged"}}) {
        // Only the DPI edit gets new text; the other controls are raised as they are.
        Raise(name, type, name == std::string("DPI_edit_1") ? "800" : "");
    }
    EXPECT_TRUE(mouse->applied.empty());
    EXPECT_EQ(mouse->saved, 0);
}

TEST_F(RoutingTest, AMissingTargetDoesNothingAndIsTracedOnce) {
    TraceCapture trace;
    // RegisterWindowMessage gives the same number for the same name, so these match the window's
    // own hook messages.
    const uint32_t capture = RegisterWindowMessage(mainwnd::kHookMessages[0].name);
    const uint32_t macro = RegisterWindowMessage(mainwnd::kHookMessages[5].name);
    for (int i = 0; i < 3; ++i) {
        m_window->SendMessage(capture, 0, 0);  // the page has no key panel
        m_window->SendMessage(macro, 1, 2);    // nor a macro panel
    }
    // Each kind of miss happens three times but is traced only once.
    EXPECT_EQ(trace.Count("KeyPanelActions: not there"), 1u);
    EXPECT_EQ(trace.Count("MacroPanelActions: not there"), 1u);
    EXPECT_TRUE(mouse->applied.empty());
}

TEST_F(RoutingTest, DpiChangeTakesOnlyTheScalesOfTheWindow) {
    // The DPI arrives in wParam, and 144 becomes both the window's scale and the paint manager's
    // DPI, while the later 100 is not taken.
    m_window->SendMessage(WM_DPICHANGED, 144, 0);
    EXPECT_EQ(m_window->GetScale(), 144);
    EXPECT_EQ(m_window->GetPaintManager().GetDPI(), 144);
    m_window->SendMessage(WM_DPICHANGED, 100, 0);
    EXPECT_EQ(m_window->GetScale(), 144);
    // While the system sleeps nothing of it is taken.
    m_window->SendMessage(WM_POWERBROADCAST, mainwnd::kPowerSuspend, 0);
    m_window->SendMessage(WM_DPICHANGED, 96, 0);
    EXPECT_EQ(m_window->GetScale(), 144);
}

class SelectionEndTest : public RoutingTest {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("CSelectPanelUI", [] { return new CSelectPanelUI; });
        factory.RegistControl("CDeviceKeyButtonUI", [] { return new CDeviceKeyButtonUI; });
    }
    void TearDown() override {
        // The base teardown runs first, so the window and its controls are gone before their kinds
        // are unregistered.
        RoutingTest::TearDown();
        CControlFactory::GetInstance()->UnregistControl("CSelectPanelUI");
        CControlFactory::GetInstance()->UnregistControl("CDeviceKeyButtonUI");
    }
    // The mouse's picture with three light buttons added, the last hidden.
    CContainerUI* Picture() {
        auto* picture = dynamic_cast<CContainerUI*>(OnPage("mouse_device_key_select"));
        // Buttons are added on the first call only, so later calls return the same picture without
        // adding more; the vector just keeps pointers to them.
        if (picture != nullptr && buttons.empty()) {
            for (int i = 0; i < 3; ++i) {
                auto* button = new CDeviceKeyButtonUI;
                button->SetName("light_" + std::to_string(i));
                button->SetVisible(i < 2);
                picture->Add(button);
                buttons.push_back(button);
            }
        }
        return picture;
    }
    // home is declared before dataHome, which reads its path, and both are built before SetUp, so
    // the window uses the temporary data folder.
    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    std::vector<CDeviceKeyButtonUI*> buttons;
};

TEST_F(SelectionEndTest, EveryVisibleLightChosenReloadsTheMouseFromTheSyncFile) {
    ASSERT_NE(Picture(), nullptr);
    const auto end = [&] { m_window->GetPaintManager().SendNotify(Picture(), "click_select_end"); };
    const int sent = mouse->sent;
    buttons[0]->SetRangeSelected(true);
    end();  // light_1 is visible and not chosen
    EXPECT_EQ(mouse->sent, sent);
    buttons[1]->SetRangeSelected(true);
    end();  // no synchronised-lighting file yet
    EXPECT_EQ(mouse->sent, sent);
    std::filesystem::create_directories(folders::UserDataFolder());
    // With both visible lights chosen, the file is now the only missing condition; the hidden
    // light_2 is never chosen.
    ASSERT_TRUE(WriteFileAtomic(folders::UserDataFolder() / "SyncLighting.json", "{}"));
    end();
    EXPECT_EQ(mouse->sent, sent + 1);
}

TEST_F(RoutingTest, EveryRoutedNameOfTheMousePageExistsInIt) {
    for (const RouteRow& row : Routes()) {
        const bool mousePage = row.name.starts_with("DPI_") || row.name.starts_with("deng_") ||
                               row.name == "polling_rate_option_" ||
                               row.name.starts_with("pointer_") || row.name.starts_with("scroll") ||
                               row.name == "double_click_slider" || row.name == "color_option_";
        if (!mousePage) continue;
        // A row with prefix set names a numbered family of controls, so index 0 is tried:
        // "polling_rate_option_" becomes "polling_rate_option_0".
        const std::string name = row.prefix ? std::string(row.name) + "0" : std::string(row.name);
        EXPECT_NE(OnPage(name), nullptr) << name;
    }
}

// The routing on the headset page with its device present.
class HeadsetRoutingTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Plug(EmulatedKind::Headset);
        ASSERT_TRUE(EntryShown(kKindHeadset));
        headset = DeviceOfKind(kKindHeadset);
        ASSERT_NE(headset, nullptr);
        // Message boxes are answered at once; their texts are kept.
        host.SetIdleHandler([this] {
            for (TestHost::Window* native : host.Windows()) {
                auto* box = dynamic_cast<CMsgWnd*>(&native->client);
                if (box == nullptr) continue;
                boxes.push_back(box->GetPaintManager().FindControl("MessageText")->GetText());
                box->Close(1);
            }
        });
    }
    void Raise(const std::string& name, const char* type) {
        CControlUI* control = m_window->GetPaintManager().FindSubControlByName(headset, name);
        ASSERT_NE(control, nullptr) << name;
        m_window->GetPaintManager().SendNotify(control, type);
    }
    TestDevice* headset = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(HeadsetRoutingTest, EveryPresetUpToTheCustomOneIsRouted) {
    for (int preset : {1, 12, 13}) {
        Raise("6533_eq_option_" + std::to_string(preset), "selectchanged");
        ASSERT_FALSE(headset->applied.empty());
        EXPECT_EQ(headset->applied.back(), (AppliedSetting{RoutedSetting::EqPreset, preset, 1}));
    }
}

TEST_F(HeadsetRoutingTest, ASaveTheHeadsetRefusedIsSaid) {
    const std::string taken = CResourceManager::GetInstance().GetText("message_text_5");
    // routedResult is the headset's answer to the save: 1 counts as accepted, while 0 and -1 both
    // count as refused.
    for (int result : {1, 0, -1}) {
        boxes.clear();
        headset->routedResult = result;
        Raise("hs_EQ_btn_save", "click");
        // Pumping runs the idle handler, which collects any box the refusal opened.
        host.Pump();
        ASSERT_FALSE(headset->applied.empty());
        EXPECT_EQ(headset->applied.back().setting, RoutedSetting::CustomEqSave);
        // An accepted save shows no box, and a refused one shows exactly one box with the
        // message_text_5 text.
        EXPECT_EQ(boxes, result > 0 ? std::vector<std::string>{} : std::vector<std::string>{taken})
            << "result " << result;
    }
}

}  // namespace
}  // namespace warden::test
