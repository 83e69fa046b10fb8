/*
 * Drives the device profile strip inside a real test window. Each test loads the strip's layout,
 * points it at an empty temporary folder and a shipped default profile, and checks the combo list,
 * tab options and menu against what the profile store writes to disk. Open builds the window and
 * finds the panel. Load must follow it to set the kind and folders before the list is read. Items
 * cross-checks every combo row against the list file. For the whole fixture, the sync steps of
 * file writes are skipped through a file step hook.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "devices/COrmandelUSBDevice.h"
#include "panels/CDeviceProfileUI.h"
#include "platform/FileSteps.h"
#include "profiles/ProfileStoreFixture.h"
#include "profiles/ProfileTestSupport.h"
#include "ui/UiFixture.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"

namespace warden {
namespace {

using test::Parse;
using test::ReadText;

// The strip's layout in a window on the test host, over a fresh folder.
class DeviceProfileUITest : public ::testing::Test {
protected:
    // Points the skin loader at the source tree and clears cached resources, so a language or
    // layout loaded by an earlier test does not carry into this one, then opens the strip's own
    // layout file.
    void SetUp() override {
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        CResourceManager::GetInstance().Reset();
        Open(std::string(CDeviceProfileUI::kLayoutFile));
    }
    void TearDown() override {
        // The window is destroyed before the host is pumped, so anything queued by the destruction
        // is handled inside the test.
        if (m_window && m_window->GetHWND()) m_window->DestroyWindow();
        m_host.Pump();
    }
    // Accepts a layout file name or layout text. A window left from SetUp is destroyed first, so a
    // test can reopen with an edited layout. The factory creates the strip only for its class
    // name, and the panel is reached through GetInterface on the control named kProfilePanelName.
    void Open(const std::string& layout) {
        if (m_window && m_window->GetHWND()) m_window->DestroyWindow();
        m_window = std::make_unique<TestWindow>(layout);
        m_window->factory = [](std::string_view name) -> CControlUI* {
            return name == CDeviceProfileUI::kClassName ? new CDeviceProfileUI : nullptr;
        };
        // A zero result from Create stops the fixture before any panel lookup.
        ASSERT_NE(m_window->Create(0, "strip", UI_WNDSTYLE_FRAME, 0, Rect{0, 0, 800, 140}), 0u);
        m_panel = static_cast<CDeviceProfileUI*>(
            m_window->Find(kProfilePanelName)->GetInterface(CDeviceProfileUI::kClassName));
        ASSERT_NE(m_panel, nullptr);
    }
    // Sets the kind, then the temporary user folder and the default profile named by defaults,
    // then reads the list. Every test calls it before any store action; the headset test passes
    // its own defaults name.
    void Load(int kind, const char* defaults = "mouse") {
        m_panel->SetDeviceKind(kind);
        m_panel->SetFolders(m_dir.Path(), test::DefaultProfile(defaults));
        m_panel->LoadProfileList();
    }
    CComboUI* Combo() {
        return static_cast<CComboUI*>(
            m_window->Find("device_profile_combo")->GetInterface("Combo"));
    }
    // The list's items, checked against the list file on the way.
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        // The list file is read again on each call, so the check sees what the store last wrote.
        const Json::Value list = Parse(ReadText(m_dir / ProfileStore::kListFileName));
        CComboUI* combo = Combo();
        // Row count and order must match the file's profilelist array one to one. Each item's user
        // data must equal its text, which is the profile name.
        EXPECT_EQ(static_cast<int>(list["profilelist"].size()), combo->GetCount());
        for (int i = 0; i < combo->GetCount(); ++i) {
            CControlUI* item = combo->GetItemAt(i);
            items.push_back(item->GetText());
            EXPECT_EQ(item->GetUserData(), item->GetText());
            EXPECT_EQ(item->GetFixedHeight(), CDeviceProfileUI::kItemHeight);
            EXPECT_EQ(list["profilelist"][i]["profilename"].asString(), item->GetText()) << i;
        }
        return items;
    }
    bool Shown(const char* name) { return m_window->Find(name)->IsVisible(); }
    bool Selected(const char* name) {
        return static_cast<COptionUI*>(m_window->Find(name)->GetInterface("Option"))->IsSelected();
    }

    TestHost m_host;
    test::TempDir m_dir;
    std::unique_ptr<TestWindow> m_window;
    CDeviceProfileUI* m_panel = nullptr;
    // Active for the fixture's whole life: Sync and SyncFolder steps return kFileStepSkip and
    // every other step goes ahead, so writes to the temporary folder still happen without the sync
    // steps.
    ScopedFileStepHook m_noSyncs{[](FileStep step, const std::filesystem::path&) {
        return step == FileStep::Sync || step == FileStep::SyncFolder ? kFileStepSkip : kFileStepGo;
    }};
};

TEST_F(DeviceProfileUITest, AFreshDeviceShowsProfile1Selected) {
    // A store over an empty folder creates one profile from the default, names it Profile1 and
    // selects it. The name edit and selected UUID follow that first entry.
    Load(kKindMouse);
    EXPECT_EQ(Items(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(m_panel->GetSelectedIndex(), 0);
    EXPECT_EQ(m_panel->GetNameEditText(), "Profile1");
    EXPECT_EQ(m_panel->GetSelectedUUID(), m_panel->Store().Entries()[0].uuid);
}

TEST_F(DeviceProfileUITest, ButtonsKeepTheListInStepWithTheFile) {
    Load(kKindMouse);
    // New and copy each append a row and keep index 0 selected. The new name is profile2 in
    // lowercase because names compare without case, as the PROFILE1 rename below also shows.
    ASSERT_TRUE(m_panel->NewProfile().Ok());
    ASSERT_TRUE(m_panel->CopyProfile().Ok());
    EXPECT_EQ(Items(), (std::vector<std::string>{"Profile1", "profile2", "Profile1 copy"}))
        << "\"profile1\" is taken in another case";
    EXPECT_EQ(m_panel->GetSelectedIndex(), 0) << "new and copy leave the selection";
    ASSERT_TRUE(m_panel->SelectProfile(2).Ok());
    EXPECT_EQ(m_panel->GetNameEditText(), "Profile1 copy");
    ASSERT_TRUE(m_panel->RenameProfile("Game").Ok());
    EXPECT_EQ(Items().back(), "Game");
    EXPECT_EQ(m_panel->GetNameEditText(), "Game");
    // A name that differs from an existing one only in case is refused with kNameTaken.
    EXPECT_STREQ(m_panel->RenameProfile("PROFILE1").reason, ProfileStore::kNameTaken);
    // Deleting the last row, index 2, moves the selection to index 1, and the list file's
    // profileselect records that index.
    ASSERT_TRUE(m_panel->DeleteProfile().Ok());
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(m_panel->GetSelectedIndex(), 1) << "the one before the deleted";
    EXPECT_EQ(m_panel->GetNameEditText(), Items()[1]);
    EXPECT_EQ(Parse(ReadText(m_dir / ProfileStore::kListFileName))["profileselect"], 1);
}

TEST_F(DeviceProfileUITest, AFailedWriteChangesNeitherListNorFiles) {
    Load(kKindMouse);
    const auto before = test::Snapshot(m_dir.Path());
    {
        // While this hook is in scope, every file step returns ENOSPC, so both writes fail. The
        // snapshot compared after the scope shows the folder exactly as before.
        ScopedFileStepHook full([](FileStep, const std::filesystem::path&) { return ENOSPC; });
        EXPECT_STREQ(m_panel->NewProfile().reason, ProfileStore::kWriteFailed);
        EXPECT_STREQ(m_panel->RenameProfile("Other").reason, ProfileStore::kWriteFailed);
    }
    EXPECT_EQ(Items(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(test::Snapshot(m_dir.Path()), before);
}

TEST_F(DeviceProfileUITest, AKeyboardProfileOnTheMousePageIsRefused) {
    Load(kKindMouse);
    // The keyboard profile is written outside the store's folder, so a snapshot of that folder
    // alone shows whether the refused import left anything behind.
    test::TempDir outside;
    Json::Value keyboard = Parse(ReadText(test::DefaultProfile("keyboard")));
    keyboard["profilename"] = "Keys";
    ASSERT_TRUE(StoreJsonFile(outside / "keys.json", keyboard));
    const auto before = test::Snapshot(m_dir.Path());
    EXPECT_STREQ(m_panel->ImportProfile(outside / "keys.json").reason, ProfileStore::kOtherKind);
    EXPECT_EQ(test::Snapshot(m_dir.Path()), before);
    EXPECT_EQ(Items(), std::vector<std::string>{"Profile1"});
}

// One row per device kind: the tabs that must be visible after Load and those that must be hidden.
// label names the generated test.
struct TabCase {
    const char* label;
    int kind;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

class DeviceProfileTabsTest : public DeviceProfileUITest,
                              public ::testing::WithParamInterface<TabCase> {};

TEST_P(DeviceProfileTabsTest, TheKindDecidesTheTabs) {
    Load(GetParam().kind);
    for (const char* tab : GetParam().shown) EXPECT_TRUE(Shown(tab)) << tab;
    for (const char* tab : GetParam().hidden) EXPECT_FALSE(Shown(tab)) << tab;
}

// Kinds 1, 2, 3, 4 and 7 are passed as plain ints. A tab in neither list is not checked for that
// kind.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeviceProfileTabsTest,
    ::testing::Values(
        TabCase{"Keyboard",
                1,
                {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"},
                {"cursor_Op_tab"}},
        TabCase{"Mouse",
                2,
                {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"},
                {"6533_voice_Op_tab"}},
        TabCase{"Mousepad",
                3,
                {"deng_Op_tab"},
                {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}},
        TabCase{"Kind4",
                4,
                {"deng_Op_tab", "system_Op_tab"},
                {"cursor_Op_tab", "macro_Op_tab", "key_Op_tab"}},
        TabCase{"Headset",
                7,
                {"deng_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"},
                {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}}),
    [](const auto& p) { return std::string(p.param.label); });

// Tab numbers count from 1. 8 selects Virtual7.1_Op_tab; 3 selects macro_Op_tab and clears tab 8
// and deng_Op_tab. 9 selects nothing and clears tabs 1 to 7 only, so after 8 then 9 the eighth tab
// stays selected.
TEST_F(DeviceProfileUITest, SelectTabSelectsOneAndNineClearsTheFirstSeven) {
    Load(kKindHeadset, "HD");
    m_panel->SelectTab(8);
    EXPECT_TRUE(Selected("Virtual7.1_Op_tab"));
    m_panel->SelectTab(3);
    EXPECT_TRUE(Selected("macro_Op_tab"));
    EXPECT_FALSE(Selected("Virtual7.1_Op_tab"));
    EXPECT_FALSE(Selected("deng_Op_tab"));
    m_panel->SelectTab(8);
    m_panel->SelectTab(9);
    for (const char* tab : {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab",
                            "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab"}) {
        EXPECT_FALSE(Selected(tab)) << tab;
    }
    EXPECT_TRUE(Selected("Virtual7.1_Op_tab")) << "tab 8 keeps its state";
}

TEST_F(DeviceProfileUITest, WithoutAllEightTabsSelectTabChangesNothing) {
    std::string layout = ReadText(std::filesystem::path(WARDEN_SOURCE_DIR) /
                                  "data/skin/XML/CustomControlXML/DeviceProfile.xml");
    const size_t at = layout.find("<Option name=\"Virtual7.1_Op_tab\"");
    ASSERT_NE(at, std::string::npos);
    // Cuts the self-closing Option element for Virtual7.1_Op_tab from its opening tag through the
    // following "/>"; the +2 takes in those two characters.
    layout.replace(at, layout.find("/>", at) + 2 - at, "");
    // Only the text from the DeviceProfile element onward is opened, so the strip has seven tab
    // options.
    Open(layout.substr(layout.find("<DeviceProfile")));
    Load(kKindMouse);
    // With one of the eight tabs gone, SelectTab does nothing, so tab 3 stays unselected.
    m_panel->SelectTab(3);
    EXPECT_FALSE(Selected("macro_Op_tab"));
}

TEST_F(DeviceProfileUITest, RoutedActionsReachTheStore) {
    Load(kKindMouse);
    // Actions arrive through the IRoutedPanel interface, as a routed window sends them. 1 means
    // the strip took the action; KeyApply returns 0 and leaves the list as it was.
    auto* routed = static_cast<IRoutedPanel*>(
        m_window->Find(kProfilePanelName)->GetInterface(kProfileActionsInterface));
    ASSERT_NE(routed, nullptr);
    ASSERT_TRUE(m_panel->NewProfile().Ok());
    // The combo row is chosen directly; the store follows only when ProfileSelectChosen is routed.
    Combo()->SelectItem(1, false, false);
    EXPECT_EQ(routed->OnPanelAction(PanelAction::ProfileSelectChosen, 0, {}), 1);
    EXPECT_EQ(m_panel->Store().Selected(), 1);
    EXPECT_EQ(routed->OnPanelAction(PanelAction::ProfileToggleExpanded, 0, {}), 1);
    EXPECT_TRUE(m_panel->IsMenuVisible());
    // The ProfileTab index is the tab number, so 2 selects key_Op_tab.
    EXPECT_EQ(routed->OnPanelAction(PanelAction::ProfileTab, 2, {}), 1);
    EXPECT_TRUE(Selected("key_Op_tab"));
    EXPECT_EQ(routed->OnPanelAction(PanelAction::KeyApply, 0, {}), 0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Profile1", "profile2"}));
}

TEST_F(DeviceProfileUITest, MenuShowsAndHides) {
    Load(kKindMouse);
    EXPECT_FALSE(m_panel->IsMenuVisible());
    m_panel->ShowMenu(!m_panel->IsMenuVisible());
    EXPECT_TRUE(m_panel->IsMenuVisible());
    EXPECT_TRUE(Shown("profile_menu_layout"));
    m_panel->ShowMenu(false);
    EXPECT_FALSE(m_panel->IsMenuVisible());
}

TEST_F(DeviceProfileUITest, HidingTheMenuGivesItsRowBackToThePage) {
    Load(kKindMouse);
    const Size available{800, 600};
    const int closed = m_panel->EstimateSize(available).cy;
    m_panel->ShowMenu(true);
    const int open = m_panel->EstimateSize(available).cy;
    // Showing the menu adds its row's fixed height plus 8 to the estimated height. Hiding it gives
    // back exactly the closed height.
    EXPECT_EQ(open - closed, m_window->Find("profile_menu_layout")->GetFixedHeight() + 8);
    m_panel->ShowMenu(false);
    EXPECT_EQ(m_panel->EstimateSize(available).cy, closed);
}

// Every page's strip comes from one layout; a tab chosen on one page must not
// clear the others', and a mouse names its tabs as a mouse.
TEST_F(DeviceProfileUITest, EachKindHasItsOwnTabGroupAndTexts) {
    auto option = [&](const char* name) {
        return static_cast<COptionUI*>(m_window->Find(name)->GetInterface("Option"));
    };
    Load(kKindMouse);
    // The mouse's options sit in profile_function_tabs_2, a group whose suffix matches kind 2 in
    // the tab cases.
    for (const char* tab : {"deng_Op_tab", "Virtual7.1_Op_tab"})
        EXPECT_EQ(option(tab)->GetGroup(), "profile_function_tabs_2") << tab;
    // Texts are read after the English language loads, and the mouse's tabs read Buttons, DPI and
    // Lighting.
    CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
    EXPECT_EQ(option("key_Op_tab")->GetText(), "Buttons");
    EXPECT_EQ(option("system_Op_tab")->GetText(), "DPI");
    EXPECT_EQ(option("deng_Op_tab")->GetText(), "Lighting");
}

// A device page holding the strip: the device's helper prepares it.
TEST_F(DeviceProfileUITest, TheDeviceHelperLoadsTheStripAndTakesTheSelectedProfile) {
    // XDG_DATA_HOME is pointed at the temporary folder for this test only, so the device's profile
    // folder is made there.
    test::ScopedEnv data("XDG_DATA_HOME", m_dir.Path().string());
    COrmandelUSBDevice device;
    device.SetDeviceFolderName("mouse");
    // The strip is added under kProfilePanelName. InitProfilePanel finds it, loads it for the
    // mouse kind and makes the first profile's file the device's ProfilePath.
    auto* strip = new CDeviceProfileUI;
    strip->SetName(kProfilePanelName);
    device.Add(strip);
    EXPECT_TRUE(device.InitProfilePanel(kKindMouse));
    EXPECT_EQ(device.GetProfilePanel(), strip);
    ASSERT_EQ(strip->Store().Count(), 1);
    EXPECT_EQ(device.ProfilePath(), strip->Store().ProfileFile(0));
    EXPECT_TRUE(std::filesystem::exists(device.ProfilePath()));
    COrmandelUSBDevice bare;
    // A device with no strip added returns false from InitProfilePanel.
    EXPECT_FALSE(bare.InitProfilePanel(kKindMouse));
}

}  // namespace
}  // namespace warden
