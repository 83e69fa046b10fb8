// The macro list buttons of the keyboard's macro editor against the emulated
// keyboard: delete with its two questions and the keys that follow the list
// down to the device's key table, rename, import and export through the
// file dialog, and every refusal shown with the user's files unchanged.

#include <gtest/gtest.h>

#include <map>

#include "devices/COrmandelMouseDevice.h"
#include "macros/MacroList.h"
#include "platform/QueuedFileWriter.h"
#include "profiles/ProfileStoreFixture.h"
#include "support/TextFiles.h"
#include "tests/mainwnd/MacroWindowFixture.h"
#include "transport/CommandFrame.h"

namespace warden::test {
namespace {

// Button names that AnswerWith clicks in message boxes; once the queued answers are used up, every
// further box gets kConfirm.
constexpr const char* kConfirm = "confirm_btn";
constexpr const char* kCancel = "cancel_btn";
// Deleting a macro that some key plays asks kDeleteText first and then kAssignedText; the tests
// compare `shown` with these texts exactly and in that order.
constexpr const char* kDeleteText = "Delete this macro? This cannot be undone.";
constexpr const char* kAssignedText =
    "Keys are assigned to this macro. Delete it anyway? Those keys get their default function "
    "back.";
// Both an empty name and a name already in the list produce this same refusal (see
// MacroNameRefused).
constexpr const char* kNameRefusedText = "This name is already used by another profile.";

// Runs the keyboard's macro editor against the emulated keyboard, starting from four macros and
// two keys that play the second and third.
class MacroCommandsTest : public MacroWindowFixture {
protected:
    void SetUp() override {
        // The base fixture's folder already holds one macro, so the loop's three AddMacro calls
        // bring the list to four.
        MacroWindowFixture::SetUp();
        // Four macros, the second selected; key A plays it, key B the third.
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(AddMacro(folder).empty());
        // The panel is refreshed and the keyboard reloads its lists before SelectMacro, so index 1
        // exists in both the panel and the keyboard's macro names.
        panel->RefreshMacroList();
        keyboard->LoadPanelLists();
        ASSERT_TRUE(panel->SelectMacro(1));
        ASSERT_NO_FATAL_FAILURE(PickKeys());
        std::vector<KeyAssignmentRecord> keys = keyboard->GetKeyAssignments();
        // The high byte is the macro index and the low byte is kept as given: keyA plays macro 1
        // (the selected one) and keyB repeats macro 2 with low 3, so a delete of macro 1 must move
        // keyB down to macro 1 and keep its 3.
        keys[keyA].kind = kAssignMacroPlayMode, keys[keyA].high = 1, keys[keyA].low = 0;
        keys[keyB].kind = kAssignMacroRepeat, keys[keyB].high = 2, keys[keyB].low = 3;
        keyboard->SetKeyList(keys);
        // Save is followed by waiting for the device write and flushing the queued file writes, so
        // the snapshots taken in the tests see a settled baseline on disk and on the device.
        keyboard->Save();
        ASSERT_TRUE(LongWritesSettled());
        ASSERT_TRUE(FileWrites().Flush(2000));
        // Setup's own boxes are dropped so that each test counts only the boxes it causes.
        shown.clear();
    }
    void TearDown() override {
        // The idle handler set by AnswerWith captures `this`, so it is cleared before the base
        // fixture tears down.
        host.SetIdleHandler({});
        MacroWindowFixture::TearDown();
    }

