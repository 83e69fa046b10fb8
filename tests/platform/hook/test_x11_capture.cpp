/*
 * Runs a real X11Capture on a private Xvfb through the fixture, with XTest input sent from the
 * other client. While the capture runs, it holds the keyboard grab and sends translated hook
 * messages to the recorder, and the focused program gets no keys. Stop gives the grab back. The
 * tests also cover buttons at the pointer's position, filtering by mode, a receiver that never
 * answers (timed with a manual clock), a grab already held when Start is called, and a server that
 * goes away.
 */
#include <gtest/gtest.h>

#include "X11CaptureFixture.h"
#include "platform/Clock.h"
#include "platform/hook/ScanCodes.h"

namespace warden::hook {
namespace {

// Evdev 30 plus the offset; the capture must report scan code 0x1E for it.
constexpr unsigned kKeyA = 30 + kEvdevOffset;

TEST_F(X11CaptureTest, KeyReachesTheWindowAndNoOtherProgram) {
    // Without a capture the other program gets the key.
    Key(kKeyA, true);
    // This first press shows that XTest input reaches the other window, so the later false from
    // OtherGotKeyPress means the grab took the key.
    Key(kKeyA, false);
    ASSERT_TRUE(OtherGotKeyPress());

    HookRecorder& target = m_target;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_MACRO).Ok());
    EXPECT_TRUE(m_capture->IsGlobal());
    Key(kKeyA, true);
    // The capture delivers on its own thread, so the test waits for the first call instead of
    // reading the recorder at once.
    const auto calls = target.WaitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, RegisterWindowMessage(kKeyboardMacroMessage));
    EXPECT_EQ(calls[0].wParam, kKeyDown);
    EXPECT_EQ(calls[0].key.scanCode, 0x1Eu);
    EXPECT_EQ(calls[0].key.flags, 0u);
    EXPECT_FALSE(OtherGotKeyPress());
    Key(kKeyA, false);
    // Waits for the release too, so that both events are delivered before Stop.
    target.WaitFor(2);

    m_capture->Stop();
    EXPECT_FALSE(m_capture->IsRunning());
    // After Stop another client can grab the keyboard, so the capture's grab is gone.
    EXPECT_TRUE(OtherCanGrab());
}

// A held key's repeated press is passed on as the low-level hook gives it:
// the receiver's own repeat filter turns it into one row.
TEST_F(X11CaptureTest, RepeatedPressReachesTheReceiver) {
    HookRecorder& target = m_target;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_SINGLEKEY).Ok());
    Key(kKeyA, true);
    // A second press with no release in between, like a held key's repeat; both presses must
    // arrive.
    Key(kKeyA, true);
    Key(kKeyA, false);
    const auto calls = target.WaitFor(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].wParam, kKeyDown);
    EXPECT_EQ(calls[1].wParam, kKeyDown);
    EXPECT_EQ(calls[1].key.scanCode, calls[0].key.scanCode);
    EXPECT_EQ(calls[2].wParam, kKeyUp);
    EXPECT_EQ(calls[2].message, RegisterWindowMessage(kSingleKeyMessage));
}

TEST_F(X11CaptureTest, RawButtonsWithThePointer) {
    HookRecorder& target = m_target;
    // The pointer is moved to 33, 44 on the root before the capture starts, and no motion follows,
    // so every button event must carry that position.
    XWarpPointer(m_other, 0, DefaultRootWindow(m_other), 0, 0, 0, 0, 33, 44);
    XSync(m_other, False);
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_MACRO_LATER).Ok());
    for (unsigned button : {1u, 3u, 2u, 4u, 8u, 9u}) {
        Button(button, true);
        Button(button, false);
    }
    // Six buttons pressed and released make 12 events; the wheel's two are dropped, which leaves
    // 10.
    const auto calls = target.WaitFor(10);
    ASSERT_EQ(calls.size(), 10u);  // the wheel (4) is no click
    const std::pair<uintptr_t, uint32_t> expected[] = {
        {kLeftDown, 0}, {kLeftUp, 0},       {kRightDown, 0},  {kRightUp, 0},      {kMiddleDown, 0},
        {kMiddleUp, 0}, {kXDown, 1u << 16}, {kXUp, 1u << 16}, {kXDown, 2u << 16}, {kXUp, 2u << 16},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].message, RegisterWindowMessage(kMouseMacroLaterMessage));
        EXPECT_EQ(calls[i].wParam, expected[i].first) << i;
        EXPECT_EQ(calls[i].mouse.mouseData, expected[i].second) << i;
        EXPECT_EQ(calls[i].mouse.x, 33);
        EXPECT_EQ(calls[i].mouse.y, 44);
    }
}

TEST_F(X11CaptureTest, KeyCaptureTakesNoButtons) {
    HookRecorder& target = m_target;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_SINGLEKEY).Ok());
    Button(1, true);
    Button(1, false);
    Key(kKeyA, true);
    const auto calls = target.WaitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, RegisterWindowMessage(kSingleKeyMessage));
}

TEST_F(X11CaptureTest, UnansweringWindowLosesTheGrabAfterTheBound) {
    // The capture's send bound of kCaptureSendBoundMs runs on the installed clock, so with a
    // manual clock the bound only passes when the test advances it.
    ManualClock clock;
    ScopedClock installed(clock);
    HookRecorder& target = m_hungTarget;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_MACRO).Ok());
    Key(kKeyA, true);
    target.WaitFor(1);
    // While the hung target holds the send, the capture still holds the keyboard.
    EXPECT_FALSE(OtherCanGrab());
    // The target may start its wait only after the clock moved; moving it
    // again until the capture gives up ends that wait too.
    for (int i = 0; i < 1000 && m_capture->IsRunning(); ++i) {
        // Each round advances by the whole bound; the loop stops after 1000 rounds of 5 ms.
        clock.Advance(kCaptureSendBoundMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(m_capture->IsRunning());
    EXPECT_TRUE(OtherCanGrab());
    // The A key is still down on the server from the press above; this releases it.
    Key(kKeyA, false);
}

TEST_F(X11CaptureTest, HeldKeyboardIsReported) {
    // The other client holds the keyboard first, so the capture's own grab fails and Start must
    // report it without a running thread.
    ASSERT_EQ(
        XGrabKeyboard(m_other, m_otherWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime),
        GrabSuccess);
    XSync(m_other, False);
    HookRecorder& target = m_target;
    EXPECT_FALSE(m_capture->Start(target, HOOK_MODE_MACRO).Ok());
    EXPECT_FALSE(m_capture->IsRunning());
}

TEST_F(X11CaptureTest, LostServerEndsTheCapture) {
    HookRecorder& target = m_target;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_MACRO).Ok());
    // Both fixture clients are closed and nulled so TearDown does not close them again; stopping
    // the server then breaks the capture's own connection.
    XCloseDisplay(m_other);
    XCloseDisplay(m_ours);
    m_other = m_ours = nullptr;
    m_server.Stop();
    EXPECT_TRUE(WaitUntilStopped());
}

}  // namespace
}  // namespace warden::hook
