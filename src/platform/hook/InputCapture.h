#pragma once
// Capture of the user's keys and buttons for key assignment and macro
// recording: while started, each event reaches the target as the hook
// message of the mode (HookMessages.h). A global backend sees the whole
// desktop and holds the keys back from other programs; the window backend
// sees only the program's own window.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/MessageTarget.h"

namespace warden::hook {

struct StartResult {
    std::string reason;  // why nothing is captured; empty when started
    bool Ok() const { return reason.empty(); }
};

class IInputCapture {
public:
    virtual ~IInputCapture() = default;
    // Stops a running capture, then starts sending to `target` (which must
    // outlive the capture) in `mode`.
    virtual StartResult Start(MessageTarget& target, uint32_t mode) = 0;
    // Nothing is captured or held back once this returns.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // True when events of other programs' windows are captured.
    virtual bool IsGlobal() const = 0;

    // The window's own key (WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP with its set-1
    // scan code) and button (513 to 524, screen point, X button number)
    // events: true when they became a hook message and the window must not
    // dispatch them. A global backend sees them by itself and takes none.
    virtual bool TakeWindowKey(uintptr_t /*message*/, uint32_t /*scanCode*/, bool /*extended*/) {
        return false;
    }
    virtual bool TakeWindowButton(uintptr_t /*message*/, int32_t /*x*/, int32_t /*y*/,
                                  uint32_t /*xButton*/) {
        return false;
    }
};

// The global backend on X11 when $DISPLAY names a server outside a Wayland
// session (there XWayland feeds only a focused X11 window), grabbing on
// `grabWindow` (the top-level's X id); else the window backend.
std::unique_ptr<IInputCapture> ChooseInputCapture(unsigned long grabWindow);

// The time the capture waits for the window to handle one event; a window
// that does not answer in time ends the capture, so it never keeps the
// keyboard.
inline constexpr uint32_t kCaptureSendBoundMs = 2000;

}  // namespace warden::hook