    // Two keys whose device position no other key shares, playing no macro.
    void PickKeys() {
        // Counts how many keys share each device position, then takes the first two keys in list
        // order whose position is not 255, is used by that key alone and does not already play a
        // macro. A shared position would let another key's write show through DeviceKey.
        const auto& keys = keyboard->GetKeyAssignments();
        std::map<uint8_t, int> users;
        for (size_t i = 0; i < keys.size(); ++i)
            ++users[keyboard->KeyPosition(static_cast<int>(i))];
        std::vector<int> picked;
        for (size_t i = 0; i < keys.size() && picked.size() < 2; ++i) {
            const uint8_t position = keyboard->KeyPosition(static_cast<int>(i));
            if (position != 255 && users[position] == 1 && keys[i].kind != kAssignMacroPlayMode)
                picked.push_back(static_cast<int>(i));
        }
        // This is an ASSERT inside a helper, so SetUp calls PickKeys through
        // ASSERT_NO_FATAL_FAILURE to stop setup when fewer than two keys qualify.
        ASSERT_EQ(picked.size(), 2u);
        keyA = picked[0];
        keyB = picked[1];
    }
    // The message boxes are answered with `buttons` in turn (confirm after
    // them); their texts go to `shown`.
    void AnswerWith(std::vector<const char*> buttons) {
        // `buttons` is copied into the handler. On each idle pass, every open CMsgWnd has its text
        // recorded and then gets the next queued button. For example, {kConfirm, kCancel} confirms
        // the first box, cancels the second, and confirms any third box.
        answered = 0;
        host.SetIdleHandler([this, buttons] {
            for (TestHost::Window* native : host.Windows()) {
                auto* box = dynamic_cast<CMsgWnd*>(&native->client);
                if (box == nullptr) continue;
                shown.push_back(box->GetPaintManager().FindControl("MessageText")->GetText());
                const char* button = answered < buttons.size() ? buttons[answered++] : kConfirm;
                // The box is painted before GetPos is read, so the button has a laid-out rectangle
                // whose centre can be clicked.
                RecordingPainter painter;
                host.Paint(*box, painter);
                const Rect& rc = box->GetPaintManager().FindControl(button)->GetPos();
                host.Click(*box, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            }
        });
    }
    // The three bytes the keyboard holds at key `key`'s position.
    std::vector<uint8_t> DeviceKey(int key) {
        // The device table holds three bytes per position: position 5 gives bytes 15 to 17, in the
        // order kind, high, low.
        const size_t position = keyboard->KeyPosition(key);
        const std::vector<uint8_t> table = KeyboardFirmware().KeyTable();
        // A position beyond the table returns an empty vector, so the EXPECT_EQ that uses it fails
        // instead of reading past the end.
        if (3 * position + 3 > table.size()) return {};
        return {table.begin() + 3 * position, table.begin() + 3 * position + 3};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Names come from the list stored in the folder, not from the panel, so a comparison with
        // the keyboard's names checks that both agree.
        for (const MacroListEntry& entry : LoadMacroList(folder)) names.push_back(entry.name);
        return names;
    }
    void SetNameBox(const std::string& text) { OnPage("macro_edit_macroname")->SetText(text); }

    size_t answered = 0;  // boxes answered since AnswerWith
    int keyA = -1;
    int keyB = -1;
};

// Confirms both questions for the selected second macro, then checks the stored list, both keys in
// memory, on the device and in the profile.
TEST_F(MacroCommandsTest, DeletingTheSecondOfFourMovesTheKeysDownToTheDevice) {
    const std::vector<MacroListEntry> before = LoadMacroList(folder);
    const KeyAssignmentRecord a = keyboard->GetKeyAssignments()[keyA];
    AnswerWith({kConfirm, kConfirm});
    Notify("macro_btn_name_sub");
    EXPECT_EQ(shown, (std::vector<std::string>{kDeleteText, kAssignedText}));
    // Only before[1] is gone; the other entries keep their order and their content.
    EXPECT_EQ(LoadMacroList(folder),
              (std::vector<MacroListEntry>{before[0], before[2], before[3]}));
    EXPECT_EQ(keyboard->GetMacroNames(), Names());

    const KeyAssignmentRecord& nowA = keyboard->GetKeyAssignments()[keyA];
    const KeyAssignmentRecord& nowB = keyboard->GetKeyAssignments()[keyB];
    // keyA played the deleted macro, so it gets back both its default assignment and its default
    // key index.
    EXPECT_EQ(nowA.Assignment(), a.DefaultAssignment());
    EXPECT_EQ(nowA.keyIndex, a.defaultKeyIndex);
    // The assignment packs kind << 16 | high << 8 | low; keyB's high drops from 2 to 1 because
    // macro 2 is now at index 1, and its low byte 3 is kept.
    EXPECT_EQ(nowB.Assignment(), (uint32_t{kAssignMacroRepeat} << 16) | (1u << 8) | 3u);
    ASSERT_TRUE(PumpUntil([&] { return !keyboard->IsLongWriteBusy(); }));
    ASSERT_TRUE(LongWritesSettled());
    // A failed device write would add a third box, so still having two boxes after the worker ends
    // means the write succeeded.
    EXPECT_EQ(shown.size(), 2u) << "the write succeeded without a message";
    EXPECT_EQ(DeviceKey(keyA), (std::vector<uint8_t>{a.defaultKind, a.defaultHigh, a.defaultLow}));
    EXPECT_EQ(DeviceKey(keyB), (std::vector<uint8_t>{kAssignMacroRepeat, 1, 3}));
    // The profile's stored key list must match the live assignments, not only the device table.
    EXPECT_EQ(keyboard->Profile().GetKeyList(), keyboard->GetKeyAssignments());
}

// `answers` are the buttons given in turn, and `boxes` is how many questions appear before the
// delete is abandoned.
struct DeclineCase {
    const char* name;
    std::vector<const char*> answers;
    size_t boxes;
};

class MacroDeleteDeclined : public MacroCommandsTest,
                            public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(MacroDeleteDeclined, ChangesNothing) {
    // Files, assignments and the device table are captured before the click, so a declined delete
    // is shown to touch none of them.
    const FolderSnapshot files = Snapshot(folder);
    const std::vector<KeyAssignmentRecord> keys = keyboard->GetKeyAssignments();
    const std::vector<uint8_t> table = KeyboardFirmware().KeyTable();
    AnswerWith(GetParam().answers);
    Notify("macro_btn_name_sub");
    ASSERT_TRUE(LongWritesSettled());
    EXPECT_EQ(shown.size(), GetParam().boxes);
    EXPECT_EQ(Snapshot(folder), files);
    EXPECT_EQ(keyboard->GetKeyAssignments(), keys);
    EXPECT_EQ(KeyboardFirmware().KeyTable(), table);
    // The selection stays on the second macro after declining.
    EXPECT_EQ(panel->SelectedMacro(), 1);
}

// Cancelling the first question ends after one box; confirming it and then cancelling the key
// question ends after two.
INSTANTIATE_TEST_SUITE_P(Questions, MacroDeleteDeclined,
                         ::testing::Values(DeclineCase{"First", {kCancel}, 1},
                                           DeclineCase{"Second", {kConfirm, kCancel}, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// Macro 3 is played by no key, so only kDeleteText appears and no key-table or macro-image frame
// is sent.
TEST_F(MacroCommandsTest, AMacroNoKeyPlaysIsDeletedAfterOneQuestionWithoutADeviceWrite) {
    ASSERT_TRUE(panel->SelectMacro(3));
    // The frame counts of both write commands are added up, so a write of either kind changes the
    // total.
    const size_t writes = KeyboardFirmware().FrameCountOf(kCmdWriteKeyTable) +
                          KeyboardFirmware().FrameCountOf(kCmdWriteMacroImage);
    AnswerWith({kConfirm});
    Notify("macro_btn_name_sub");
    EXPECT_EQ(shown, std::vector<std::string>{kDeleteText});
    EXPECT_EQ(Names().size(), 3u);
    ASSERT_TRUE(LongWritesSettled());
    EXPECT_EQ(KeyboardFirmware().FrameCountOf(kCmdWriteKeyTable) +
                  KeyboardFirmware().FrameCountOf(kCmdWriteMacroImage),
              writes);
}

// Rename applies the name box text to the selected entry in both the file list and the keyboard's
// names, clears the box, and keeps the selection.
TEST_F(MacroCommandsTest, RenameTakesTheNameBox) {
    SetNameBox("Combo");
    Notify("macro_btn_name_edit");
    EXPECT_EQ(Names()[1], "Combo");
    EXPECT_EQ(keyboard->GetMacroNames()[1], "Combo");
    EXPECT_EQ(OnPage("macro_edit_macroname")->GetText(), "");
    EXPECT_EQ(panel->SelectedMacro(), 1);
}

class MacroNameRefused : public MacroCommandsTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(MacroNameRefused, IsShownAndChangesNothing) {
    const FolderSnapshot files = Snapshot(folder);
    // An empty list of answers confirms the refusal box, which must then be the only box.
    AnswerWith({});
    SetNameBox(GetParam());
    Notify("macro_btn_name_edit");
    EXPECT_EQ(shown, std::vector<std::string>{kNameRefusedText});
    EXPECT_EQ(Snapshot(folder), files);
}

// The test name comes from the parameter index: index 0 is the empty name, the other is the taken
// one.
INSTANTIATE_TEST_SUITE_P(Names, MacroNameRefused, ::testing::Values("", "MACRO_3"),
                         [](const auto& p) { return p.index == 0 ? "Empty" : "Taken"; });

// The imported file is appended as the fifth macro (index 4) and selected, and the copy stored
// under its new guid equals the picked file byte for byte.
TEST_F(MacroCommandsTest, ImportAddsTheFileAsTheLastMacroAndSelectsIt) {
    const std::filesystem::path source = home.Path() / "picked.MAC";
    const std::string text = MacroFileText({"x", "x"}, {KeyRow(kUsageA, true, 10)});
    WriteText(source, text);
    host.QueueFileDialogAnswer(source.string());
    Notify("macro_btn_import");
    ASSERT_EQ(Names().size(), 5u);
    EXPECT_EQ(keyboard->GetMacroNames(), Names());
    EXPECT_EQ(panel->SelectedMacro(), 4);
    EXPECT_EQ(ReadText(MacroFilePath(folder, LoadMacroList(folder)[4].guid)), text);
}

// `macros` is the list size set up before the import, and `dialogs` is how many file dialogs the
// import opens before refusing.
struct RefusedImport {
    const char* name;
    const char* content;  // of the picked file
    size_t macros;        // in the list before
    const char* message;
    size_t dialogs;  // file dialogs shown
};

class MacroImportRefused : public MacroCommandsTest,
                           public ::testing::WithParamInterface<RefusedImport> {};

TEST_P(MacroImportRefused, ShowsAMessageAndLeavesTheFolderByteIdentical) {
    // The list is filled up to the case's size before the snapshot, so the snapshot covers the
    // full folder.
    for (size_t i = Names().size(); i < GetParam().macros; ++i)
        ASSERT_FALSE(AddMacro(folder).empty());
    const std::filesystem::path source = home.Path() / "picked.mac";
    WriteText(source, GetParam().content);
    const FolderSnapshot files = Snapshot(folder);
    // Dialogs are counted as a difference from before the import, because earlier requests stay in
    // the host's list.
    const size_t dialogs = host.FileDialogRequests().size();
    AnswerWith({});
    host.QueueFileDialogAnswer(source.string());
    Notify("macro_btn_import");
    EXPECT_EQ(shown, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(host.FileDialogRequests().size() - dialogs, GetParam().dialogs);
    EXPECT_EQ(Snapshot(folder), files);
}

// NotAMacro opens the dialog and rejects the picked file's content. FiftyFirst refuses at 50
// macros before any dialog opens, so its queued dialog answer is never taken.
INSTANTIATE_TEST_SUITE_P(
    Files, MacroImportRefused,
    ::testing::Values(
        RefusedImport{"NotAMacro", R"({"profilename":"p","profileUUID":"u"})", 4,
                      "This file is not a macro file (or is larger than 1 MiB). Nothing was "
                      "imported.",
                      1},
        RefusedImport{"FiftyFirst", R"({"Events":[]})", 50,
                      "The macro list is full: a device holds at most 50 macros. Delete one "
                      "first.",
                      0}),
    [](const auto& p) { return std::string(p.param.name); });

// The dialog is answered with a path without an extension: the dialog suggests the entry's name
// plus ".mac", and the saved file gets ".mac" appended while matching the stored macro file.
TEST_F(MacroCommandsTest, ExportWritesTheSelectedMacroWithItsExtension) {
    ASSERT_TRUE(SaveMacroEvents(folder, 1, {KeyRow(kUsageB, true, 20)}));
    host.QueueFileDialogAnswer((home.Path() / "foo").string());
    Notify("macro_btn_export");
    const MacroListEntry entry = LoadMacroList(folder)[1];
    EXPECT_EQ(host.FileDialogRequests().back().fileName, entry.name + ".mac");
    EXPECT_EQ(ReadText(home.Path() / "foo.mac"), ReadText(MacroFilePath(folder, entry.guid)));
}

}  // namespace
}  // namespace warden::test

namespace warden::test {
namespace {

// The mouse's macro editor: its key list follows a deleted macro too.
class MouseMacroCommandsTest : public KeyboardWindowFixture {
protected:
    // Besides the mouse kind, the macro panel kind is registered so that the mouse page can build
    // its macro editor.
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
        factory.RegistControl("CMacroControlUI", [] { return new CMacroControlUI; });
    }
    // The registrations are removed after the base teardown, so the factory holds no kinds from
    // this fixture when the next test registers its own.
    void TearDown() override {
        host.SetIdleHandler({});
        KeyboardWindowFixture::TearDown();
        CControlFactory::GetInstance()->UnregistControl("COrmandelMouseDevice");
        CControlFactory::GetInstance()->UnregistControl("CMacroControlUI");
    }

    // Points the program data directory at the source tree's data folder for the mouse page.
    ScopedEnv programData{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
};

// Two macros are added to the mouse, which then holds two; key 3 plays macro 1 and key 4 plays
// macro 0, and macro 0 (the selected first one) is deleted with both questions confirmed.
TEST_F(MouseMacroCommandsTest, DeletingTheFirstMacroMovesTheMouseKeysToTheDevice) {
    CVirtualDevice& emulated = Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(EntryShown(kKindMouse));
    auto* mouse = dynamic_cast<COrmandelMouseDevice*>(m_window->DevicesOfKind(kKindMouse).front());
    ASSERT_NE(mouse, nullptr);
    host.AdvanceTime(500);  // 1001: the mouse is read
    ASSERT_TRUE(LongWritesSettled());
    auto find = [&](const char* name) {
        return m_window->GetPaintManager().FindSubControlByName(mouse, name);
    };
    // The macro tab is selected and pumped before the panel is looked up, so the panel is shown
    // with the mouse's controls.
    static_cast<COptionUI*>(find("macro_Op_tab")->GetInterface("Option"))->Selected(true);
    host.Pump();
    auto* panel = static_cast<CMacroControlUI*>(
        find("MacroControlItem")->GetInterface(CMacroControlUI::kClassName));
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 2; ++i) ASSERT_FALSE(AddMacro(mouse->UserFolder()).empty());
    panel->RefreshMacroList();
    mouse->LoadPanelLists();
    ASSERT_TRUE(panel->SelectMacro(0));
    std::vector<KeyAssignmentRecord> keys = mouse->GetKeyList();
    ASSERT_GT(keys.size(), 4u);
    keys[3].kind = kAssignMacroPlayMode, keys[3].high = 1, keys[3].low = 0;
    keys[4].kind = kAssignMacroPlayMode, keys[4].high = 0, keys[4].low = 0;
    const KeyAssignmentRecord four = keys[4];
    mouse->SetKeyList(keys);

    AnswerMessageBoxes();
    m_window->GetPaintManager().SendNotify(find("macro_btn_name_sub"), DUI_MSGTYPE_CLICK);
    host.Pump();
    EXPECT_EQ(shown.size(), 2u) << "both questions";
    ASSERT_TRUE(PumpUntil([&] { return !mouse->IsLongWriteBusy(); }));
    ASSERT_TRUE(LongWritesSettled());
    // One macro is left, so key 3's high byte drops from 1 to 0 and its assignment becomes
    // kAssignMacroPlayMode << 16 with low 0, while key 4, which played the deleted macro, gets its
    // default assignment back.
    EXPECT_EQ(LoadMacroList(mouse->UserFolder()).size(), 1u);
    EXPECT_EQ(mouse->GetKeyList()[3].Assignment(), uint32_t{kAssignMacroPlayMode} << 16);
    EXPECT_EQ(mouse->GetKeyList()[4].Assignment(), four.DefaultAssignment());
    const std::vector<uint8_t> table = emulated.Firmware().KeyTable();
    const size_t position = static_cast<size_t>(mouse->KeyPosition(3));
    // Checks that the three bytes at key 3's position exist in the table before they are read.
    ASSERT_LT(3 * position + 2, table.size());
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 3 * position, table.begin() + 3 * position + 3),
              (std::vector<uint8_t>{kAssignMacroPlayMode, 0, 0}));
}

}  // namespace
}  // namespace warden::test
