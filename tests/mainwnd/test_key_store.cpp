// "key_butt_prosave" and the profile switch through the real window, with the
// real mouse and keyboard against their emulators: the macro image goes
// before the key table, a key table is never written after an image that
// was not stored, the handler returns before anything is written, the
// outcome comes back as the device's long write and only then shows its
// message and sets the key panel's buttons.

#include <gtest/gtest.h>

#include <algorithm>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "emulator/FaultPlan.h"
#include "macros/ImageUpload.h"
#include "macros/MacroFiles.h"
#include "macros/MacroImage.h"
#include "macros/MacroList.h"
#include "mainwnd/MainWndMessages.h"
#include "panels/CKeySetControlUI.h"
#include "profiles/MouseProfiledata.h"
#include "tests/mainwnd/KeyboardWindowFixture.h"
#include "transport/CommandFrame.h"
#include "ui/controls/CComboUI.h"

namespace warden::test {
namespace {

// Order matters: ClickStore presses buttons.back(), the last name here, key_butt_prosave.
constexpr const char* kKeyPanelButtons[] = {"key_butt_keysave", "key_butt_keycancel",
                                            "key_butt_prosave"};

// Base for keyboard and mouse store tests: each subclass plugs its device, sets emulated and takes
// its page's buttons, and the helpers read the frames the emulated firmware received and the order
// of their commands.
class KeyStoreTest : public KeyboardWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        KeyboardWindowFixture::RegisterKinds(factory);
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
        factory.RegistControl("CKeySetControlUI", [] { return new CKeySetControlUI; });
    }
    void SetUp() override {
        KeyboardWindowFixture::SetUp();
        AnswerMessageBoxes();
    }
    void TearDown() override {
        KeyboardWindowFixture::TearDown();
        // The panel kind stays registered in the factory instance past the test, so it is
        // unregistered after the base teardown.
        CControlFactory::GetInstance()->UnregistControl("CKeySetControlUI");
    }

