#include <gtest/gtest.h>

#include "macros/CDeviceHook.h"
#include "platform/hook/HookMessages.h"
#include "platform/hook/WindowCapture.h"
#include "platform/hook/X11Capture.h"
#include "tests/platform/hook/HookRecorder.h"

namespace warden {
namespace {

using test::HookRecorder;

TEST(DeviceHook, InstallAndUninstallFollowTheCapture) {
    HookRecorder window;
    CDeviceHook hook(window, std::make_unique<hook::WindowCapture>());
    EXPECT_FALSE(hook.Uninstall());
    ASSERT_TRUE(hook.Install(hook::HOOK_MODE_SINGLEKEY).Ok());
    EXPECT_EQ(hook.Mode(), hook::HOOK_MODE_SINGLEKEY);
    // A recording replaces the key capture.
    ASSERT_TRUE(hook.Install(hook::HOOK_MODE_MACRO_SINGLE).Ok());
    EXPECT_EQ(hook.Mode(), hook::HOOK_MODE_MACRO_SINGLE);
    EXPECT_TRUE(hook.TakeWindowKey(hook::kKeyDown, 0x1E, false));
    ASSERT_EQ(window.Calls().size(), 1u);
    EXPECT_EQ(window.Calls()[0].message, RegisterWindowMessage(hook::kKeyboardMacroSingleMessage));

    EXPECT_TRUE(hook.Uninstall());
    EXPECT_EQ(hook.Mode(), 0u);
    EXPECT_FALSE(hook.TakeWindowKey(hook::kKeyDown, 0x1E, false));
}

// A capture that cannot start says why and leaves the hook idle, so that a
// recording never "runs" without keys.
TEST(DeviceHook, FailedStartLeavesNothingInstalled) {
    HookRecorder window;
    CDeviceHook hook(window, std::make_unique<hook::X11Capture>(1, ":65000"));
    const hook::StartResult result = hook.Install(hook::HOOK_MODE_MACRO);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(hook.Mode(), 0u);
    EXPECT_TRUE(hook.IsGlobal());
}

}  // namespace
}  // namespace warden
