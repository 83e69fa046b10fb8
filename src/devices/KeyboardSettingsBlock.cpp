/*
 * Converts between a profile's light settings plus system words and the keyboard's 25-byte device
 * block. BuildKeyboardBlock writes each field at a fixed offset, while ReadKeyboardBlock starts
 * from the settings it is given and overwrites only the fields the block carries, so everything
 * else keeps its value.
 */
#include "devices/KeyboardSettingsBlock.h"

#include <algorithm>

namespace warden {

namespace {

enum BlockByte : size_t {
    kValue = 0,
    kEffect = 1,
    kLight = 2,
    kSpeed = 3,
    kFx = 4,
    kMultiColor = 5,
    kRed = 6,
    kGreen = 7,
    kBlue = 8,
    kWFlag = 19,
    kKey6Flag = 20,
    kWinFlag = 21,
    kPollingRate = 22,
};

constexpr uint8_t kFirstCustomEffect = 25;

uint8_t Level(uint8_t value) {
    return std::min(value, kLastSettingLevel);
}

}  // namespace

KeyboardBlock BuildKeyboardBlock(const LightInfoRecord& light, const SystemWords& words,
                                 uint8_t value) {
    KeyboardBlock block{};
    block[kValue] = value;
    block[kEffect] = light.selectItem >= kFirstCustomEffect ? 0 : light.selectItem;
    block[kLight] = Level(light.light);
    // Speed is inverted on the way out and again on the way back: a stored 1 goes out as 3 and
    // reads back as 1, while a stored 9 is first capped at 4 and goes out as 0.
    block[kSpeed] = static_cast<uint8_t>(kLastSettingLevel - Level(light.speed));
    block[kFx] = light.fx;
    block[kMultiColor] = light.multiColor;
    block[kRed] = light.red;
    block[kGreen] = light.green;
    block[kBlue] = light.blue;
    block[kWFlag] = static_cast<uint8_t>(LowHalf(words[2]));
    block[kKey6Flag] = static_cast<uint8_t>(LowHalf(words[1]));
    block[kWinFlag] = static_cast<uint8_t>(HighHalf(words[2]));
    block[kPollingRate] =
        static_cast<uint8_t>(ReportRateChoice(static_cast<int>(HighHalf(words[1]))));
    return block;
}

KeyboardReadBack ReadKeyboardBlock(const KeyboardBlock& block, const LightInfoRecord& light,
                                   const SystemWords& words, std::optional<uint8_t> sentEffect) {
    KeyboardReadBack back{light, words};
    // With no sentEffect recorded, byte 1 is always adopted.
    if (!sentEffect || block[kEffect] != *sentEffect) back.light.selectItem = block[kEffect];
    back.light.light = Level(block[kLight]);
    back.light.speed = static_cast<uint8_t>(kLastSettingLevel - Level(block[kSpeed]));
    back.light.multiColor = block[kMultiColor];
    back.light.red = block[kRed];
    back.light.green = block[kGreen];
    back.light.blue = block[kBlue];
    // Word 0 and the high half of word 1 come from the input words, not from the block.
    back.words[1] = PackHalves(block[kKey6Flag], HighHalf(words[1]));
    back.words[2] = PackHalves(block[kWFlag], block[kWinFlag]);
    return back;
}

}  // namespace warden