    // The key panel's three buttons of `device`'s page, enabled as after an
    // edit; false when the page lacks one.
    bool TakeButtons(COrmandelUSBDevice* device) {
        // Buttons are enabled as an edit leaves them, so a later ButtonsDisabled shows the outcome
        // turned them off; a missing button returns false with the earlier ones already kept, and
        // callers assert the result.
        for (const char* name : kKeyPanelButtons) {
            CControlUI* button = m_window->GetPaintManager().FindSubControlByName(device, name);
            if (button == nullptr) return false;
            button->SetEnabled(true);
            buttons.push_back(button);
        }
        return true;
    }
    CEmulatedFirmware& Firmware() { return emulated->Firmware(); }
    // On an empty list ButtonsEnabled and ButtonsDisabled are both true, so the buttons must be
    // taken before either is read.
    bool ButtonsEnabled() {
        return std::all_of(buttons.begin(), buttons.end(),
                           [](CControlUI* b) { return b->IsEnabled(); });
    }
    bool ButtonsDisabled() {
        return std::none_of(buttons.begin(), buttons.end(),
                            [](CControlUI* b) { return b->IsEnabled(); });
    }
    void ClickStore() { m_window->GetPaintManager().SendNotify(buttons.back(), DUI_MSGTYPE_CLICK); }
    // Pumps until the device's writes are done and their outcome handled.
    bool Settled(COrmandelUSBDevice& device) {
        // Settled means the long write is over and the progress control hidden; the tests still
        // pump for the message or button change after it.
        return PumpUntil(
            [&] { return !device.IsLongWriteBusy() && !Find("setting_progress")->IsVisible(); });
    }
    // The commands the device received from frame `from` on.
    std::vector<uint8_t> CommandsSince(size_t from) {
        // Only frames from index from on count, taking the command byte of each; a from at or past
        // the end gives an empty list.
        std::vector<uint8_t> commands;
        const std::vector<Frame> frames = Firmware().ReceivedFrames();
        for (size_t i = from; i < frames.size(); ++i)
            commands.push_back(frames[i][kFrameCommandByte]);
        return commands;
    }
    static bool Holds(const std::vector<uint8_t>& commands, uint8_t command) {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
    // An absent command gives commands.size(), past every real index, so an EXPECT_LT between
    // positions is only meaningful once Holds has found both.
    static size_t FirstOf(const std::vector<uint8_t>& commands, uint8_t command) {
        return static_cast<size_t>(std::find(commands.begin(), commands.end(), command) -
                                   commands.begin());
    }
    // A macro of `events` key presses as the folder's only macro.
    static MacroRecord WriteMacro(const std::filesystem::path& folder, size_t events) {
        MacroRecord record;
        for (size_t i = 0; i < events; ++i) {
            // Events alternate true and false from the first, with the last field cycling 10 to
            // 16: event 7 gets false and 10, event 8 true and 11.
            record.push_back({kEventKey, i % 2 == 0, 0x04, static_cast<int32_t>(10 + i % 7)});
        }
        // An empty record means the macro could not be added or saved, which callers assert
        // against.
        if (AddMacro(folder).empty() || !SaveMacroEvents(folder, 0, record)) return {};
        return record;
    }

    // WARDEN_DATA_DIR points at the source tree's data folder while the fixture lives.
    ScopedEnv programData{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
    CVirtualDevice* emulated = nullptr;  // the device under test
    std::vector<CControlUI*> buttons;
};

// --- The keyboard: macros reach it, before the key table ----------------------------

class KeyboardSwitch : public KeyStoreTest {
protected:
    void SetUp() override {
        KeyStoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
        ASSERT_NO_FATAL_FAILURE(ConnectKeyboard());
        // emulated must be set before Firmware() or CommandsSince is used, as both go through it.
        emulated = virtualKeyboard;
        ASSERT_TRUE(TakeButtons(keyboard));
        folder = keyboard->UserFolder();
    }
    // Gives UI key `key` the code 0x70 0 0 (play macro 0) in a copy of the
    // profile, then chooses the copy: the profile switch of timer 1055.
    void SwitchToAProfilePlayingMacro0(int key) {
        std::vector<KeyAssignmentRecord> keys = keyboard->GetKeyAssignments();
        ASSERT_GT(keys.size(), static_cast<size_t>(key));
        keys[key].kind = kAssignMacroPlayMode, keys[key].high = 0, keys[key].low = 0;
        keyboard->Profile().SetKeyList(keys);
        // Saved before the copy is made, so the copy carries the macro assignment.
        keyboard->Save();
        auto* strip = dynamic_cast<CDeviceProfileUI*>(keyboard->GetProfilePanel());
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(strip->CopyProfile().Ok());
        auto* combo = static_cast<CComboUI*>(
            m_window->GetPaintManager().FindSubControlByName(keyboard, "device_profile_combo"));
        ASSERT_NE(combo, nullptr);
        // The frame count is taken before the combo changes, so CommandsSince sees only what the
        // switch sent.
        framesBefore = Firmware().FrameCount();
        // The copy is taken to be the store's last entry; the selection only starts the switch,
        // which runs once the clock passes the switch delay.
        combo->SelectItem(static_cast<int>(strip->Store().Entries().size()) - 1, false, true);
        host.AdvanceTime(mainwnd::kTimerProfileSwitchMs);
    }

    std::filesystem::path folder;
    size_t framesBefore = 0;
};

TEST_F(KeyboardSwitch, TheMacroImageLandsBeforeTheKeyTableNamingIt) {
    const MacroRecord macro = WriteMacro(folder, 12);
    ASSERT_FALSE(macro.empty());
    constexpr int kKey = 21;  // the ` key: a position no other key shares
    SwitchToAProfilePlayingMacro0(kKey);
    ASSERT_TRUE(Settled(*keyboard));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ButtonsDisabled()) << "written: nothing left to store";

    const std::optional<std::vector<uint8_t>> image = PackMacroImage(LoadMacroRecords(folder));
    ASSERT_TRUE(image.has_value());
    const std::vector<uint8_t> memory = Firmware().MacroMemory();
    ASSERT_GE(memory.size(), image->size());
    // The firmware's macro memory must begin with the image packed from the same folder; bytes
    // past the image are not compared.
    EXPECT_TRUE(std::equal(image->begin(), image->end(), memory.begin()));
    const std::vector<uint8_t> commands = CommandsSince(framesBefore);
    ASSERT_TRUE(Holds(commands, kCmdWriteMacroImage));
    ASSERT_TRUE(Holds(commands, kCmdWriteKeyTable));
    // The image command comes first, so the key table is written only after the macro it names is
    // on the keyboard.
    EXPECT_LT(FirstOf(commands, kCmdWriteMacroImage), FirstOf(commands, kCmdWriteKeyTable));
    const size_t position = keyboard->KeyPosition(kKey);
    const std::vector<uint8_t> table = Firmware().KeyTable();
    // Each key takes three bytes at 3 × position: position 5 would be bytes 15 to 17, and the
    // bound check keeps the slice in range.
    ASSERT_LT(3 * position + 2, table.size()) << position;
    EXPECT_EQ(
        (std::vector<uint8_t>(table.begin() + 3 * position, table.begin() + 3 * position + 3)),
        (std::vector<uint8_t>{0x70, 0x00, 0x00}));
}

TEST_F(KeyboardSwitch, AnImageTooBigForTheKeyboardShowsTheCountAndHoldsTheKeyTableBack) {
    // 16 + 6 + 4 x 1,100 = 4,422 bytes for 32 x 128: at least 82 events must go.
    ASSERT_FALSE(WriteMacro(folder, 1100).empty());
    const std::vector<uint8_t> tableBefore = Firmware().KeyTable();
    SwitchToAProfilePlayingMacro0(21);
    ASSERT_TRUE(Settled(*keyboard));
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<std::string>{"The macros do not fit in the device: remove at "
                                              "least 82 events and save again. The key "
                                              "assignments were not written."});
    // The refusal stops both writes, and the stored table is compared whole against the one read
    // before the switch.
    const std::vector<uint8_t> commands = CommandsSince(framesBefore);
    EXPECT_FALSE(Holds(commands, kCmdWriteMacroImage));
    EXPECT_FALSE(Holds(commands, kCmdWriteKeyTable));
    EXPECT_TRUE(Holds(commands, kCmdWriteMemory)) << "the settings block still goes";
    EXPECT_EQ(Firmware().KeyTable(), tableBefore);
    // Buttons stay enabled, as nothing was written and the edit is still to store.
    EXPECT_TRUE(ButtonsEnabled());
}

