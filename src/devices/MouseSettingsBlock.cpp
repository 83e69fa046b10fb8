/*
 * Turns the mouse page's settings into the 85-byte block sent to the mouse, checks a block read
 * back, and converts between slider positions and DPI. BuildBlock clamps or replaces each value
 * before writing it, so the block only holds what the page can show. DecodeReadBack rejects a
 * block whose effect, brightness, speed, colourful flag or active stage is out of range. The speed
 * is reversed for wired mice on both the way out and the way back, so a speed written and read
 * back comes out unchanged.
 */
#include "devices/MouseSettingsBlock.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace warden::mouseblock {

namespace {

uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, kMaxLevel));
}

}  // namespace

// Position 49 gives 49 × 200 - 4600 = 5200, and 73 gives 10000. At or below 48, a step of 100
// gives 48 × 100 + 200 = 5000, and a step of 0 or less falls back to kUnreadStep.
int DpiOfPosition(int position, int step) {
    const int p = std::clamp(position, 0, kMaxPosition);
    if (p > kSplitPosition) return p * 200 - 4600;
    return p * (step > 0 ? step : kUnreadStep) + kLowestDpi;
}

// Division rounds down, so 5150 gives 48 and 250 gives 0. The two branches meet at 5000, which is
// position 48.
int PositionOfDpi(int dpi) {
    const int r = std::clamp(dpi, kLowestDpi, kHighestDpi);
    if (r <= kSplitDpi) return (r - kLowestDpi) / 100;
    return (r - kSplitDpi) / 200 + kSplitPosition;
}

// For example, "  1200 " gives 1200; "12a" or a lone "-" reads as 0 and is then raised to lowest;
// a long run of digits stops at 10001 before the final cap to 10000.
int ParseDpiText(std::string_view text, int lowest) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    bool digits = !text.empty();
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            digits = false;
            break;
        }
        // Anything past the highest resolution is the highest resolution.
        value = std::min<int64_t>(value * 10 + (c - '0'), kHighestDpi + 1);
    }
    if (!digits) value = 0;
    if (negative) value = -value;
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(value, lowest), kHighestDpi));
}

int PollingOption(int index) {
    return index >= 0 && index < kPollingOptions ? index : 0;
}

std::array<uint8_t, kBlockSize> BuildBlock(const BlockInput& input) {
    std::array<uint8_t, kBlockSize> block{};
    const LightInfoRecord& light = input.light;
    block[kValueByte] = static_cast<uint8_t>(input.value);
    block[kEffectByte] = light.selectItem < kBuiltInEffects ? light.selectItem : 0;
    block[kBrightnessByte] = Level(light.light);
    const uint8_t speed = Level(light.speed);
    // Wired mice hold the speed reversed, so speed 1 is written as 4 - 1 = 3.
    block[kSpeedByte] = input.wireless ? speed : static_cast<uint8_t>(kMaxLevel - speed);
    block[kDirectionByte] = light.fx;
    block[kMultiColorByte] = block[kEffectByte] == kChaseEffect ? 0 : light.multiColor;
    block[kRedByte] = light.red;
    block[kRedByte + 1] = light.green;
    block[kRedByte + 2] = light.blue;
    // The logo choice goes to both byte 9 and byte 46, and DecodeReadBack takes it from byte 46.
    block[kLogoByte] = light.logoSelectItem;
    block[kLogoAgainByte] = light.logoSelectItem;
    block[kPollingByte] = static_cast<uint8_t>(PollingOption(input.pollingIndex));
    const size_t stages = std::min(input.stages.size(), kStageCount);
    for (size_t i = 0; i < stages; ++i) {
        block[kStageXBytes[i]] =
            static_cast<uint8_t>(std::clamp<int>(input.stages[i].dpiX, 0, kMaxPosition));
    }
    // An active stage that is negative or past the written stages is sent as stage 0.
    const bool activeExists =
        input.activeStage >= 0 && static_cast<size_t>(input.activeStage) < stages;
    block[kActiveStageByte] = activeExists ? static_cast<uint8_t>(input.activeStage) : 0;
    // All seven stage colours are written, even when fewer stages are stored.
    for (size_t i = 0; i < kStageCount; ++i) {
        std::copy(kStageColours[i].begin(), kStageColours[i].end(),
                  block.begin() + static_cast<ptrdiff_t>(kStageColoursByte + 3 * i));
    }
    return block;
}

std::optional<ReadBack> DecodeReadBack(std::span<const uint8_t> bytes, bool wireless) {
    // At least 47 bytes are needed, because byte 46 is the last one read.
    if (bytes.size() <= kLogoAgainByte) return std::nullopt;
    const uint8_t speedByte = bytes[kSpeedByte];
    if (bytes[kEffectByte] >= kBuiltInEffects || bytes[kBrightnessByte] > kMaxLevel ||
        speedByte > kMaxLevel || bytes[kMultiColorByte] > 1 ||
        bytes[kActiveStageByte] >= kStageCount) {
        return std::nullopt;
    }
    ReadBack read;
    read.effect = bytes[kEffectByte];
    read.light = bytes[kBrightnessByte];
    read.speed = wireless ? speedByte : static_cast<uint8_t>(kMaxLevel - speedByte);
    read.multiColor = bytes[kMultiColorByte];
    read.red = bytes[kRedByte];
    read.green = bytes[kRedByte + 1];
    read.blue = bytes[kRedByte + 2];
    read.logo = bytes[kLogoAgainByte];
    read.activeStage = bytes[kActiveStageByte];
    return read;
}

}  // namespace warden::mouseblock
