#pragma once
// Window message numbers, timer ids and registered message names of the main
// window, shared by everything that talks to it.

#include <array>
#include <cstdint>
#include <string_view>

#include "panels/IRoutedPanel.h"
#include "platform/hook/HookMessages.h"

namespace warden::mainwnd {

// Window messages with fixed numbers. Those another layer sends are defined
// there only: WM_MENUCLICK (1145), kMsgLanguageChanged (3089),
// kMsgOpenSettings and kMsgClearUpdateMark (3093, 3094) and the settings
// relay in ui/Messages.h, UWM_DEVICE_ARRIVED and
// UWM_DEVICE_REMOVED (3090, 3091) in transport/CDeviceDiscovery.h,
// device::kMsgPowerStatus (3329) in devices/DeviceEvents.h.
inline constexpr uint32_t kMsgTray = 1025;  // lParam = mouse message
inline constexpr uint32_t kMsgKeyCaptureHook = 1054;
inline constexpr uint32_t kMsgDpiTrace = 1224;
inline constexpr uint32_t kMsgShowProgress = 3072;
// A queued write of a user file failed (posted by the file writer's thread).
inline constexpr uint32_t kMsgFileWriteFailed = 3342;
// The user's session was locked (logind): nothing may stay captured.
inline constexpr uint32_t kMsgSessionLocked = 3343;
// How long an unplug or the exit waits for queued file writes.
inline constexpr uint32_t kFileFlushBoundMs = 1000;

// WM_POWERBROADCAST events (wParam).
inline constexpr uintptr_t kPowerSuspend = 4;
inline constexpr uintptr_t kPowerResumeAutomatic = 18;

// Mouse messages carried in lParam of kMsgTray.
inline constexpr intptr_t kTrayLeftButtonUp = 0x202;
inline constexpr intptr_t kTrayRightButtonUp = 0x205;

// Timers of the main window.
inline constexpr uint32_t kTimerScaling = 1011;
inline constexpr uint32_t kTimerScalingMs = 100;
inline constexpr uint32_t kTimerTrayMenu = 1032;
inline constexpr uint32_t kTimerTrayMenuMs = 10;
// Ends the moment on top that brings the window in front of the others (long
// enough for the window manager to see it).
inline constexpr uint32_t kTimerTopmostPulse = 1034;
inline constexpr uint32_t kTimerTopmostPulseMs = 10;
inline constexpr uint32_t kTimerProfileSwitch = 1055;
inline constexpr uint32_t kTimerProfileSwitchMs = 400;
// While a macro records: a capture that ended by itself (X server gone, the
// window did not answer in time) ends the recording too.
inline constexpr uint32_t kTimerCaptureWatch = 1056;
inline constexpr uint32_t kTimerCaptureWatchMs = 250;

// Registered messages, by name.
inline constexpr const char* kProductMessage = "VDL-K42 WARDEN";
inline constexpr const char* kLightingBroadcastMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
inline constexpr const char* kLightingRequestMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";

// The input hook's registered messages that the window routes, and the one
// it compares and drops.
struct HookMessageRow {
    std::string_view name;
    HookMessage message;
};
inline constexpr std::array<HookMessageRow, 9> kHookMessages{{
    {hook::kSingleKeyMessage, HookMessage::SingleKey},
    {hook::kKeyboardMacroMessage, HookMessage::KeyboardMacro},
    {hook::kKeyboardMacroPreviousMessage, HookMessage::KeyboardMacroPrevious},
    {hook::kKeyboardMacroLaterMessage, HookMessage::KeyboardMacroLater},
    {hook::kKeyboardMacroSingleMessage, HookMessage::KeyboardMacroSingle},
    {hook::kMouseMacroMessage, HookMessage::MouseMacro},
    {hook::kMouseMacroPreviousMessage, HookMessage::MouseMacroPrevious},
    {hook::kMouseMacroLaterMessage, HookMessage::MouseMacroLater},
    {hook::kMouseMacroSingleMessage, HookMessage::MouseMacroSingle},
}};
inline constexpr std::string_view kHookHitKeyMessage = hook::kHitKeyMessage;

}  // namespace warden::mainwnd
