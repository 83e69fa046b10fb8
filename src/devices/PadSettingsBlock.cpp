/*
 * Converts the mousepad's settings block between the page's form and the form stored on the pad,
 * and locates it in the pad's memory. WithLight copies a light record into the light bytes, Encode
 * turns the speed into its stored form, and Decode checks a read and turns it back. ReadActive
 * reads the active slot byte, then that slot's bytes, and returns them decoded. WriteAddress gives
 * the write address for a profile number.
 */
#include "devices/PadSettingsBlock.h"

#include <algorithm>

#include "platform/Trace.h"

namespace warden::padblock {

namespace {

constexpr size_t kEffectByte = 1;
constexpr size_t kBrightnessByte = 2;
constexpr size_t kSpeedByte = 3;
constexpr size_t kMultiColorByte = 5;
constexpr size_t kRedByte = 6;
constexpr uint8_t kNoSlot = 0xFF;

// Clamps to 0..4. For example, 7 gives 4 and -1 gives 0.
uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, kMaxLevel));
}

}  // namespace

Block WithLight(const Block& block, const LightInfoRecord& light) {
    Block out = block;
    // Effects 0..8 are kept. Anything 9 and above is written as effect 0.
    out[kEffectByte] = light.selectItem < kBuiltInEffects ? light.selectItem : 0;
    out[kBrightnessByte] = Level(light.light);
    out[kSpeedByte] = Level(light.speed);
    out[kMultiColorByte] = light.multiColor;
    out[kRedByte] = light.red;
    out[kRedByte + 1] = light.green;
    out[kRedByte + 2] = light.blue;
    return out;
}

Block Encode(const Block& block) {
    Block out = block;
    // The speed is clamped, then stored inverted. For example, speed 1 is stored as 3.
    out[kSpeedByte] = static_cast<uint8_t>(kMaxLevel - Level(block[kSpeedByte]));
    return out;
}

std::optional<Block> Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < kBlockSize) return std::nullopt;
    // The range checks apply to the stored bytes, before the speed is turned back.
    if (bytes[kEffectByte] >= kBuiltInEffects || bytes[kBrightnessByte] > kMaxLevel ||
        bytes[kSpeedByte] > kMaxLevel) {
        return std::nullopt;
    }
    Block block{};
    // Only the first 21 of the 25 bytes read are kept.
    std::copy_n(bytes.begin(), kBlockSize, block.begin());
    block[kSpeedByte] = static_cast<uint8_t>(kMaxLevel - bytes[kSpeedByte]);
    return block;
}

ReadBack ReadActive(CCommandChannel& channel, const char* who) {
    ReadBack read;
    if (!channel.IsOpen()) return read;
    std::array<uint8_t, 1> slot{};
    read.result = channel.ReadMemory(slot, 0);
    if (read.result != kResultOk) {
        Trace("%s: active slot not read (%d)\n", who, read.result);
        return read;
    }
    if (slot[0] == kNoSlot) {
        Trace("%s: no active slot\n", who);
        read.result = kResultNoReply;
        return read;
    }
    std::array<uint8_t, kReadSize> bytes{};
    // The read stride (25) differs from the write stride (64). For example, slot 2 is read at 50.
    read.result = channel.ReadMemory(bytes, static_cast<uint16_t>(slot[0] * kReadStride));
    if (read.result != kResultOk) {
        Trace("%s: settings block not read (%d)\n", who, read.result);
        return read;
    }
    const auto block = Decode(bytes);
    if (!block) {
        Trace("%s: settings block out of range, ignored\n", who);
        read.result = kResultNoReply;
        return read;
    }
    read.block = *block;
    read.slot = slot[0];
    return read;
}

std::optional<uint16_t> WriteAddress(int profileNumber, const char* who) {
    const long address = long{profileNumber} * kWriteStride;
    // For example, profile 1024 gives 65536, which does not fit and is refused, while 1023 gives
    // 65472, which fits.
    if (address < 0 || address + static_cast<long>(kBlockSize) > 0x10000) {
        Trace("%s: profile number %d refused\n", who, profileNumber);
        return std::nullopt;
    }
    return static_cast<uint16_t>(address);
}

}  // namespace warden::padblock
