// The profile strip's buttons on the mouse page of the main window: the
// confirmations of delete and reset, the file dialogs of import and export,
// refusals in a message box, and the device following the selection.

#include <gtest/gtest.h>

#include "mainwnd/MainWindowFixture.h"
#include "mainwnd/MainWndMessages.h"
#include "panels/CDeviceProfileUI.h"
#include "profiles/ProfileStoreFixture.h"
#include "support/TempDir.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "ui/testhost/RecordingPainter.h"
#include "widgets/CMsgWnd.h"

namespace warden::test {
namespace {

// What the message box showed and how it was answered.
struct Asked {
    // Counts the message boxes the idle handler found and answered, so a test expecting a single
    // question checks 1, and the export over an existing file expects 2.
    int count = 0;
    // Holds the "MessageText" of the last box answered; each answered box overwrites it.
    std::string text;
    // Is true when the main window's native window was disabled while the box was open, which is
    // how the tests see that the owner waits for the answer.
    bool ownerDisabled = false;
};

// Plugs an emulated mouse, has it build its profile strip and keeps the strip and the device's
// user folder; the temporary XDG_DATA_HOME keeps every profile file the tests create inside a
// fresh directory.
class ProfileCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Plug(EmulatedKind::Mouse);
        ASSERT_TRUE(EntryShown(kKindMouse));
        mouse = DeviceOfKind(kKindMouse);
        // The kinds' InitLayout does this; the stand-in device is asked here.
        ASSERT_TRUE(mouse->InitProfilePanel(kKindMouse));
        // The dynamic_cast yields null if the panel is not a CDeviceProfileUI, so the assert below
        // stops the test instead of using a wrong type.
        strip = dynamic_cast<CDeviceProfileUI*>(mouse->GetProfilePanel());
        ASSERT_NE(strip, nullptr);
        // The tests snapshot this folder before a command and compare afterwards to tell whether
        // any file changed.
        folder = mouse->UserFolder();
    }
    void TearDown() override {
        // The idle handler from AnswerBoxWith captures `this` and a reference to a test-local
        // Asked; clearing it before the base teardown keeps it from running after those locals are
        // gone.
        host.SetIdleHandler({});
        MainWindowFixture::TearDown();
    }

