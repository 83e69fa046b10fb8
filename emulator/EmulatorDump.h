#pragma once
// What the emulated devices hold, written as JSON for a reviewer to check
// from the command line (--emulator-dump FILE). The format is stable:
//
//   {
//     "format": 1,
//     "devices": [
//       {
//         "kind": "mouse",               mouse, keyboard, mousepad or headset
//         "configTransactions": 3,       completed BeginConfig/EndConfig pairs
//         "lightFramesInConfig": 0,      light frames received inside them
//         "memory": [0, 2, ...],         settings memory from address 0
//         "keyTable": [16, 1, 0, ...],   key assignments, 3 bytes a position
//         "factoryKeyTable": [...],      factory codes, 3 bytes a position
//         "macroMemory": [...],          the macro image as written
//         "shootMemory": [...],          the shooting-pattern image as written
//         "lightZones": [[...], [...]],  headset only: the 13 zones' red, green,
//                                        blue as the lighting reports left them,
//                                        target 0x22 first, then 0x44 (39 each)
//         "lightReports": 1200,          headset only: lighting reports taken
//         "audio": {"EQ_Slider1": 0, ...} the sound chip's properties (headset)
//       }
//     ]
//   }
//
// Every byte list but the light zones is cut after its last byte that is
// not 0 (so an index past the end reads as 0); the key tables hold key
// positions x 3 bytes.
// The file is replaced whole (atomically) each time.

#include <filesystem>
#include <string>
#include <vector>

#include "emulator/CEmulatedAudioChip.h"
#include "emulator/CEmulatedFirmware.h"
#include "emulator/EmulatedKinds.h"

namespace warden {

struct DumpedDevice {
    EmulatedKind kind;
    const CEmulatedFirmware* firmware;
    const CEmulatedAudioChip* audioChip = nullptr;  // the headset's; none for the others
};

// The JSON text of the devices, in the format above.
std::string EmulatorDumpText(const std::vector<DumpedDevice>& devices);

// Writes the text to `file`; false (traced) when it cannot be written.
bool WriteEmulatorDump(const std::filesystem::path& file, const std::vector<DumpedDevice>& devices);

}  // namespace warden
