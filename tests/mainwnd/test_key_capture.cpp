// Key capture without a global capture bridge: while the key panel's
// keyboard-key edit has the focus, the window's own key presses (lParam as
// the hosts code them) become the single-key hook message, and the panel
// takes the key and stores the assignment.

#include <gtest/gtest.h>

#include "panels/CKeySetControlUI.h"
#include "tests/mainwnd/KeyboardWindowFixture.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"

namespace warden::test {
namespace {

constexpr int kKey = 64;
constexpr int kKeyboardKeyPage = 6;

class KeyCaptureTest : public KeyboardWindowFixture {
protected:
    KeyCaptureTest() : KeyboardWindowFixture(true) {}
    void RegisterKinds(CControlFactory& factory) override {
        KeyboardWindowFixture::RegisterKinds(factory);
        factory.RegistControl("CKeySetControlUI", [] { return new CKeySetControlUI; });
    }
    void SetUp() override {
        KeyboardWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
        ASSERT_NO_FATAL_FAILURE(ConnectKeyboard());
        static_cast<COptionUI*>(OnPage("key_Op_tab")->GetInterface("Option"))->Selected(true);
        host.Pump();
        m_window->GetPaintManager().SendNotify(OnPage("key_" + std::to_string(kKey)),
                                               DUI_MSGTYPE_CLICK);
        static_cast<CComboUI*>(OnPage("keyset_function_combo")->GetInterface("Combo"))
            ->SelectItem(kKeyboardKeyPage);
        host.Pump();
        panel = static_cast<CKeySetControlUI*>(
            OnPage("KeySetControlItem")->GetInterface(CKeySetControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->GetSelectedKey(), kKey);
        edit = OnPage("keyset_keyboard_text_edit");
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
        KeyboardWindowFixture::TearDown();
        CControlFactory::GetInstance()->UnregistControl("CKeySetControlUI");
    }
    // A key pressed and released on the window, as the hosts send it.
    void Press(uint32_t virtualKey, uint8_t scanCode, bool extended, bool alt = false) {
        SendKey(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, KeyLParam(scanCode, extended, false));
        SendKey(alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, KeyLParam(scanCode, extended, false));
    }
    void SendKey(uint32_t message, uint32_t virtualKey, LParam lParam) {
        m_window->SendMessage(message, virtualKey, lParam);
        host.Pump();
    }
    uint32_t StoredCode() { return keyboard->GetKeyAssignments().at(kKey).Assignment(); }

    CKeySetControlUI* panel = nullptr;
    CControlUI* edit = nullptr;
};

TEST_F(KeyCaptureTest, RightAltSelectsModifierBox3AndAWithBox1StoresCtrlA) {
    edit->SetFocus();
    Press(0x12, 0x38, true, true);  // right Alt
    EXPECT_EQ(panel->GetModifier(), 3);
    EXPECT_EQ(edit->GetText(), "");

    panel->SelectModifier(1);
    Press('A', 0x1E, false);
    EXPECT_EQ(panel->GetModifier(), 1);
    EXPECT_EQ(panel->GetCurrentCode(), (KeyCode{0x20, 0x01, 0x04}));
    EXPECT_EQ(StoredCode(), 0x200104u) << "applied as \"Apply\" does";
    EXPECT_FALSE(m_window->PanelsEnabled()) << "an edit to store or cancel";
    EXPECT_FALSE(edit->GetText().empty());
}

TEST_F(KeyCaptureTest, RepeatsUnknownKeysAndKeysWithoutTheFocusChangeNothing) {
    const KeyCode before = panel->GetCurrentCode();
    const uint32_t stored = StoredCode();
    Press('A', 0x1E, false);  // the edit does not have the focus
    EXPECT_EQ(panel->GetCurrentCode(), before);
    EXPECT_EQ(StoredCode(), stored);
    EXPECT_TRUE(m_window->PanelsEnabled());

    edit->SetFocus();
    Press('A', 0x1E, false);
    ASSERT_EQ(panel->GetCurrentCode(), (KeyCode{0x20, 0x00, 0x04}));
    // A held B repeats its press: the repeats are not captures.
    SendKey(WM_KEYDOWN, 'B', KeyLParam(0x30, false, true));
    Press(0, 0x54, false);  // no key of the table: the capture of it ends there
    EXPECT_EQ(panel->GetCurrentCode(), (KeyCode{0x20, 0x00, 0x04}));

    m_window->GetPaintManager().SetFocus(nullptr);  // the edit lost the focus: capture off
    Press('B', 0x30, false);
    EXPECT_EQ(panel->GetCurrentCode(), (KeyCode{0x20, 0x00, 0x04}));
}

}  // namespace
}  // namespace warden::test
