#pragma once
// One write transaction of a device: BeginConfig, the writes, EndConfig.
// A transaction that was opened is always closed unless the device left
// the bus, so a failed write never leaves the device in configuration
// mode; in wireless mode every step first checks that the link is up.

#include <functional>

#include "transport/CCommandChannel.h"

namespace warden {

// Runs `body` (returning a result code) inside BeginConfig / EndConfig.
// Returns 1 when every step succeeded, otherwise the first failing result:
// 0 when the channel is closed, no reply came or (wireless) the link is
// down, -1 when a frame could not be written (the device left: nothing
// more is sent), -102 / -103 for a refusing status. Failures are traced.
int RunConfigTransaction(CCommandChannel& channel, const std::function<int()>& body);

}  // namespace warden
