#include "platform/hid/HidAbortEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/Trace.h"

namespace warden {

HidAbortEvent::HidAbortEvent() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (m_fd < 0) Trace("HID abort event could not be created (errno %d)\n", errno);
}

HidAbortEvent::~HidAbortEvent() {
    if (m_fd >= 0) close(m_fd);
}

void HidAbortEvent::Set() {
    // The flag before the wake-up: a poll that wakes always finds it.
    m_pending.store(true);
    if (m_fd < 0) return;
    const uint64_t one = 1;
    if (write(m_fd, &one, sizeof one) != sizeof one) {
        Trace("HID abort event could not be set (errno %d)\n", errno);
    }
}

bool HidAbortEvent::TryConsume() {
    // The common case, nothing pending, costs one load. A wake-up left in
    // the descriptor is cleared by the next poll that sees it.
    return m_pending.load() && m_pending.exchange(false);
}

bool HidAbortEvent::ConsumeWake() {
    uint64_t count = 0;
    if (m_fd >= 0 && read(m_fd, &count, sizeof count) < 0 && errno != EAGAIN) {
        Trace("HID abort event could not be cleared (errno %d)\n", errno);
    }
    return TryConsume();
}

}  // namespace warden
