#pragma once
// The "--emulate KINDS" demo mode: the emulated HID backend with virtual
// devices of the chosen kinds replaces the real one for the whole run.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace warden {

class CEmulatedAudioChip;

// Parses `kinds` (see ParseEmulatedKinds), gives the kinds without USB ids
// distinct ids of their own (in memory, through DeviceIdOverrides), plugs
// one virtual device of each kind into a new emulated backend and installs
// it process-wide. Returns false with a message in `error` for an unknown
// kind or a device that could not be plugged; the current backend is then
// left as it was.
bool StartEmulation(std::string_view kinds, std::string* error);

// Writes the emulator dump (EmulatorDump.h) of the running emulation to
// `file` now and again after each completed EndConfig of any device and
// each write to the headset's sound chip.
// Returns false when no emulation runs or the first write fails.
bool StartEmulatorDump(const std::filesystem::path& file);

// Unplugs the virtual devices, forgets the USB id overrides and restores the
// real backend. Safe to call when no emulation runs.
void StopEmulation();

bool IsEmulating();

// The sound chip of the emulated headset (its audio configuration library),
// plugged and unplugged with it; null when no headset is emulated.
std::shared_ptr<CEmulatedAudioChip> EmulatedAudioChip();

// Hot plug in the running emulation, by kind name ("mouse", "keyboard",
// "mousepad", "headset"): plugging a kind that is plugged changes nothing,
// one that was unplugged comes back with its firmware (memory kept), one
// never plugged gets factory firmware. False (with a message in `error`)
// when no emulation runs, the name is unknown or the backend refuses.
bool EmulationPlug(std::string_view kind, std::string* error);
bool EmulationUnplug(std::string_view kind, std::string* error);

}  // namespace warden
