/*
 * Emulates device buttons by editing firmware memory directly and then sending a synchronisation
 * request; both buttons share one routine that steps one byte of the active slot's block.
 */
#include "emulator/DeviceButtons.h"

#include <array>

namespace warden {

namespace {

constexpr int kStages = 7;
constexpr uint16_t kMouseSlotBytes = 128;
constexpr uint16_t kMouseActiveStageByte = 19;
constexpr int kPadEffects = 9;
constexpr uint16_t kPadSlotBytes = 25;
constexpr uint16_t kPadEffectByte = 1;

// Moves the byte at `offset` of the active slot's block by `step` within
// 0..count-1 and announces the change.
int StepSlotByte(CVirtualDevice& device, uint16_t slotBytes, uint16_t offset, int step, int count) {
    CEmulatedFirmware& firmware = device.Firmware();
    // Memory byte 0 is read as the active slot index; at() throws when nothing comes back.
    const uint8_t slot = firmware.Memory(0, 1).at(0);
    const auto address = static_cast<uint16_t>(slot * slotBytes + offset);
    const std::vector<uint8_t> current = firmware.Memory(address, 1);
    // A stored value past the range is first reduced modulo count; an empty read counts as 0.
    const int old = current.empty() ? 0 : current[0] % count;
    // The double modulo keeps negative steps in range: old 0, step -1, count 7 gives ((-1 % 7) +
    // 7) % 7 = 6.
    const int next = ((old + step) % count + count) % count;
    const std::array<uint8_t, 1> value{static_cast<uint8_t>(next)};
    firmware.WriteMemoryDirect(address, value);
    device.Notify(kSyncRequestCode);
    return next;
}

}  // namespace

int PressDpiButton(CVirtualDevice& mouse, int step) {
    return StepSlotByte(mouse, kMouseSlotBytes, kMouseActiveStageByte, step, kStages);
}

int PressLightButton(CVirtualDevice& pad) {
    return StepSlotByte(pad, kPadSlotBytes, kPadEffectByte, 1, kPadEffects);
}

}  // namespace warden