// --- The mouse: "key_butt_prosave" ---------------------------------------------------

class MouseStore : public KeyStoreTest {
protected:
    void SetUp() override {
        KeyStoreTest::SetUp();
        emulated = &Plug(EmulatedKind::Mouse);
        ASSERT_TRUE(EntryShown(kKindMouse));
        mouse = dynamic_cast<COrmandelMouseDevice*>(m_window->DevicesOfKind(kKindMouse).front());
        ASSERT_NE(mouse, nullptr);
        // The mouse connects on this timer; its connection's long writes must settle before the
        // buttons are taken.
        host.AdvanceTime(500);  // 1001
        ASSERT_TRUE(LongWritesSettled());
        ASSERT_TRUE(TakeButtons(mouse));
        // The 500-event macro gives the store an image to write before the key table.
        ASSERT_FALSE(WriteMacro(mouse->UserFolder(), 500).empty());
        // Volume up on key 3, in the key list and the profile, not saved yet.
        std::vector<KeyAssignmentRecord> keys = mouse->GetKeyList();
        // Kind 0x30, high 0xE9, low 0x00 read back as Assignment 0x30E900: kind, high and low byte
        // from the top down.
        keys[3].kind = 0x30, keys[3].high = 0xE9, keys[3].low = 0x00;
        mouse->SetKeyList(keys);
        // Slow enough to see the handler return before the writes.
        emulated->SetFrameDelay(std::chrono::milliseconds(1));
        // Counted after every setup write, so CommandsSince sees the store's frames only.
        framesBefore = Firmware().FrameCount();
    }
    uint32_t SavedKey3() {
        // A fresh profile object loaded from the file shows what was saved on disk, not what the
        // device holds in memory.
        CMouseProfiledata saved;
        saved.LoadProfile(mouse->ProfilePath());
        return saved.GetKeyList().at(3).Assignment();
    }

