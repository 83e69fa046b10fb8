#include "devices/PadSettingsBlock.h"

#include <algorithm>

namespace warden::padblock {

namespace {

constexpr size_t kEffectByte = 1;
constexpr size_t kBrightnessByte = 2;
constexpr size_t kSpeedByte = 3;
constexpr size_t kMultiColorByte = 5;
constexpr size_t kRedByte = 6;

uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, kMaxLevel));
}

}  // namespace

Block WithLight(const Block& block, const LightInfoRecord& light) {
    Block out = block;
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
    out[kSpeedByte] = static_cast<uint8_t>(kMaxLevel - Level(block[kSpeedByte]));
    return out;
}

std::optional<Block> Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < kBlockSize) return std::nullopt;
    if (bytes[kEffectByte] >= kBuiltInEffects || bytes[kBrightnessByte] > kMaxLevel ||
        bytes[kSpeedByte] > kMaxLevel) {
        return std::nullopt;
    }
    Block block{};
    std::copy_n(bytes.begin(), kBlockSize, block.begin());
    block[kSpeedByte] = static_cast<uint8_t>(kMaxLevel - bytes[kSpeedByte]);
    return block;
}

}  // namespace warden::padblock
