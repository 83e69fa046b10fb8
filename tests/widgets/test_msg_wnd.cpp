/*
 * Tests the modal message box: the value it returns for each button layout and way of closing, how
 * its text, title, position and scale are chosen, and which scales it accepts. MessageBox returns
 * only once the box closes, so each test hands AnswerWith a callback that runs while the box is
 * open. The callback reads the box's controls, captures values and closes it, and the checks run
 * after MessageBox returns. The owner must be disabled inside the callback and enabled again
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Trace.h"
#include "widgets/CMsgWnd.h"
#include "widgets/SkinFixture.h"

namespace warden {
namespace {

using Buttons = CMsgWnd::Buttons;

class MsgWndTest : public test::SkinTest {};

// One way of closing the box: the button layout, what to press, and the value MessageBox must
// return.
struct AnswerCase {
    const char* label;
    Buttons buttons;
    const char* press;  // a control name, or "escape"
    int result;
};

class MsgWndAnswerTest : public test::SkinTest, public ::testing::WithParamInterface<AnswerCase> {};

// The callback records whether the owner was disabled and whether cancel was visible while the box
// was open, since afterwards the owner is enabled again. ClickControl's result shows the named
// button was found and pressed.
TEST_P(MsgWndAnswerTest, ResultFollowsTheWayTheBoxWasClosed) {
    bool ownerDisabled = false;
    bool cancelShown = false;
    bool pressed = false;
    AnswerWith([&] {
        CMsgWnd* box = FindOpen<CMsgWnd>();
        ASSERT_NE(box, nullptr);
        ownerDisabled = !m_host.Native(*m_owner)->enabled;
        cancelShown = box->GetPaintManager().FindControl("cancel_btn")->IsVisible();
        if (std::string(GetParam().press) == "escape") {
            m_host.KeyDown(*box, VK_ESCAPE);
            pressed = true;
        } else {
            pressed = ClickControl(*box, GetParam().press);
        }
    });
    // Arguments in order: owner, empty title, text key, scale 96, true to look the text up as a
    // key, and the parameter's button layout.
    const int result = CMsgWnd::MessageBox(m_owner->GetHWND(), "", "message_text_25", 96, true,
                                           GetParam().buttons);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_TRUE(ownerDisabled) << "the owner waits for the answer";
    EXPECT_TRUE(m_host.Native(*m_owner)->enabled);
    // The cancel button is visible only in the two-button layout.
    EXPECT_EQ(cancelShown, GetParam().buttons == Buttons::ConfirmCancel);
    EXPECT_EQ(FindOpen<CMsgWnd>(), nullptr);
}

// Only confirm_btn returns 1; the close button, Escape and cancel all return 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, MsgWndAnswerTest,
    ::testing::Values(AnswerCase{"OneButtonConfirm", Buttons::ConfirmOnly, "confirm_btn", 1},
                      AnswerCase{"OneButtonClose", Buttons::ConfirmOnly, "closebtn", 0},
                      AnswerCase{"OneButtonEscape", Buttons::ConfirmOnly, "escape", 0},
                      AnswerCase{"TwoButtonsConfirm", Buttons::ConfirmCancel, "confirm_btn", 1},
                      AnswerCase{"TwoButtonsCancel", Buttons::ConfirmCancel, "cancel_btn", 0},
                      AnswerCase{"TwoButtonsClose", Buttons::ConfirmCancel, "closebtn", 0},
                      AnswerCase{"TwoButtonsEscape", Buttons::ConfirmCancel, "escape", 0}),
    [](const auto& p) { return std::string(p.param.label); });

// With the key flag true, the text shown is the string looked up from the key; with it false, the
// key itself is shown unchanged. The title appears as given.
TEST_F(MsgWndTest, MessageBoxShowsAKeyOrPlainTextAndTheTitle) {
    std::string keyText;
    std::string plainText;
    std::string title;
    AnswerWith([&] {
        CMsgWnd* box = FindOpen<CMsgWnd>();
        keyText = box->GetPaintManager().FindControl("MessageText")->GetText();
        title = box->GetPaintManager().FindControl("MessageTitle")->GetText();
        box->Close(IDCANCEL);
    });
    CMsgWnd::MessageBox(m_owner->GetHWND(), "Profiles", "message_text_25", 96, true,
                        Buttons::ConfirmCancel);
    AnswerWith([&] {
        CMsgWnd* box = FindOpen<CMsgWnd>();
        plainText = box->GetPaintManager().FindControl("MessageText")->GetText();
        box->Close(IDOK);
    });
    EXPECT_EQ(CMsgWnd::MessageBox(m_owner->GetHWND(), "", "message_text_25", 96, false,
                                  Buttons::ConfirmOnly),
              0)
        << "only the confirm button answers yes";
    EXPECT_EQ(keyText, "Delete this profile? This cannot be undone.");
    EXPECT_EQ(title, "Profiles");
    EXPECT_EQ(plainText, "message_text_25");
}

// At scale 96 the box is 440 wide, and its margins to the owner are equal on the left and right
// and equal at the top and bottom.
TEST_F(MsgWndTest, MessageBoxIsCentredOnItsOwner) {
    Rect box;
    AnswerWith([&] {
        CMsgWnd* open = FindOpen<CMsgWnd>();
        box = open->GetWindowRect();
        open->Close(IDCANCEL);
    });
    CMsgWnd::MessageBox(m_owner->GetHWND(), "", "x", 96, false, Buttons::ConfirmOnly);
    const Rect owner = m_owner->GetWindowRect();
    EXPECT_EQ(box.Width(), 440);
    EXPECT_EQ(box.left - owner.left, owner.right - box.right);
    EXPECT_EQ(box.top - owner.top, owner.bottom - box.bottom);
}

// The seven listed scales pass through unchanged; any other value, such as 100, becomes 96 and
// writes the trace line.
TEST(MsgWndScale, UnsupportedScalesFallBackTo96WithATrace) {
    for (int scale : {48, 72, 96, 120, 144, 168, 192})
        EXPECT_EQ(CMsgWnd::CheckedScale(scale), scale);
    TraceCapture traces;
    EXPECT_EQ(CMsgWnd::CheckedScale(100), 96);
    EXPECT_TRUE(traces.Contains("MSG_WND DPI SET ERROR"));
}

// 144 is 1.5 times 96, so the 440 px width at scale 96 becomes 660.
TEST_F(MsgWndTest, MessageBoxAtScale144IsOneAndAHalfTimesAsLarge) {
    Rect box;
    AnswerWith([&] {
        CMsgWnd* open = FindOpen<CMsgWnd>();
        box = open->GetWindowRect();
        open->Close(IDCANCEL);
    });
    CMsgWnd::MessageBox(m_owner->GetHWND(), "", "x", 144, false, Buttons::ConfirmOnly);
    EXPECT_EQ(box.Width(), 660);
}

}  // namespace
}  // namespace warden
