#pragma once
// Time-outs that pass at once: the code under test runs on a thread of its
// own while the test moves a ManualClock to the deadline of every wait that
// code blocks in.

#include <chrono>
#include <future>

#include "platform/Clock.h"

namespace warden::test {

// Runs `work` and returns its result. Meant for code whose peers answer on
// the caller's own thread (as the emulator does): a wait with a time-out is
// then only ever ended by time, which moves as soon as the wait begins.
template <typename Work>
auto RunPastTimeouts(ManualClock& clock, Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        clock.AdvanceToNextDeadline();
    }
    return result.get();
}

}  // namespace warden::test
