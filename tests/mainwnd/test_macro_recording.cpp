// Recording into the macro editor of the keyboard page with the window-only
// capture: the delays of the three delay modes, the insertion modes, the
// repeat filter, the stop button, the limits, and the macro file written
// when the recording ends.

#include <gtest/gtest.h>

#include "mainwnd/MainWndMessages.h"
#include "tests/mainwnd/MacroWindowFixture.h"
#include "ui/CMenuWnd.h"

namespace warden::test {
namespace {

using MacroRecordingTest = MacroWindowFixture;

// Uses the parameter's name field as the test suffix, for both InsertCase and StopCase.
template <typename Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// In fixed-delay mode the newest row shows 0 until the next event arrives, then gets the fixed 50
// ms. While recording, the device list, the profile, the start button and row deletion are locked.
TEST_F(MacroRecordingTest, FixedDelayGivesEachRowTheDelayAndTheFileHoldsThem) {
    static_cast<COptionUI*>(OnPage("macro_check_time")->GetInterface("Option"))->Selected(true);
    Start();
    ASSERT_TRUE(panel->IsRecording());
    EXPECT_FALSE(m_window->PanelsEnabled()) << "device list and profile locked";
    EXPECT_FALSE(OnPage("macro_btn_starredio")->IsVisible());
    EXPECT_TRUE(OnPage("macro_btn_stopredio")->IsVisible());
    EXPECT_FALSE(OnPage("macro_btn_delete")->IsEnabled()) << "rows are not edited meanwhile";

    KeyEvent(kScanA, true);
    EXPECT_EQ(Rows(), (std::vector{KeyRow(kUsageA, true, 0)}));
    KeyEvent(kScanA, false);
    const std::vector expected{KeyRow(kUsageA, true, 50), KeyRow(kUsageA, false, 50)};
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(Saved().empty()) << "a recording is written when it stops";

    Notify("macro_btn_stopredio");
    EXPECT_FALSE(panel->IsRecording());
    EXPECT_TRUE(m_window->PanelsEnabled());
    EXPECT_TRUE(OnPage("macro_btn_starredio")->IsVisible());
    EXPECT_TRUE(OnPage("macro_btn_delete")->IsEnabled());
    // The file is written only when the recording stops, and it holds exactly the two rows shown.
    EXPECT_EQ(Saved(), MacroRecord(expected.begin(), expected.end()));
    // After the stop the capture is released, so a typed key adds no row and the count stays at 2.
    Type(kScanB);  // the capture is gone: the window's keys are its own again
    EXPECT_EQ(panel->RowCount(), 2);
}

// Each row's delay is the time until the next event, so the last row shows 0 until something
// follows it.
TEST_F(MacroRecordingTest, RecordedDelaysAreTheTimeToTheNextEvent) {
    Start();
    KeyEvent(kScanA, true);
    host.AdvanceTime(300);
    KeyEvent(kScanA, false);
    EXPECT_EQ(Rows(), (std::vector{KeyRow(kUsageA, true, 300), KeyRow(kUsageA, false, 0)}));
    Notify("macro_btn_stopredio");

    // A later recording counts from its own start.
    host.AdvanceTime(5000);
    // The second recording continues the same macro: the earlier last row (A up) gets 2000,
    // measured from this Start and not from the 5000 ms pause.
    Start();
    host.AdvanceTime(2000);
    KeyEvent(kScanB, true);
    EXPECT_EQ(panel->EventAt(1), KeyRow(kUsageA, false, 2000));
    // A gap beyond 65535 ms is kept as 65535.
    host.AdvanceTime(70000);
    KeyEvent(kScanB, false);
    EXPECT_EQ(panel->EventAt(2), KeyRow(kUsageB, true, 65535));
}

// Repeated downs of a held key, whether marked as repeats or not, leave one row, so A gives 2
// rows. B held at the stop adds a third row, and a new recording takes B down again as a fourth
// row because its filter is empty.
TEST_F(MacroRecordingTest, HeldKeyIsOnePressAndAKeyHeldAtStopIsNotLostLater) {
    Start();
    KeyEvent(kScanA, true);
    KeyEvent(kScanA, true, true);  // typematic repeats, as the host marks them
    KeyEvent(kScanA, true);        // and as a global capture passes them on
    KeyEvent(kScanA, false);
    EXPECT_EQ(panel->RowCount(), 2);

    KeyEvent(kScanB, true);
    Notify("macro_btn_stopredio");  // B still held
    Start();
    KeyEvent(kScanB, true);
    EXPECT_EQ(panel->RowCount(), 4) << "the repeat filter starts empty";
}

// A right click on the stop button is recorded as button 2 down and up and does not stop the
// recording; a left click stops it and adds no row.
TEST_F(MacroRecordingTest, LeftClickOnStopStopsUnrecordedARightClickOnItIsRecorded) {
    Start();
    const Point stop = Centre("macro_btn_stopredio");
    host.RightClick(*m_window, stop);
    ASSERT_TRUE(panel->IsRecording());
    const std::vector<MacroEvent> right{{kEventMouseButton, true, 2, 0},
                                        {kEventMouseButton, false, 2, 0}};
    EXPECT_EQ(Rows(), right);
    host.Click(*m_window, stop);
    host.Pump();
    EXPECT_FALSE(panel->IsRecording());
    EXPECT_EQ(Rows(), right);
    EXPECT_EQ(Saved(), MacroRecord(right.begin(), right.end()));
}

// `mode` and `item` are passed to StartRecording; `selected` and `selectedAfter` are the selected
// row before and after the captured key.
struct InsertCase {
    const char* name;
    int mode;
    const char* item;
    int selected;
    std::vector<MacroEvent> expected;
    int selectedAfter;
};

class MacroInsertionTest : public MacroWindowFixture,
                           public ::testing::WithParamInterface<InsertCase> {};

TEST_P(MacroInsertionTest, CapturedKeyGoesWhereTheModeSays) {
    const InsertCase& c = GetParam();
    // Each case starts from A with 120 and B with 30 and captures C 40 ms after the start.
    Seed({KeyRow(kUsageA, true, 120), KeyRow(kUsageB, true, 30)});
    ASSERT_TRUE(panel->SelectRow(c.selected));
    ASSERT_TRUE(m_window->StartRecording(c.mode, c.item));
    host.AdvanceTime(40);
    KeyEvent(kScanC, true);
    EXPECT_EQ(Rows(), c.expected);
    EXPECT_EQ(panel->SelectedRow(), c.selectedAfter);
}

// In this table, BeforeTheSecond with ignore time sets row 0 to 0 and gives C 0.
// AfterWithRealDelay gives row 0 the 40 ms elapsed and C 0. AfterWithFixedDelay sets B and C to
// 50. Replace puts C in row 0 with its 120 kept.
INSTANTIATE_TEST_SUITE_P(
    Modes, MacroInsertionTest,
    ::testing::Values(
        // Before row 0: the new row waits 0 and no other row changes.
        InsertCase{
            "BeforeTheFirst",
            8,
            "redio_previous_record_time",
            0,
            {KeyRow(kUsageC, true, 0), KeyRow(kUsageA, true, 120), KeyRow(kUsageB, true, 30)},
            1},
        InsertCase{"BeforeTheSecond",
                   8,
                   "redio_previous_ignore_time",
                   1,
                   {KeyRow(kUsageA, true, 0), KeyRow(kUsageC, true, 0), KeyRow(kUsageB, true, 30)},
                   2},
        InsertCase{"AfterWithRealDelay",
                   16,
                   "redio_later_record_time",
                   0,
                   {KeyRow(kUsageA, true, 40), KeyRow(kUsageC, true, 0), KeyRow(kUsageB, true, 30)},
                   1},
        InsertCase{
            "AfterWithFixedDelay",
            16,
            "redio_later_constant_time",
            1,
            {KeyRow(kUsageA, true, 120), KeyRow(kUsageB, true, 50), KeyRow(kUsageC, true, 50)},
            2},
        // Replace keeps the action and the delay.
        InsertCase{"Replace",
                   32,
                   "macro_action_edit",
                   0,
                   {KeyRow(kUsageC, true, 120), KeyRow(kUsageB, true, 30)},
                   0}),
    NameOf<InsertCase>);

// With recorded timing, 70000 in the fixed-delay edit is ignored and FixedDelay stays 50; with
// constant timing, it is clamped to 65535 in both the edit and the panel.
TEST_F(MacroRecordingTest, FixedDelayEditIsClampedWhenAFixedRecordingStarts) {
    OnPage("macro_fixed_time_edit")->SetText("70000");
    ASSERT_TRUE(m_window->StartRecording(16, "redio_later_record_time"));
    EXPECT_EQ(panel->FixedDelay(), 50u) << "recorded timing leaves the edit alone";
    m_window->StopCapture("test");
    ASSERT_TRUE(m_window->StartRecording(16, "redio_later_constant_time"));
    EXPECT_EQ(OnPage("macro_fixed_time_edit")->GetText(), "65535");
    EXPECT_EQ(panel->FixedDelay(), 65535u);
}

// A manual left move of 300 is stored as 44. The back_click menu command then inserts button 8
// down and up with delay 50 after the selected row, and each insert is saved at once.
TEST_F(MacroRecordingTest, ManualInsertsGoAfterTheSelectedRowAndAreSaved) {
    OnPage("mouse_x_left_edit")->SetText("300");
    Notify("macro_inset_moveleftkey_btn");
    const MacroEvent left{kEventMoveX, true, 44, 50};  // the low 8 bits of 300
    EXPECT_EQ(Rows(), std::vector{left});
    ASSERT_TRUE(panel->SelectRow(0));
    m_window->SendMessage(WM_MENUCLICK,
                          reinterpret_cast<WParam>(new MenuCmd{"back_click", "", "", false}), 0);
    host.Pump();
    const std::vector expected{left, MacroEvent{kEventMouseButton, true, 8, 50},
                               MacroEvent{kEventMouseButton, false, 8, 50}};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Saved(), MacroRecord(expected.begin(), expected.end()));

