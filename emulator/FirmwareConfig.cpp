/*
 * Builds each emulated kind's factory FirmwareConfig. Every kind gets the same lighting block at
 * memory address 0. The mouse extends that block to 85 bytes with DPI stages and colours. The
 * mouse and keyboard fill one factory key code and one LED index per key position, and the mouse
 * and pad also set a battery status.
 */
#include "emulator/FirmwareConfig.h"

#include <algorithm>

#include "profiles/KeyCodeTables.h"

namespace warden {

namespace {

// Effect 1, brightness 4, speed code 2, colourful, red.
std::vector<uint8_t> LightingBlock() {
    // Bytes 0 and 4, and 7 to 24, stay zero.
    std::vector<uint8_t> block(25, 0);
    block[1] = 1;
    block[2] = 4;
    block[3] = 2;
    block[5] = 1;
    block[6] = 0xFF;
    return block;
}

// The lighting block, then polling index 0; stages at slider positions 4, 8,
// 16, 32 with stage 1 active; the stage colours the program always sends.
std::vector<uint8_t> MouseSettingsBlock() {
    std::vector<uint8_t> block = LightingBlock();
    // Resizing keeps the 25 lighting bytes and zero-fills up to 85. The stage fields at 15 to 19
    // fall inside the lighting block's range.
    block.resize(85, 0);
    block[15] = 4;
    block[16] = 8;
    block[17] = 16;
    block[18] = 32;
    block[19] = 1;
    const uint8_t colours[21] = {255, 0,   0,  0, 0, 255, 0,   255, 0,   255, 0,
                                 255, 255, 50, 0, 0, 255, 255, 255, 255, 255};
    // The colours fill bytes 24 to 44, and bytes 45 to 84 stay zero.
    for (size_t i = 0; i < 21; ++i) block[24 + i] = colours[i];
    return block;
}

}  // namespace

FirmwareConfig MouseFirmware() {
    FirmwareConfig config;
    config.keyPositions = 16;
    config.macroUnits = 32;
    config.dpiStep = 100;
    config.lowestDpi = 200;
    for (const MouseKey& key : kMouseFactoryKeys) config.factoryKeys.push_back(key.factoryCode);
    // Pads missing positions with zero codes, and drops any factory key past position 15.
    config.factoryKeys.resize(config.keyPositions, KeyCode{0, 0, 0});
    config.ledMap.resize(config.keyPositions, 0);
    // Only positions 0 to 5 get an LED index, equal to the position; the rest stay 0.
    for (size_t i = 0; i < 6; ++i) config.ledMap[i] = static_cast<uint8_t>(i);
    config.factoryMemory.push_back({0, MouseSettingsBlock()});
    // Battery 80 %, charging; byte 3 (wireless) is the program's to set.
    config.status = {80, 1, 0, 0, 0, 0};
    return config;
}

FirmwareConfig KeyboardFirmware(const std::vector<uint8_t>& order, size_t positions) {
    FirmwareConfig config;
    // Clamped so that every position can index kStandardKeyCodes.
    positions = std::min(positions, kStandardKeyCodes.size());
    config.keyPositions = static_cast<uint8_t>(positions);
    config.macroUnits = 32;
    for (size_t position = 0; position < positions; ++position) {
        // Positions past the end of `order` use their own index. For example, order {3} with 3
        // positions gives position 0 code 3, position 1 code 1 and position 2 code 2. An order
        // entry beyond the table yields a zero key code but still becomes the LED index.
        const size_t uiKey = position < order.size() ? order[position] : position;
        config.factoryKeys.push_back(uiKey < kStandardKeyCodes.size() ? kStandardKeyCodes[uiKey]
                                                                      : KeyCode{0, 0, 0});
        config.ledMap.push_back(static_cast<uint8_t>(uiKey));
    }
    config.factoryMemory.push_back({0, LightingBlock()});
    return config;
}

FirmwareConfig MousePadFirmware() {
    FirmwareConfig config;
    // Battery 80 %, charging, an iPhone on the charging surface.
    config.status = {80, 1, 0, 0, 0, 1};
    config.factoryMemory.push_back({0, LightingBlock()});
    return config;
}

FirmwareConfig HeadsetFirmware() {
    FirmwareConfig config;
    config.factoryMemory.push_back({0, LightingBlock()});
    return config;
}

}  // namespace warden
