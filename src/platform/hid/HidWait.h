#pragma once
// The wait under every HID transfer: a descriptor becoming ready, the
// connection's abort event, a cancel descriptor, or the time-out.

#include <cstdint>
#include <memory>

#include "platform/Deadline.h"
#include "platform/hid/HidAbortEvent.h"
#include "platform/hid/HidBackend.h"

namespace warden {

enum class HidWaitResult { Ready, Aborted, Cancelled, TimedOut, Failed };

// A wait that did not end Ready as the transfer's result: Aborted and
// TimedOut as such, everything else (cancelled, failed) Failed.
HidTransferResult TransferResultOf(HidWaitResult wait);

class HidWait {
public:
    // Starts the time-out now on the process clock; kInfinite (0xFFFFFFFF)
    // never times out.
    explicit HidWait(uint32_t timeoutMs);
    ~HidWait();
    HidWait(const HidWait&) = delete;
    HidWait& operator=(const HidWait&) = delete;

    // Waits until `fd` reports `events` (Ready; hang-up or error give
    // Failed), the abort event fires (consumed; it wins over a ready `fd`),
    // `cancelFd` is readable (Cancelled; -1 for none) or the time-out passed.
    // May be called again after Ready with the time that is left.
    HidWaitResult Wait(int fd, short events, HidAbortEvent& abort, int cancelFd);

private:
    class ClockWake;
    // The poll() time-out: what is left, 0 once passed, -1 to wait until
    // something (a manual clock's move among them) wakes the poll.
    int PollTimeoutMs() const;

    // Only for a clock that moves when told: readable when it moved.
    std::unique_ptr<ClockWake> m_clockWake;
    Deadline m_deadline;
};

}  // namespace warden
