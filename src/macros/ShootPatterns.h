#pragma once
// The mouse's four recoil patterns ("guns"), one file "ShootData_<n>.Shoot"
// each in the user folder, with defaults of the same names in the program's
// DefaultData folder. A gun holds 30 bullets of six events:
//   6b   left button down, 10 ms      6b+3 y move, then the bullet delay
//   6b+1 left button up               6b+4 x move of 0
//   6b+2 x move, 5 ms                 6b+5 y move of 0

#include <cstdint>
#include <filesystem>
#include <string>

#include "macros/MacroEvent.h"

namespace warden {

inline constexpr int kGunCount = 4;
inline constexpr int kBulletCount = 30;
inline constexpr int kEventsPerBullet = 6;
inline constexpr size_t kGunEvents = kBulletCount * kEventsPerBullet;  // 180

// What the bullet editor shows and saves.
struct BulletSettings {
    bool left = false;   // x move to the left ("down")
    uint8_t x = 0;       // x distance
    bool up = false;     // y move upwards ("down")
    uint8_t y = 0;       // y distance
    uint16_t delay = 0;  // ms after the bullet
    bool operator==(const BulletSettings&) const = default;
};

// "ShootData_<gun>.Shoot".
std::string GunFileName(int gun);
// folder/GunFileName(gun); empty for an empty folder. Every operation below
// fails, touching nothing, without a folder.
std::filesystem::path GunFilePath(const std::filesystem::path& folder, int gun);

// Every event of the gun's file; empty when it is missing or corrupt.
MacroRecord LoadGunEvents(const std::filesystem::path& folder, int gun);
// True when the gun's file parses and holds an "Events" array.
bool IsGunFileUsable(const std::filesystem::path& folder, int gun);

// The bullet as stored; missing elements read as 0 and a release, values as
// the device keeps them (low 8 bits of a distance, low 16 of a delay).
BulletSettings LoadBullet(const std::filesystem::path& folder, int gun, int bullet);
// Replaces the six events of the bullet, leaving the others as they are
// (a short array grows, with nulls before the bullet). A corrupt file is
// kept aside first. False when gun or bullet is out of range or the write
// failed.
bool SaveBullet(const std::filesystem::path& folder, int gun, int bullet,
                const BulletSettings& settings);
// The six events of a bullet.
MacroRecord BulletEvents(const BulletSettings& settings);

// Copies the default file of the gun over the user's one. False, with the
// user's file unchanged, when the default cannot be read or written.
bool ResetGun(const std::filesystem::path& userFolder, const std::filesystem::path& defaultFolder,
              int gun);
// Copies `source` over the gun's file when it is a gun file (parses, holds
// an "Events" array); false, nothing changed, otherwise.
bool ImportGun(const std::filesystem::path& folder, int gun, const std::filesystem::path& source);
// Copies the gun's file to `target`; false when it cannot be read or written.
bool ExportGun(const std::filesystem::path& folder, int gun, const std::filesystem::path& target);

}  // namespace warden