    // Clicks the strip's control `name` where it is drawn; the menu is
    // opened first for the buttons it holds.
    void Press(const std::string& name) {
        CControlUI* control = m_window->GetPaintManager().FindSubControlByName(mouse, name);
        ASSERT_NE(control, nullptr) << name;
        // Buttons kept in the strip's menu are hidden until the menu opens, and a hidden control
        // cannot be clicked where it is drawn.
        if (!control->IsVisible()) strip->ShowMenu(true);
        RecordingPainter painter;
        // A paint pass comes before the position is read; an empty rectangle then fails the test
        // instead of clicking nowhere.
        host.Paint(*m_window, painter);
        const Rect& rc = control->GetPos();
        ASSERT_FALSE(rc.IsEmpty()) << name;
        // Clicks the centre with integer halves, e.g. left 10, right 51, top 0, bottom 20 gives
        // (30, 10).
        host.Click(*m_window, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    // The next message box is answered with `button` ("confirm_btn" or
    // "cancel_btn"); what it showed goes to `asked`.
    void AnswerBoxWith(const char* button, Asked& asked) {
        // Runs on every idle turn of the host, so it may run many times; it only counts and clicks
        // when a CMsgWnd is open, and with several open the last one listed is answered.
        host.SetIdleHandler([this, button, &asked] {
            CMsgWnd* box = nullptr;
            for (TestHost::Window* native : host.Windows()) {
                if (auto* open = dynamic_cast<CMsgWnd*>(&native->client)) box = open;
            }
            if (box == nullptr) return;
            ++asked.count;
            asked.text = box->GetPaintManager().FindControl("MessageText")->GetText();
            // Read while the box is still open, before the click closes it.
            asked.ownerDisabled = !host.Native(*m_window)->enabled;
            RecordingPainter painter;
            host.Paint(*box, painter);
            const Rect& rc = box->GetPaintManager().FindControl(button)->GetPos();
            host.Click(*box, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ProfileEntry& entry : strip->Store().Entries()) names.push_back(entry.name);
        return names;
    }
    // Gives only the file name, since the tests compare it with the file name of the device's
    // ProfilePath.
    std::string SelectedFile() const {
        return strip->Store().ProfileFile(strip->Store().Selected()).filename().string();
    }

    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    // Points the program data folder at the source tree's data directory.
    ScopedEnv programData{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
    TestDevice* mouse = nullptr;
    CDeviceProfileUI* strip = nullptr;
    std::filesystem::path folder;
};

TEST_F(ProfileCommandsTest, TheMousePageShowsProfile1AndTheMouseTabs) {
    EXPECT_EQ(Names(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(strip->GetNameEditText(), "Profile1");
    EXPECT_EQ(mouse->ProfilePath().filename().string(), SelectedFile());
    for (const char* tab :
         {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"}) {
        EXPECT_TRUE(m_window->GetPaintManager().FindSubControlByName(mouse, tab)->IsVisible())
            << tab;
    }
}

// The strip's tabs switch the page, and a tab chosen on one page leaves the
// other pages' tabs as they were.
TEST_F(ProfileCommandsTest, TheStripsTabsSwitchThePage) {
    // The keyboard's page is built too, so the test can show that choosing a tab on the mouse page
    // leaves the keyboard's tabs as they were.
    COrmandelUSBDevice* keyboard = DeviceOfKind(kKindKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->InitProfilePanel(kKindKeyboard));
    auto tab = [&](COrmandelUSBDevice* page, const char* name) {
        return static_cast<COptionUI*>(
            m_window->GetPaintManager().FindSubControlByName(page, name)->GetInterface("Option"));
    };
    // "key_Op_tab" gives page tab 2 with key function tab 1; "cursor_Op_tab" below gives page tab
    // 5 with function tab 2.
    Press("key_Op_tab");
    EXPECT_EQ(mouse->GetPageTab(), 2);
    ASSERT_NE(mouse->GetKeyFunctionTab(), nullptr);
    EXPECT_EQ(mouse->GetKeyFunctionTab()->GetCurSel(), 1);
    EXPECT_TRUE(tab(mouse, "key_Op_tab")->IsSelected());
    EXPECT_FALSE(tab(mouse, "deng_Op_tab")->IsSelected());
    EXPECT_TRUE(tab(keyboard, "deng_Op_tab")->IsSelected());
    Press("cursor_Op_tab");
    EXPECT_EQ(mouse->GetPageTab(), 5);
    EXPECT_EQ(mouse->GetFunctionTab()->GetCurSel(), 2);
}

// Add appends "profile2" in lower case and copy appends the selected name plus " copy"; the rename
// is checked both in the store and in the list file's first "profilelist" entry.
TEST_F(ProfileCommandsTest, NewCopyAndRenameButtonsChangeListAndFilesTogether) {
    Press("device_add_btn");
    Press("device_copy_btn");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile1", "profile2", "Profile1 copy"}));
    strip->SetNameEditText("Game");
    Press("device_profile_edit_save_btn");
    EXPECT_EQ(Names().front(), "Game");
    EXPECT_EQ(
        Parse(ReadText(folder / ProfileStore::kListFileName))["profilelist"][0]["profilename"],
        "Game");
}

// "PROFILE2" differs from the existing "profile2" only in case, yet is refused as already used;
// the folder and the first name stay as they were.
TEST_F(ProfileCommandsTest, ARefusedNameIsShownAndChangesNothing) {
    Press("device_add_btn");
    const FolderSnapshot before = Snapshot(folder);
    Asked asked;
    AnswerBoxWith("confirm_btn", asked);
    strip->SetNameEditText("PROFILE2");
    Press("device_profile_edit_save_btn");
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.text, "This name is already used by another profile.");
    EXPECT_TRUE(asked.ownerDisabled);
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(Names().front(), "Profile1");
}

// One row of the question table: label names the instance, button answers the box, question is the
// expected text, press is the strip button, and changes says whether files and device sends must
// change.
struct ConfirmCase {
    const char* label;
    const char* button;
    const char* question;  // the box's text
    const char* press;
    bool changes;
};

class ProfileConfirmTest : public ProfileCommandsTest,
                           public ::testing::WithParamInterface<ConfirmCase> {};

// Delete and reset: the box asks, the owner waits; declining leaves every
// file, accepting changes them and the device loads the selected profile.
TEST_P(ProfileConfirmTest, OnlyAConfirmedQuestionActs) {
    // Adds a second profile, selects it and lets the device take it, so delete and reset act on a
    // profile that is not the only one.
    Press("device_add_btn");
    strip->SelectProfile(1);
    ASSERT_TRUE(mouse->TakeSelectedProfile());
    // Replaces the selected file with a minimal JSON so that the snapshot holds a file which an
    // accepted reset or delete must alter.
    WriteText(folder / SelectedFile(), R"({"profilename":"profile2","profileUUID":"x"})");
    const FolderSnapshot before = Snapshot(folder);
    // Baseline of the device's send counter; only an accepted question may raise it.
    const int sentBefore = mouse->sent;
    Asked asked;
    AnswerBoxWith(GetParam().button, asked);
    Press(GetParam().press);
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.text, GetParam().question);
    EXPECT_TRUE(asked.ownerDisabled);
    // After the box closes the main window is enabled again.
    EXPECT_TRUE(host.Native(*m_window)->enabled);
    // Files and device sends change together, and only when the question was accepted.
    EXPECT_EQ(Snapshot(folder) != before, GetParam().changes);
    EXPECT_EQ(mouse->sent > sentBefore, GetParam().changes);
    EXPECT_EQ(mouse->ProfilePath().filename().string(), SelectedFile())
        << "the device follows the strip";
}

// The last argument names each instance by its label, e.g.
// OnlyAConfirmedQuestionActs/DeleteAccepted.
INSTANTIATE_TEST_SUITE_P(
    Questions, ProfileConfirmTest,
    ::testing::Values(
        ConfirmCase{"DeleteDeclined", "cancel_btn", "Delete this profile? This cannot be undone.",
                    "device_sub_btn", false},
        ConfirmCase{"DeleteAccepted", "confirm_btn", "Delete this profile? This cannot be undone.",
                    "device_sub_btn", true},
        ConfirmCase{"ResetDeclined", "cancel_btn", "Reset this profile to the factory settings?",
                    "device_reset_btn", false},
        ConfirmCase{"ResetAccepted", "confirm_btn", "Reset this profile to the factory settings?",
                    "device_reset_btn", true}),
    [](const auto& p) { return std::string(p.param.label); });

// Cancel is answered first, then confirm; each press asks exactly once, and the total of one send
// shows the declined press sent nothing.
TEST_F(ProfileCommandsTest, FactorySettingsOnlyAfterTheQuestion) {
    Press("system_Op_tab");
    const int sentBefore = mouse->sent;
    for (const char* button : {"cancel_btn", "confirm_btn"}) {
        Asked asked;
        AnswerBoxWith(button, asked);
        Press("default_btn");
        EXPECT_EQ(asked.count, 1);
        EXPECT_EQ(asked.text, "Reset this profile to the factory settings?");
    }
    EXPECT_EQ(mouse->sent, sentBefore + 1) << "sent once, after the confirmed question";
}

// Deleting index 1 leaves only Profile1, removes the deleted file from the folder and moves the
// device to the profile still selected.
TEST_F(ProfileCommandsTest, AcceptedDeleteSelectsTheProfileBeforeIt) {
    Press("device_add_btn");
    strip->SelectProfile(1);
    const std::string deleted = SelectedFile();
    Asked asked;
    AnswerBoxWith("confirm_btn", asked);
    Press("device_sub_btn");
    EXPECT_EQ(Names(), std::vector<std::string>{"Profile1"});
    EXPECT_FALSE(std::filesystem::exists(folder / deleted));
    EXPECT_EQ(mouse->ProfilePath().filename().string(), SelectedFile());
}

// The file's upper-case ".JSON" extension is one of the three spellings the filter accepts; the
// answer is queued before the press so the open dialog returns it.
TEST_F(ProfileCommandsTest, ImportAsksForAJsonFileAndAppendsTheProfile) {
    TempDir outside;
    Json::Value profile = Parse(ReadText(DefaultProfile("mouse")));
    profile["profilename"] = "From a friend";
    ASSERT_TRUE(StoreJsonFile(outside / "friend.JSON", profile));
    host.QueueFileDialogAnswer((outside / "friend.JSON").string());
    Press("device_import_btn");
    ASSERT_EQ(host.FileDialogRequests().size(), 1u);
    const FileDialogRequest& request = host.FileDialogRequests().back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.owner, m_window->GetHWND());
    using Filter = std::pair<std::string, std::string>;
    EXPECT_EQ(request.filters,
              (std::vector<Filter>{{"Profile Files(*.json)", "*.json *.Json *.JSON"}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile1", "From a friend"}));
}

// A keyboard default profile offered on the mouse page is refused in a box and leaves the folder
// and the list untouched.
TEST_F(ProfileCommandsTest, AKeyboardProfileOnTheMousePageIsRefusedInABox) {
    TempDir outside;
    Json::Value keyboard = Parse(ReadText(DefaultProfile("keyboard")));
    keyboard["profilename"] = "Keys";
    ASSERT_TRUE(StoreJsonFile(outside / "keys.json", keyboard));
    const FolderSnapshot before = Snapshot(folder);
    host.QueueFileDialogAnswer((outside / "keys.json").string());
    Asked asked;
    AnswerBoxWith("confirm_btn", asked);
    Press("device_import_btn");
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.text, "This profile belongs to another kind of device.");
    EXPECT_TRUE(asked.ownerDisabled);
    EXPECT_EQ(Snapshot(folder), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"Profile1"});
}

TEST_F(ProfileCommandsTest, ExportWritesTheChosenFileAndACancelledDialogNothing) {
    TempDir outside;
    // With no answer queued the dialog returns nothing, which the export treats as cancelled.
    Press("device_export_btn");  // no answer queued: cancelled
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    host.QueueFileDialogAnswer((outside / "mine.json").string());
    Press("device_export_btn");
    ASSERT_EQ(host.FileDialogRequests().size(), 2u);
    EXPECT_TRUE(host.FileDialogRequests().back().save);
    // The suggested file name is the selected profile's name plus ".json".
    EXPECT_EQ(host.FileDialogRequests().back().fileName, "Profile1.json");
    EXPECT_EQ(Parse(ReadText(outside / "mine.json"))["profilename"], "Profile1");
}

TEST_F(ProfileCommandsTest, ExportIntoTheProfileFolderIsRefusedInABox) {
    const FolderSnapshot before = Snapshot(folder);
    // Choosing the selected profile's own file makes the dialog's replace question come first; the
    // handler confirms it, and the refusal follows as the second box.
    host.QueueFileDialogAnswer((folder / SelectedFile()).string());
    Asked asked;
    AnswerBoxWith("confirm_btn", asked);
    Press("device_export_btn");
    EXPECT_EQ(asked.count, 2) << "replacing the file asked, then the refusal";
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(ProfileCommandsTest, AChosenProfileBecomesTheDevicesAfterTheTimer) {
    Press("device_add_btn");
    auto* combo = static_cast<CComboUI*>(
        m_window->GetPaintManager().FindSubControlByName(mouse, "device_profile_combo"));
    // Selecting in the combo does not switch at once; the store and the device follow only after
    // the profile switch timer has run.
    combo->SelectItem(1, false, true);
    host.AdvanceTime(mainwnd::kTimerProfileSwitchMs);
    EXPECT_EQ(strip->Store().Selected(), 1);
    EXPECT_EQ(mouse->ProfilePath().filename().string(), SelectedFile());
}

}  // namespace
}  // namespace warden::test
