#pragma once
// The capture of the user's keys and buttons for the main window: key
// capture of the key panel (mode 1) and macro recording (modes 4 to 32).
// One capture at a time; it sends its hook messages to the window.

#include <cstdint>
#include <memory>

#include "platform/MessageTarget.h"
#include "platform/hook/InputCapture.h"

namespace warden {

class CDeviceHook {
public:
    CDeviceHook(MessageTarget& window, std::unique_ptr<hook::IInputCapture> capture);
    // Nothing stays captured.
    ~CDeviceHook();
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // Ends a running capture, then captures in `mode`. A failure (with its
    // reason) leaves nothing captured.
    hook::StartResult Install(uint32_t mode);
    // Ends the capture; false when none was running.
    bool Uninstall();
    // The running capture's mode, 0 when none runs (a capture that ended by
    // itself — lost X server, unanswered send — no longer runs).
    uint32_t Mode() const;
    bool IsGlobal() const { return m_capture->IsGlobal(); }

    // The window's own input, see IInputCapture.
    bool TakeWindowKey(uintptr_t message, uint32_t scanCode, bool extended) {
        return m_capture->TakeWindowKey(message, scanCode, extended);
    }
    bool TakeWindowButton(uintptr_t message, int32_t x, int32_t y, uint32_t xButton) {
        return m_capture->TakeWindowButton(message, x, y, xButton);
    }

private:
    MessageTarget& m_window;
    std::unique_ptr<hook::IInputCapture> m_capture;
    uint32_t m_mode = 0;
};

}  // namespace warden
