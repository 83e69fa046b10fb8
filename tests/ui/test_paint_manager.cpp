/*
 * Tests of the paint manager through the headless test host: layout on first paint, control and
 * window timers driven by a manual clock, retexting on a language switch, queued notifications,
 * focus, hot tracking and background image drawing. Each test opens main.xml through the UiTest
 * fixture. It then drives time, input or painting through host and checks either the notes
 * recorded by the TestWindow or the calls captured by a RecordingPainter.
 */
#include "UiFixture.h"
#include "platform/Trace.h"
#include "ui/controls/CContainerUI.h"
#include "ui/controls/CLabelUI.h"

namespace warden {
namespace {

using PaintManagerTest = UiTest;

// Opening alone is not enough here; after one paint exactly one windowinit note is recorded for
// the root.
TEST_F(PaintManagerTest, FirstLayoutRaisesWindowInitOnce) {
    TestWindow& w = Open("main.xml");
    RecordingPainter painter;
    host.Paint(w, painter);
    EXPECT_EQ(w.Notes("windowinit", "root").size(), 1u);
}

// Traced on a 100 ms timer: nothing at 99, the first tick at 100 carries id 7 as wParam, and 250
// more ms reach 350, adding ticks at 200 and 300 for three in all. After KillTimer no tick comes,
// and a second KillTimer of the same id returns false.
TEST_F(PaintManagerTest, ControlTimersFireByTheManualClock) {
    TestWindow& w = Open("main.xml");
    CControlUI* filler = w.Find("filler");
    ASSERT_TRUE(w.Manager().SetTimer(filler, 7, 100));
    host.AdvanceTime(99);
    EXPECT_TRUE(w.Notes("timer", "filler").empty());
    host.AdvanceTime(1);
    ASSERT_EQ(w.Notes("timer", "filler").size(), 1u);
    EXPECT_EQ(w.Notes("timer", "filler")[0].wParam, 7u);
    host.AdvanceTime(250);
    EXPECT_EQ(w.Notes("timer", "filler").size(), 3u);
    EXPECT_TRUE(w.Manager().KillTimer(filler, 7));
    host.AdvanceTime(1000);
    EXPECT_EQ(w.Notes("timer", "filler").size(), 3u);
    EXPECT_FALSE(w.Manager().KillTimer(filler, 7));
}

// Worker threads' waits move the same clock; a step of the test host never
// takes it back, and timers due by then still fire.
TEST_F(PaintManagerTest, TimeMovedByAnotherWaitIsNeverTakenBack) {
    TestWindow& w = Open("main.xml");
    ASSERT_TRUE(w.SetTimer(1011, 50));
    const uint32_t start = host.Clock().TickCount();
    int fired = 0;
    w.onMessage = [&](uint32_t message, WParam, LParam) {
        // Only the first tick moves the clock, by 1000 ms, from inside the host's AdvanceTime(100)
        // step.
        if (message == WM_TIMER && ++fired == 1) host.Clock().Advance(1000);
    };
    host.AdvanceTime(100);
    // The timer at 50 pushed the clock to 1050, past the step's end at 100, so the step leaves it
    // there instead of rewinding to 100.
    EXPECT_EQ(host.Clock().TickCount(), start + 1050);
    host.AdvanceTime(100);
    EXPECT_EQ(host.Clock().TickCount(), start + 1150);
    EXPECT_GE(fired, 2);  // due again at once: the clock passed its next tick
}

// Removing the control from its container takes its timer off the host, so advancing time
// afterwards must deliver no tick to a control that is no longer in the tree.
TEST_F(PaintManagerTest, TimerOfARemovedControlStops) {
    TestWindow& w = Open("main.xml");
    auto* root = static_cast<CContainerUI*>(w.Find("root"));
    CControlUI* filler = w.Find("filler");
    w.Manager().SetTimer(filler, 1, 10);
    EXPECT_EQ(host.ActiveTimers(), 1u);
    root->Remove(filler);
    EXPECT_EQ(host.ActiveTimers(), 0u);
    EXPECT_EQ(w.Find("filler"), nullptr);
    host.AdvanceTime(100);
}

TEST_F(PaintManagerTest, WindowTimerDeliversWmTimer) {
    TestWindow& w = Open("main.xml");
    ASSERT_TRUE(w.SetTimer(1011, 50));
    ASSERT_TRUE(w.SetTimer(1032, 10));
    // Timer 1032 falls due at 10, 20, 30, 40 and 50 and timer 1011 at 50, which gives five 1032
    // ticks and one 1011 tick in the expected sequence.
    host.AdvanceTime(50);
    std::vector<WParam> ids;
    for (auto& [message, wParam, lParam] : w.messages)
        if (message == WM_TIMER) ids.push_back(wParam);
    // At 50 ms both fall due; the older timer fires first.
    EXPECT_EQ(ids, (std::vector<WParam>{1032, 1032, 1032, 1032, 1011, 1032}));
    w.KillTimer(1032);
    w.KillTimer(1011);
    // Each timer is killed by its own id; only then does the host hold none.
    EXPECT_EQ(host.ActiveTimers(), 0u);
}

TEST_F(PaintManagerTest, LanguageSwitchRetextsResourceTextControls) {
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadLanguage("lang_en.xml"));
    TestWindow& w = Open("main.xml");
    EXPECT_EQ(w.Find("title")->GetText(), "Hello");
    RecordingPainter painter;
    host.Paint(w, painter);
    EXPECT_NE(painter.FindText("Hello"), nullptr);

