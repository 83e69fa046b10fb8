/*
 * Forwards Send and Post for one window handle to the process-wide MessageQueue, passing the abort
 * event and time bound through unchanged.
 */
#include "ui/WindowMessageTarget.h"

#include "ui/MessageQueue.h"

namespace warden {

LResult WindowMessageTarget::Send(uint32_t message, WParam wParam, LParam lParam, Event* abort,
                                  uint32_t boundMs) {
    return MessageQueue::Instance().Send(m_window, message, wParam, lParam, abort, boundMs);
}

bool WindowMessageTarget::Post(uint32_t message, WParam wParam, LParam lParam) {
    return MessageQueue::Instance().Post(m_window, message, wParam, lParam);
}

}  // namespace warden
