#pragma once
// A window of the process message queue as a message target.

#include "platform/MessageTarget.h"

namespace warden {

class WindowMessageTarget : public MessageTarget {
public:
    explicit WindowMessageTarget(WindowHandle window) : m_window(window) {}
    // 0 when the window is gone, or `abort` fired or `boundMs` passed first.
    LResult Send(uint32_t message, WParam wParam, LParam lParam, Event* abort = nullptr,
                 uint32_t boundMs = kInfinite) override;
    // False when the window is gone.
    bool Post(uint32_t message, WParam wParam, LParam lParam) override;
    WindowHandle Window() const { return m_window; }

private:
    WindowHandle m_window;
};

}  // namespace warden