    // Moving the selected last row to the top also moves the selection to row 0 and is saved at
    // once.
    Notify("macro_btn_uptop");  // the selected (last) row to the top
    EXPECT_EQ(panel->EventAt(0), expected[2]);
    EXPECT_EQ(panel->SelectedRow(), 0);
    EXPECT_EQ(Saved().front(), expected[2]);
}

// With kMaxRecordedRows rows, a recording adds nothing, but replacing the last row still works and
// keeps its 5 ms delay.
TEST_F(MacroRecordingTest, AFullMacroTakesNoRecordedRowsButReplaceStillWorks) {
    Seed(MacroRecord(kMaxRecordedRows, KeyRow(kUsageA, true, 5)));
    ASSERT_EQ(panel->RowCount(), kMaxRecordedRows);
    Start();
    Type(kScanB);
    EXPECT_EQ(panel->RowCount(), kMaxRecordedRows);
    m_window->StopCapture("test");

    ASSERT_TRUE(panel->SelectRow(kMaxRecordedRows - 1));
    ASSERT_TRUE(m_window->StartRecording(32, "macro_action_edit"));
    KeyEvent(kScanB, true);
    EXPECT_EQ(panel->EventAt(kMaxRecordedRows - 1), KeyRow(kUsageB, true, 5));
}

// Whatever takes the user elsewhere ends the recording with its rows saved
// and nothing captured.
class MacroForcedStopTest;

// `stop` performs the action on the running test that takes the user away from the recording.
struct StopCase {
    const char* name;
    void (*stop)(MacroForcedStopTest& test);
};

// The using declarations make the fixture's protected members public, so the free stop functions
// below can reach them.
class MacroForcedStopTest : public MacroWindowFixture,
                            public ::testing::WithParamInterface<StopCase> {
public:
    using MacroWindowFixture::m_window;
    using MacroWindowFixture::OnPage;
    using MacroWindowFixture::PumpUntil;
    using MacroWindowFixture::virtualKeyboard;
};

// Typing A gives two rows, which must be saved whatever stopped the recording; if the stop
// destroyed the window, the remaining checks are skipped.
TEST_P(MacroForcedStopTest, RowsAreSavedAndNothingStaysCaptured) {
    Start();
    Type(kScanA);
    GetParam().stop(*this);
    host.Pump();
    EXPECT_EQ(Saved().size(), 2u);
    if (!IsWindow(m_handle)) return;  // the window itself went
    EXPECT_FALSE(panel->IsRecording());
    EXPECT_TRUE(m_window->PanelsEnabled());
    EXPECT_FALSE(m_window->IsRecording());
}

void ChangePage(MacroForcedStopTest& test) {
    // Selecting the key settings tab leaves the macro page.
    static_cast<COptionUI*>(test.OnPage("key_Op_tab")->GetInterface("Option"))->Selected(true);
}
void LockSession(MacroForcedStopTest& test) {
    test.m_window->SendMessage(mainwnd::kMsgSessionLocked, 0, 0);
}
void HideWindow(MacroForcedStopTest& test) {
    test.m_window->ShowWindow(false, false);
}
void UnplugKeyboard(MacroForcedStopTest& test) {
    test.virtualKeyboard->Unplug();
    // Pumps until the window reports that recording has ended, before the test's own Pump and
    // checks.
    test.PumpUntil([&] { return !test.m_window->IsRecording(); });
}
// The termination signals close the window this way.
void CloseWindow(MacroForcedStopTest& test) {
    // IDOK is passed as the WParam of WM_CLOSE.
    test.m_window->SendMessage(WM_CLOSE, IDOK, 0);
}

// One instance per stop action, named after the case.
INSTANTIATE_TEST_SUITE_P(Stops, MacroForcedStopTest,
                         ::testing::Values(StopCase{"PageChanged", ChangePage},
                                           StopCase{"SessionLocked", LockSession},
                                           StopCase{"WindowHidden", HideWindow},
                                           StopCase{"DeviceUnplugged", UnplugKeyboard},
                                           StopCase{"WindowClosed", CloseWindow}),
                         NameOf<StopCase>);

}  // namespace
}  // namespace warden::test
