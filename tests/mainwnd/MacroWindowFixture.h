#pragma once
// The keyboard page's macro editor in the main window, against the emulated
// keyboard, with the window-only capture (no X server): keys and clicks
// reach the recording as the user's would reach the window. Time is the
// test host's manual clock. One macro, "macro_1", is selected and empty.

#include <gtest/gtest.h>

#include "macros/MacroFiles.h"
#include "panels/CMacroControlUI.h"
#include "tests/mainwnd/KeyboardWindowFixture.h"
#include "ui/controls/COptionUI.h"
#include "ui/testhost/RecordingPainter.h"

namespace warden::test {

inline constexpr uint8_t kScanA = 0x1E;
inline constexpr uint8_t kScanB = 0x30;
inline constexpr uint8_t kScanC = 0x2E;
inline constexpr uint8_t kUsageA = 0x04;
inline constexpr uint8_t kUsageB = 0x05;
inline constexpr uint8_t kUsageC = 0x06;

inline MacroEvent KeyRow(uint8_t usage, bool down, int32_t delay) {
    return {kEventKey, down, usage, delay};
}

class MacroWindowFixture : public KeyboardWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        KeyboardWindowFixture::RegisterKinds(factory);
        factory.RegistControl("CMacroControlUI", [] { return new CMacroControlUI; });
    }
    void SetUp() override {
        KeyboardWindowFixture::SetUp();
        AnswerMessageBoxes();  // the window-only note of the first recording
        ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
        ASSERT_NO_FATAL_FAILURE(ConnectKeyboard());
        static_cast<COptionUI*>(OnPage("macro_Op_tab")->GetInterface("Option"))->Selected(true);
        host.Pump();
        panel = static_cast<CMacroControlUI*>(
            OnPage("MacroControlItem")->GetInterface(CMacroControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        folder = keyboard->UserFolder();
        ASSERT_TRUE(panel->AddMacro());
        ASSERT_EQ(panel->SelectedMacro(), 0);
    }
    void TearDown() override {
        KeyboardWindowFixture::TearDown();
        CControlFactory::GetInstance()->UnregistControl("CMacroControlUI");
    }

    void Notify(const std::string& control, const char* type = DUI_MSGTYPE_CLICK) {
        m_window->GetPaintManager().SendNotify(OnPage(control), type);
        host.Pump();
    }
    void Start() { Notify("macro_btn_starredio"); }
    // A key of the window, as the hosts send it.
    void KeyEvent(uint8_t scanCode, bool press, bool repeat = false) {
        m_window->SendMessage(press ? WM_KEYDOWN : WM_KEYUP, 0, KeyLParam(scanCode, false, repeat));
        host.Pump();
    }
    void Type(uint8_t scanCode) {
        KeyEvent(scanCode, true);
        KeyEvent(scanCode, false);
    }
    // The centre of a control of the page, laid out as painted.
    Point Centre(const std::string& control) {
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        const Rect& rc = OnPage(control)->GetPos();
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    std::vector<MacroEvent> Rows() const {
        std::vector<MacroEvent> rows;
        for (int i = 0; i < panel->RowCount(); ++i) rows.push_back(*panel->EventAt(i));
        return rows;
    }
    MacroRecord Saved() const {
        const std::vector<MacroListEntry> list = LoadMacroList(folder);
        return list.empty() ? MacroRecord{} : LoadMacroEvents(folder, list[0].guid);
    }
    // The selected macro holds `events`, loaded from its file.
    void Seed(const MacroRecord& events) {
        ASSERT_TRUE(SaveMacroEvents(folder, 0, events));
        panel->LoadSelectedMacro();
    }

    CMacroControlUI* panel = nullptr;
    std::filesystem::path folder;  // the keyboard's user folder
};

}  // namespace warden::test
