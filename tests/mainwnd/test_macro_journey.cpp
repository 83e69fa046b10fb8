// MacroRecordingJourney: the user records "ab" and a right click in the
// macro editor of the keyboard or the mouse (window-only capture, the
// window's own input), assigns the macro to a key and stores with
// "key_butt_prosave": the device's macro memory holds the image of the
// saved macro file, written from the device's I/O worker.

#include <gtest/gtest.h>

#include <algorithm>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "macros/ImageUpload.h"
#include "macros/MacroImage.h"
#include "macros/MacroList.h"
#include "panels/CKeySetControlUI.h"
#include "tests/mainwnd/MacroWindowFixture.h"

namespace warden::test {
namespace {

// `key` is the index in the device's key list that gets macro 0: 21 on the keyboard and 3 on the
// mouse.
struct JourneyCase {
    const char* name;
    int kind;
    int key;  // the key that plays the macro
};

// Uses the case name as the test suffix, which gives Kinds/...Keyboard and Kinds/...Mouse.
std::string NameOf(const ::testing::TestParamInfo<JourneyCase>& param) {
    return param.param.name;
}

class MacroRecordingJourney : public KeyboardWindowFixture,
                              public ::testing::WithParamInterface<JourneyCase> {
protected:
    // Keeps the keyboard fixture's kinds and adds the mouse, the key-set panel and the macro
    // panel, because either device page may be built.
    void RegisterKinds(CControlFactory& factory) override {
        KeyboardWindowFixture::RegisterKinds(factory);
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
        factory.RegistControl("CKeySetControlUI", [] { return new CKeySetControlUI; });
        factory.RegistControl("CMacroControlUI", [] { return new CMacroControlUI; });
    }
    void TearDown() override {
        KeyboardWindowFixture::TearDown();
        CControlFactory::GetInstance()->UnregistControl("CKeySetControlUI");
        CControlFactory::GetInstance()->UnregistControl("CMacroControlUI");
    }
    // Plugs the device of the case and shows its macros tab.
    void Connect() {
        if (GetParam().kind == kKindKeyboard) {
            ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
            ASSERT_NO_FATAL_FAILURE(ConnectKeyboard());
            emulated = virtualKeyboard;
            device = keyboard;
        } else {
            emulated = &Plug(EmulatedKind::Mouse);
            ASSERT_TRUE(EntryShown(kKindMouse));
            device = m_window->DevicesOfKind(kKindMouse).front();
            host.AdvanceTime(500);  // 1001: the mouse is read
            ASSERT_TRUE(LongWritesSettled());
        }
        static_cast<COptionUI*>(Control("macro_Op_tab")->GetInterface("Option"))->Selected(true);
        host.Pump();
    }
    CControlUI* Control(const std::string& name) {
        // Lookups are limited to the connected device's subtree, so the same control names work
        // for the keyboard and the mouse.
        return m_window->GetPaintManager().FindSubControlByName(device, name);
    }
    void Click(const std::string& name) {
        m_window->GetPaintManager().SendNotify(Control(name), DUI_MSGTYPE_CLICK);
        host.Pump();
    }
    Point Centre(const std::string& name) {
        // Painting first lays out the window, so GetPos gives the control's current rectangle.
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        const Rect& rc = Control(name)->GetPos();
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void Type(uint8_t scanCode) {
        // Each key down and key up is followed by 100 ms, so every typed row is recorded with a
        // 100 ms delay to the next event.
        for (uint32_t message : {WM_KEYDOWN, WM_KEYUP}) {
            m_window->SendMessage(message, 0, KeyLParam(scanCode, false, false));
            host.AdvanceTime(100);
        }
    }
    void AssignMacro0(int key) {
        // Sets kind play mode with high 0 and low 0, which points the key at macro 0. keys.at
        // throws for an index outside the list, and a device of any other type is left unchanged.
        if (auto* board = dynamic_cast<COrmandelKeyboardDevice*>(device)) {
            std::vector<KeyAssignmentRecord> keys = board->GetKeyAssignments();
            keys.at(key).kind = kAssignMacroPlayMode, keys[key].high = 0, keys[key].low = 0;
            board->SetKeyList(keys);
        } else if (auto* mouse = dynamic_cast<COrmandelMouseDevice*>(device)) {
            std::vector<KeyAssignmentRecord> keys = mouse->GetKeyList();
            keys.at(key).kind = kAssignMacroPlayMode, keys[key].high = 0, keys[key].low = 0;
            mouse->SetKeyList(keys);
        }
    }

    ScopedEnv programData{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
    CVirtualDevice* emulated = nullptr;
    COrmandelUSBDevice* device = nullptr;
};

// Adds one macro, records "a", "b" and a right click on the action list, stops with a click, then
// assigns the macro and saves through key_butt_prosave.
TEST_P(MacroRecordingJourney, RecordedMacroReachesTheDevice) {
    AnswerMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(Connect());
    const std::filesystem::path folder = device->UserFolder();
    Click("macro_btn_name_add");
    ASSERT_EQ(LoadMacroList(folder).size(), 1u);

    Click("macro_btn_starredio");
    ASSERT_TRUE(m_window->IsRecording());
    Type(kScanA);
    Type(kScanB);
    host.RightClick(*m_window, Centre("macro_action_list"));
    host.Click(*m_window, Centre("macro_btn_stopredio"));
    host.Pump();
    ASSERT_FALSE(m_window->IsRecording());
    // The first recording shows a single note about the window-only capture; it is cleared so that
    // an empty `shown` after the save means no write failed.
    ASSERT_EQ(shown.size(), 1u) << "the window-only note of the first recording";
    shown.clear();

    // The right click gives button 2 down and up with delay 0, since no event follows it before
    // the stop.
    const MacroRecord expected{KeyRow(kUsageA, true, 100),      KeyRow(kUsageA, false, 100),
                               KeyRow(kUsageB, true, 100),      KeyRow(kUsageB, false, 100),
                               {kEventMouseButton, true, 2, 0}, {kEventMouseButton, false, 2, 0}};
    const std::vector<MacroListEntry> list = LoadMacroList(folder);
    ASSERT_EQ(LoadMacroEvents(folder, list[0].guid), expected);

    AssignMacro0(GetParam().key);
    Click("key_butt_prosave");
    ASSERT_TRUE(PumpUntil([&] { return !device->IsLongWriteBusy(); }));
    ASSERT_TRUE(LongWritesSettled());
    EXPECT_TRUE(shown.empty());
    // The image is packed from the records stored in the folder, and the device's macro memory
    // must start with exactly those bytes.
    const std::optional<std::vector<uint8_t>> image = PackMacroImage(LoadMacroRecords(folder));
    ASSERT_TRUE(image.has_value());
    const std::vector<uint8_t> memory = emulated->Firmware().MacroMemory();
    ASSERT_GE(memory.size(), image->size());
    EXPECT_TRUE(std::equal(image->begin(), image->end(), memory.begin()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MacroRecordingJourney,
                         ::testing::Values(JourneyCase{"Keyboard", kKindKeyboard, 21},
                                           JourneyCase{"Mouse", kKindMouse, 3}),
                         NameOf);

}  // namespace
}  // namespace warden::test
