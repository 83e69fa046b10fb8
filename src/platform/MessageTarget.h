#pragma once
// Where a worker thread sends its window messages. The discovery thread and
// other workers take this interface so that tests can give them a recorder
// instead of a window; the UI library gives the window behind it.

#include <cstdint>

#include "platform/Event.h"
#include "platform/MessageParams.h"

namespace warden {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // Blocks until handled; 0 when the target is gone, or `abort` fired or
    // `boundMs` passed on the process clock first.
    virtual LResult Send(uint32_t message, WParam wParam, LParam lParam, Event* abort = nullptr,
                         uint32_t boundMs = kInfinite) = 0;
    // False when the target is gone.
    virtual bool Post(uint32_t message, WParam wParam, LParam lParam) = 0;
};

}  // namespace warden
