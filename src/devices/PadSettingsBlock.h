#pragma once
// The mousepad's 21-byte settings block: the light state in bytes 1-8 and
// bytes the pad defines, kept as read. In the pad's memory byte 3 holds
// 4 - speed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "profiles/ProfileRecords.h"
#include "transport/CCommandChannel.h"

namespace warden::padblock {

inline constexpr size_t kBlockSize = 21;
inline constexpr size_t kReadSize = 25;
inline constexpr uint16_t kWriteStride = 64;  // written at profile number x 64
inline constexpr uint16_t kReadStride = 25;   // read at active slot x 25
inline constexpr int kBuiltInEffects = 9;
inline constexpr int kMaxLevel = 4;
// To the main window after a read-back: wParam the active slot.
inline constexpr uint32_t kMsgSettingsRead = 3328;

using Block = std::array<uint8_t, kBlockSize>;

// `block` with the light state of `light` in bytes 1, 2, 3, 5, 6, 7, 8, as
// the page shows it: effect 9 and above as 0, brightness and speed within
// 0..4.
Block WithLight(const Block& block, const LightInfoRecord& light);
// The bytes to write: byte 3 as 4 - speed.
Block Encode(const Block& block);
// The block of the first 21 bytes read (byte 3 back to the speed).
// Nullopt for a short read or a value the pad cannot hold (effect above 8,
// brightness or speed code above 4).
std::optional<Block> Decode(std::span<const uint8_t> bytes);

// The active slot and its block as read by ReadActive.
struct ReadBack {
    int result = kResultNoReply;  // 1 when `block` and `slot` were taken
    int slot = 0;
    Block block{};
};
// Reads the active slot (1 byte at 0) and its block (25 bytes at slot x
// 25) on `channel`. The result is 1, the failing read's, or 0 for a closed
// channel, slot 0xFF or a block out of range; failures are traced as
// `who`'s.
ReadBack ReadActive(CCommandChannel& channel, const char* who);

// The address of profile number `profileNumber`'s block (profile number x
// 64); none (traced as `who`'s) when the block would not fit the address
// space.
std::optional<uint16_t> WriteAddress(int profileNumber, const char* who);

}  // namespace warden::padblock
