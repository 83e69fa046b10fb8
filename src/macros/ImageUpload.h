#pragma once
// Sending the macro image and the shoot image to a keyboard or mouse over its
// command channel: refresh the information block, pack the folder's files,
// then BeginConfig, the image command and EndConfig. In wireless mode each
// step waits for IsLinkUp first.

#include <filesystem>
#include <vector>

#include "macros/MacroEvent.h"
#include "transport/CCommandChannel.h"
#include "transport/DeviceInfoBlock.h"

namespace warden {

inline constexpr int kUploadDone = 0;
inline constexpr int kUploadFailed = -1;

// True when a frame can reach the device: always over a cable; in wireless
// mode only while the receiver reports the link up (IsLinkUp asks it). The
// one link check of every write and read sequence.
bool CanReach(CCommandChannel& channel);

// The records of the folder's macros in list order; a macro whose file is
// missing, corrupt or not nameable is an empty record. Empty when the list
// is missing, corrupt or empty.
std::vector<MacroRecord> LoadMacroRecords(const std::filesystem::path& folder);
// The four guns' records, each cut to its 180 events (the cut is traced).
std::vector<MacroRecord> LoadGunRecords(const std::filesystem::path& folder);

// Packs and sends the folder's macros. `info` is refreshed from the device.
// Returns 0 when stored, or when there is nothing to do (channel closed, a
// wireless link down at the start, no macros); n > 0 when the image exceeds
// the device's memory (info byte 6 x 128 bytes) and at least n events must go
// (nothing sent); -1 when the device did not take it (information block not
// read, or BeginConfig, the image or EndConfig not answered with success;
// EndConfig is still sent after a failure while the device can be reached).
int WriteMacros(CCommandChannel& channel, DeviceInfoBlock& info,
                const std::filesystem::path& folder);

// Packs and sends the four guns (at most 180 events each). Results as
// WriteMacros, without the capacity rule.
int WriteShootPatterns(CCommandChannel& channel, DeviceInfoBlock& info,
                       const std::filesystem::path& folder);

}  // namespace warden
