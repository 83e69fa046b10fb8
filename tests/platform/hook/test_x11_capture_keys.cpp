// Every key of the macro key table over X, the lock keys while the keyboard
// is held, and a capturing program that dies without cleaning up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "X11CaptureFixture.h"
#include "macros/MacroKeyTable.h"
#include "platform/hook/ScanCodes.h"

// Xlib last (see X11CaptureFixture.h).
#include <X11/XKBlib.h>

namespace warden::hook {
namespace {

// The X key code that gives `row`'s scan code and flag, or 0.
unsigned XKeyCodeOf(const MacroKeyRow& row) {
    for (uint32_t code = kEvdevOffset; code < kEvdevOffset + kEvdevCodes; ++code) {
        const auto key = Set1KeyOfNativeCode(code);
        if (key && key->scanCode == row.scanCode && key->extended == row.extended) return code;
    }
    return 0;
}

TEST_F(X11CaptureTest, EveryKeyOfTheMacroTableArrivesWithItsScanCode) {
    HookRecorder& target = m_target;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_MACRO).Ok());
    for (const MacroKeyRow& row : MacroKeyTable) {
        const unsigned code = XKeyCodeOf(row);
        ASSERT_NE(code, 0u) << row.nameId << " has no key code";
        Key(code, true);
        Key(code, false);
    }
    const auto calls = target.WaitFor(2 * kMacroKeyCount);
    ASSERT_EQ(calls.size(), 2 * kMacroKeyCount);
    for (size_t i = 0; i < kMacroKeyCount; ++i) {
        const MacroKeyRow& row = MacroKeyTable[i];
        for (size_t j = 0; j < 2; ++j) {
            const HookCall& call = calls[2 * i + j];
            EXPECT_EQ(call.message, RegisterWindowMessage(kKeyboardMacroMessage));
            EXPECT_EQ(IsKeyPress(call.wParam), j == 0) << row.nameId;
            EXPECT_EQ(call.key.scanCode, row.scanCode) << row.nameId;
            EXPECT_EQ((call.key.flags & kRecordExtended) != 0, row.extended) << row.nameId;
        }
    }
}

TEST_F(X11CaptureTest, CapsLockTogglesWhileHeldAndIsReported) {
    const auto locked = [&] {
        XkbStateRec state{};
        XkbGetState(m_other, XkbUseCoreKbd, &state);
        return (state.locked_mods & LockMask) != 0;
    };
    const bool before = locked();
    HookRecorder& target = m_target;
    ASSERT_TRUE(m_capture->Start(target, HOOK_MODE_MACRO).Ok());
    constexpr unsigned kCapsLock = 58 + kEvdevOffset;
    Key(kCapsLock, true);
    Key(kCapsLock, false);
    const auto calls = target.WaitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].key.scanCode, 0x3Au);
    EXPECT_NE(locked(), before);
    EXPECT_FALSE(OtherGotKeyPress());
}

// A program killed mid-recording cannot release its grab itself: the X
// server must, when the connection closes, so the keyboard stays usable.
struct DeathCase {
    const char* name;
    bool abort;  // abort() in the child, else SIGKILL from the test
};

std::string NameOfDeath(const ::testing::TestParamInfo<DeathCase>& param) {
    return param.param.name;
}

class X11CaptureDeathTest : public X11CaptureTest,
                            public ::testing::WithParamInterface<DeathCase> {};

TEST_P(X11CaptureDeathTest, AKilledCapturingProgramLeavesNoGrab) {
    int ready[2];
    int go[2];  // the test has seen the grab: the child may die now
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: a program of its own with its own window and capture.
        Display* display = XOpenDisplay(m_server.Display().c_str());
        if (display == nullptr) _exit(3);
        const Window window = MapWindow(display);
        HookRecorder target;
        X11Capture capture(window, m_server.Display().c_str());
        const char started = capture.Start(target, HOOK_MODE_MACRO).Ok() ? 1 : 0;
        if (write(ready[1], &started, 1) != 1) _exit(4);
        char proceed = 0;
        if (read(go[0], &proceed, 1) != 1) _exit(5);
        if (GetParam().abort) std::abort();
        for (;;) pause();
    }
    close(ready[1]);
    close(go[0]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    ASSERT_EQ(started, 1);
    EXPECT_FALSE(OtherCanGrab()) << "the child holds the keyboard";
    const char proceed = 1;
    ASSERT_EQ(write(go[1], &proceed, 1), 1);
    close(go[1]);
    if (!GetParam().abort) kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The server notices the closed connection on its own time: a bounded
    // wait for that, no timing asserted.
    bool grabbed = false;
    for (int i = 0; i < 500 && !(grabbed = OtherCanGrab()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(grabbed);
    Key(58 + kEvdevOffset, true);  // and the other program gets keys again
    Key(58 + kEvdevOffset, false);
    EXPECT_TRUE(OtherGotKeyPress());
}

INSTANTIATE_TEST_SUITE_P(Deaths, X11CaptureDeathTest,
                         ::testing::Values(DeathCase{"Sigkill", false}, DeathCase{"Abort", true}),
                         NameOfDeath);

}  // namespace
}  // namespace warden::hook
