#pragma once
// The X11 capture on a private Xvfb, with XTest input.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "HookRecorder.h"
#include "platform/hook/X11Capture.h"
#include "support/XvfbServer.h"

// Xlib's macros clash with GoogleTest's names: last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace warden::hook {

using test::HookCall;
using test::HookRecorder;

// A private X server with two clients: "ours" owns the top-level window the
// capture grabs on (Qt's connection in the program), "other" is another
// program whose window has the focus and drives XTest input.
class X11CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_server.Display().empty()) GTEST_SKIP() << "Xvfb is not available: X11 tests SKIPPED";
        m_ours = XOpenDisplay(m_server.Display().c_str());
        m_other = XOpenDisplay(m_server.Display().c_str());
        ASSERT_TRUE(m_ours && m_other);
        m_ourWindow = MapWindow(m_ours);
        m_otherWindow = MapWindow(m_other);
        XSelectInput(m_other, m_otherWindow, KeyPressMask);
        XSetInputFocus(m_other, m_otherWindow, RevertToParent, CurrentTime);
        XSync(m_other, False);
        m_capture = std::make_unique<X11Capture>(m_ourWindow, m_server.Display().c_str());
    }
    void TearDown() override {
        m_capture.reset();
        if (m_other) XCloseDisplay(m_other);
        if (m_ours) XCloseDisplay(m_ours);
    }

    static Window MapWindow(Display* display) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }
    void Key(unsigned code, bool press) {
        XTestFakeKeyEvent(m_other, code, press, 0);
        XSync(m_other, False);
    }
    void Button(unsigned button, bool press) {
        XTestFakeButtonEvent(m_other, button, press, 0);
        XSync(m_other, False);
    }
    // True when the other program's window received a key press.
    bool OtherGotKeyPress() {
        XSync(m_other, False);
        XEvent event;
        return XCheckWindowEvent(m_other, m_otherWindow, KeyPressMask, &event) == True;
    }
    // A safety bound for the capture thread to end; no timing is asserted.
    bool WaitUntilStopped() {
        for (int i = 0; i < 1000 && m_capture->IsRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !m_capture->IsRunning();
    }
    bool OtherCanGrab() {
        const int status =
            XGrabKeyboard(m_other, m_otherWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XUngrabKeyboard(m_other, CurrentTime);
        XSync(m_other, False);
        return status == GrabSuccess;
    }

    test::XvfbServer m_server;
    // The targets outlive the capture that sends to them (TearDown).
    HookRecorder m_target;
    HookRecorder m_hungTarget{/*answers=*/false};
    Display* m_ours = nullptr;
    Display* m_other = nullptr;
    Window m_ourWindow = 0;
    Window m_otherWindow = 0;
    std::unique_ptr<X11Capture> m_capture;
};

}  // namespace warden::hook
