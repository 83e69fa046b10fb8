/*
 * Tests the capture that only sees input given to the program's own window. ChooseInputCapture
 * falls back to it when DISPLAY is unset. Between Start and Stop, TakeWindowKey and
 * TakeWindowButton turn window events into registered hook messages for the recorder, and their
 * return value says whether the event was taken.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "HookRecorder.h"
#include "platform/hook/WindowCapture.h"

namespace warden::hook {
namespace {

using test::HookRecorder;

// Without an X server (or on Wayland) only the window's own input counts.
TEST(WindowCapture, ChosenWithoutDisplay) {
    // DISPLAY is saved and put back because unsetenv changes the whole test process and the X11
    // tests after this one need it.
    const char* saved = std::getenv("DISPLAY");
    const std::optional<std::string> display =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    unsetenv("DISPLAY");
    const auto capture = ChooseInputCapture(0x400001);
    if (display) setenv("DISPLAY", display->c_str(), 1);
    ASSERT_TRUE(capture);
    EXPECT_FALSE(capture->IsGlobal());
}

TEST(WindowCapture, WindowInputBecomesHookMessagesWhileStarted) {
    HookRecorder target;
    WindowCapture capture;
    // Before Start nothing is taken, so the window keeps the key.
    EXPECT_FALSE(capture.TakeWindowKey(kKeyDown, 0x1E, false));

    ASSERT_TRUE(capture.Start(target, HOOK_MODE_MACRO).Ok());
    // The third argument sets kRecordExtended, and the system key-down is passed on unchanged.
    EXPECT_TRUE(capture.TakeWindowKey(kSysKeyDown, 0x1D, true));
    // The last argument 2 becomes mouseData 2 << 16, as for the second X button.
    EXPECT_TRUE(capture.TakeWindowButton(kXDown, 10, 20, 2));
    capture.Stop();
    EXPECT_FALSE(capture.TakeWindowKey(kKeyUp, 0x1E, false));
    EXPECT_FALSE(capture.TakeWindowButton(kLeftDown, 1, 1, 0));

    const auto calls = target.Calls();
    // Only the two events taken while started reach the target; the calls before Start and after
    // Stop send nothing.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, RegisterWindowMessage(kKeyboardMacroMessage));
    EXPECT_EQ(calls[0].wParam, kSysKeyDown);
    EXPECT_EQ(calls[0].key.scanCode, 0x1Du);
    EXPECT_EQ(calls[0].key.flags, kRecordExtended);
    EXPECT_EQ(calls[1].message, RegisterWindowMessage(kMouseMacroMessage));
    EXPECT_EQ(calls[1].wParam, kXDown);
    EXPECT_EQ(calls[1].mouse.x, 10);
    EXPECT_EQ(calls[1].mouse.y, 20);
    EXPECT_EQ(calls[1].mouse.mouseData, 2u << 16);
}

TEST(WindowCapture, KeyCaptureLeavesClicksToTheWindow) {
    HookRecorder target;
    WindowCapture capture;
    ASSERT_TRUE(capture.Start(target, HOOK_MODE_SINGLEKEY).Ok());
    // Single-key mode returns false for clicks so the window handles them itself.
    EXPECT_FALSE(capture.TakeWindowButton(kLeftDown, 1, 1, 0));
    EXPECT_TRUE(capture.TakeWindowKey(kKeyDown, 0x1E, false));
    ASSERT_EQ(target.Calls().size(), 1u);
    EXPECT_EQ(target.Calls()[0].message, RegisterWindowMessage(kSingleKeyMessage));
}

}  // namespace
}  // namespace warden::hook