    COrmandelMouseDevice* mouse = nullptr;
    size_t framesBefore = 0;
};

TEST_F(MouseStore, TheHandlerQueuesTheImageAndKeysAndTheOutcomeDisablesTheButtons) {
    ClickStore();
    EXPECT_TRUE(mouse->IsLongWriteBusy()) << "the handler returned before the writes ended";
    EXPECT_FALSE(Holds(CommandsSince(framesBefore), kCmdWriteKeyTable));
    EXPECT_TRUE(ButtonsEnabled()) << "only the outcome changes the buttons";
    EXPECT_EQ(SavedKey3(), 0x30E900u) << "the profile is saved at once";
    ASSERT_TRUE(Settled(*mouse));
    ASSERT_TRUE(PumpUntil([&] { return ButtonsDisabled(); }));
    EXPECT_TRUE(shown.empty());
    const std::vector<uint8_t> commands = CommandsSince(framesBefore);
    EXPECT_LT(FirstOf(commands, kCmdWriteMacroImage), FirstOf(commands, kCmdWriteKeyTable));
    const std::vector<uint8_t> table = Firmware().KeyTable();
    // Key 3 sits at its own table position; its three bytes must equal the kind, high and low set
    // in SetUp.
    const size_t p = static_cast<size_t>(mouse->KeyPosition(3));
    EXPECT_EQ((std::vector<uint8_t>(table.begin() + 3 * p, table.begin() + 3 * p + 3)),
              (std::vector<uint8_t>{0x30, 0xE9, 0x00}));
}

TEST_F(MouseStore, ARefusedKeyTableShowsMessage7AndKeepsTheButtonsEnabled) {
    // A fault on the key table write: the store fails after the image, the message is the generic
    // write failure, and the buttons stay enabled for another try.
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdWriteKeyTable));
    ClickStore();
    ASSERT_TRUE(Settled(*mouse));
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Writing to the device failed. Check the connection and try again."});
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(SavedKey3(), 0x30E900u) << "the profile is saved whatever the device did";
    // The firmware is not left in its configuration state after the failed write.
    EXPECT_FALSE(Firmware().InConfig());
    // The next save writes both.
    shown.clear();
    const size_t before = Firmware().FrameCount();
    ClickStore();
    ASSERT_TRUE(Settled(*mouse));
    ASSERT_TRUE(PumpUntil([&] { return ButtonsDisabled(); }));
    // The injected fault does not hold for the next store: it sends both writes and shows nothing.
    const std::vector<uint8_t> commands = CommandsSince(before);
    EXPECT_TRUE(Holds(commands, kCmdWriteMacroImage));
    EXPECT_TRUE(Holds(commands, kCmdWriteKeyTable));
    EXPECT_TRUE(shown.empty());
}

TEST_F(MouseStore, AFailedImageHoldsTheKeyTableBack) {
    // The image write is faulted instead, and the key table must not follow it; one message is
    // shown.
    Firmware().InjectFault(MakeFault(FaultKind::StatusFE, kCmdWriteMacroImage, 3));
    ClickStore();
    ASSERT_TRUE(Settled(*mouse));
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(Holds(CommandsSince(framesBefore), kCmdWriteKeyTable));
    EXPECT_TRUE(ButtonsEnabled());
}

}  // namespace
}  // namespace warden::test
