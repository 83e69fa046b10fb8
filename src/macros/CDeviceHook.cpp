/*
 * Owns one input capture that sends its messages to the window. Install always stops the current
 * capture before starting a new one. m_mode is recorded only after a successful start. Mode
 * reports 0 once the capture has stopped, including a capture that stopped by itself.
 */
#include "macros/CDeviceHook.h"

#include "platform/Trace.h"

namespace warden {

CDeviceHook::CDeviceHook(MessageTarget& window, std::unique_ptr<hook::IInputCapture> capture)
    : m_window(window), m_capture(std::move(capture)) {}

CDeviceHook::~CDeviceHook() {
    Uninstall();
}

hook::StartResult CDeviceHook::Install(uint32_t mode) {
    Uninstall();
    hook::StartResult result = m_capture->Start(m_window, mode);
    if (!result.Ok()) {
        Trace("capture not started: %s\n", result.reason.c_str());
        return result;
    }
    // The mode is set only on success. After a failed start, Uninstall has already left it at 0.
    m_mode = mode;
    return result;
}

bool CDeviceHook::Uninstall() {
    // Stop is called even when nothing runs. The return value reports only whether a capture was
    // running beforehand.
    const bool running = m_capture->IsRunning();
    m_capture->Stop();
    m_mode = 0;
    return running;
}

uint32_t CDeviceHook::Mode() const {
    return m_capture->IsRunning() ? m_mode : 0;
}

}  // namespace warden
