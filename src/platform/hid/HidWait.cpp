/*
 * Waits, under one deadline, for a device descriptor to become ready while also watching an abort
 * event, an optional cancel descriptor and, when the clock moves only when told, a wake-up raised
 * when that clock moves. The deadline lives in the object, so a caller that loops on Wait keeps
 * the time left rather than starting over.
 */
#include "platform/hid/HidWait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/Clock.h"

namespace warden {

// An eventfd that poll() sees readable once a manual clock moved.
class HidWait::ClockWake : public ClockWaiter {
public:
    void ClockMoved() override { m_moved.Set(); }
    int Fd() const { return m_moved.Fd(); }
    void Consume() { m_moved.ConsumeWake(); }

private:
    HidAbortEvent m_moved;
};

namespace {

// Zero and infinite waits have no deadline to recompute; only a finite, non-zero wait under such a
// clock gets a wake-up.
bool NeedsClockWake(uint32_t timeoutMs) {
    return timeoutMs != kInfinite && timeoutMs != 0 && CurrentClock().MovesOnlyWhenTold();
}

}  // namespace

HidWait::HidWait(uint32_t timeoutMs)
    : m_clockWake(NeedsClockWake(timeoutMs) ? std::make_unique<ClockWake>() : nullptr),
      m_deadline(timeoutMs, m_clockWake.get()) {}

HidWait::~HidWait() = default;

// Infinite becomes -1; a longer span, such as 3,000,000,000 ms, is clamped to INT_MAX.
int HidWait::PollTimeoutMs() const {
    const uint32_t blockMs = m_deadline.BlockMs();
    if (blockMs == kInfinite) return -1;
    return static_cast<int>(std::min<uint32_t>(blockMs, INT_MAX));
}

HidWaitResult HidWait::Wait(int fd, short events, HidAbortEvent& abort, int cancelFd) {
    const int wakeFd = m_clockWake ? m_clockWake->Fd() : -1;
    for (;;) {
        // poll ignores entries with a negative descriptor, so a -1 cancel or wake slot never
        // reports.
        pollfd fds[4] = {
            {abort.Fd(), POLLIN, 0}, {cancelFd, POLLIN, 0}, {fd, events, 0}, {wakeFd, POLLIN, 0}};
        const int timeout = PollTimeoutMs();
        const int n = poll(fds, 4, timeout);
        if (n < 0) {
            if (errno == EINTR) continue;
            return HidWaitResult::Failed;
        }
        // A moved clock only clears its wake-up; the next pass recomputes the time left from that
        // clock.
        if ((fds[3].revents & POLLIN) != 0) m_clockWake->Consume();
        // Another transfer may have consumed the abort first: keep waiting.
        if ((fds[0].revents & POLLIN) != 0 && abort.ConsumeWake()) return HidWaitResult::Aborted;
        if (fds[1].revents != 0) return HidWaitResult::Cancelled;
        if ((fds[2].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return HidWaitResult::Failed;
        if ((fds[2].revents & events) != 0) return HidWaitResult::Ready;
        // Only after a poll that no longer waited: what was ready by the
        // deadline still counts.
        if (timeout == 0) return HidWaitResult::TimedOut;
    }
}

// Every other result, Ready and Cancelled included, maps to Failed.
HidTransferResult TransferResultOf(HidWaitResult wait) {
    switch (wait) {
        case HidWaitResult::Aborted:
            return HidTransferResult::Aborted;
        case HidWaitResult::TimedOut:
            return HidTransferResult::TimedOut;
        default:
            return HidTransferResult::Failed;
    }
}

}  // namespace warden