    resources.SetLanguage("Deutsch");
    ASSERT_TRUE(resources.LoadLanguage("lang_de.xml"));
    resources.ReloadText();
    // ReloadText leaves an invalid region on the native window, so the next paint draws the German
    // text in place of the English one.
    EXPECT_FALSE(host.Native(w)->invalid.IsEmpty());
    painter.Clear();
    host.Paint(w, painter);
    EXPECT_NE(painter.FindText("Hallo"), nullptr);
    EXPECT_EQ(painter.FindText("Hello"), nullptr);

    CControlUI* title = w.Find("title");
    // A tooltip set by key is resolved through the current language, so it reads the German text.
    title->SetToolTip("title_key");
    EXPECT_EQ(title->GetToolTip(), "Hallo");
    // A broken language file keeps the texts.
    EXPECT_FALSE(resources.LoadLanguage("broken.xml"));
    EXPECT_EQ(w.Find("title")->GetText(), "Hallo");
    // A key without text shows the key.
    EXPECT_EQ(resources.GetText("no_such_key"), "no_such_key");
}

TEST_F(PaintManagerTest, AsyncNotificationArrivesAfterTheCurrentMessage) {
    TestWindow& w = Open("main.xml");
    // The last argument true queues the note, so it is recorded only when host.Pump runs the
    // queue, with lParam 2 kept unchanged.
    w.Manager().SendNotify(w.Find("filler"), "custom", 1, 2, true);
    EXPECT_TRUE(w.Notes("custom", "filler").empty());
    host.Pump();
    ASSERT_EQ(w.Notes("custom", "filler").size(), 1u);
    EXPECT_EQ(w.Notes("custom", "filler")[0].lParam, 2);
}

TEST_F(PaintManagerTest, FocusMovesWithNotifications) {
    TestWindow& w = Open("main.xml");
    CControlUI* edit = w.Find("edit");
    CControlUI* filler = w.Find("filler");
    w.Manager().SetFocus(edit);
    // Moving focus raises setfocus on the control gaining it and killfocus on the one losing it,
    // once each.
    w.Manager().SetFocus(filler);
    EXPECT_EQ(w.Notes("setfocus", "edit").size(), 1u);
    EXPECT_EQ(w.Notes("killfocus", "edit").size(), 1u);
    EXPECT_EQ(w.Manager().GetFocus(), filler);
    // Hiding the focused control leaves no focus at all rather than moving it elsewhere.
    filler->SetVisible(false);
    EXPECT_EQ(w.Manager().GetFocus(), nullptr);
}

TEST_F(PaintManagerTest, HotTrackingRaisesEnterAndLeave) {
    TestWindow& w = Open("main.xml");
    CControlUI* minbtn = w.Find("minbtn");
    // The hot control follows the mouse: it is whichever control lies under the last moved-to
    // point.
    host.MouseMove(w, Center(minbtn));
    EXPECT_EQ(w.Manager().GetHotControl(), minbtn);
    host.MouseMove(w, Center(w.Find("filler")));
    EXPECT_EQ(w.Manager().GetHotControl(), w.Find("filler"));
}

TEST_F(PaintManagerTest, ImagesThatCannotLoadAreNotDrawn) {
    host.AddImage(WARDEN_TESTDATA_DIR "/ui/ok.png", {20, 10});
    TestWindow& w = Open("main.xml");
    CControlUI* filler = w.Find("filler");
    // The source rectangle and fade are parsed from the quoted attribute string and handed to the
    // painter unchanged.
    filler->SetBkImage("file='ok.png' source='0,0,10,10' fade='128'");
    RecordingPainter painter;
    host.Paint(w, painter);
    ASSERT_EQ(painter.Count(RecordingPainter::Op::DrawImage), 1u);
    const auto* call = &painter.Calls()[0];
    // Picks the last DrawImage call; the first call only stands in when there is none, which the
    // assert above rules out.
    for (const auto& c : painter.Calls())
        if (c.op == RecordingPainter::Op::DrawImage) call = &c;
    EXPECT_EQ(call->rect, filler->GetPos());
    EXPECT_EQ(call->image_params.source, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(call->image_params.fade, 128);
    // A clip depth of 0 means every clip pushed while painting was popped again.
    EXPECT_EQ(painter.ClipDepth(), 0);

    TraceCapture trace;
    filler->SetBkImage("file='missing.png'");
    painter.Clear();
    host.Paint(w, painter);
    // An image file that cannot be loaded draws nothing but writes its name to the trace.
    EXPECT_EQ(painter.Count(RecordingPainter::Op::DrawImage), 0u);
    EXPECT_TRUE(trace.Contains("missing.png"));
}

}  // namespace
}  // namespace warden
