#pragma once
// One write transaction of a device: BeginConfig, the writes, EndConfig.
// A transaction that was opened is always closed unless the device left
// the bus or stopped answering (the channel then holds light frames back
// until a later transaction has closed it), so a failed write never leaves
// the device in configuration mode; in wireless mode every step first
// checks that the link is up.

#include <functional>

#include "transport/CCommandChannel.h"

namespace warden {

// Runs `body` (returning a result code) inside BeginConfig / EndConfig.
// Returns 1 when every step succeeded, otherwise the first failing result:
// 0 when the channel is closed, no reply came or (wireless) the link is
// down, -1 when a frame could not be written (the device left: nothing
// more is sent), -102 / -103 for a refusing status. Failures are traced.
int RunConfigTransaction(CCommandChannel& channel, const std::function<int()>& body);

// The parts of one profile write; an empty part is not written.
struct ProfileParts {
    std::function<bool()> settings;  // true when the settings block was written
    std::function<int()> macros;     // the macro image upload's result (kUpload*, or n > 0)
    std::function<bool()> keys;      // true when the key table was written
};

// Writes the settings block, the macro image, then the key table. The key
// table waits for the image: when the image was not stored (failed, or n >
// 0: too big, nothing sent) the key table is not written, as its keys would
// name macros the device does not hold, and the device keeps its earlier
// consistent pair. Returns the outcome as ProfileWriteResult gives it: -1
// when a part failed, the key table was held back by a failed image or the
// channel closed on the way; n > 0 when the image did not fit; else 0.
int WriteProfileParts(const ProfileParts& parts, const CCommandChannel& channel);

}  // namespace warden
