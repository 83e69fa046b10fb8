// Whatever an emulated keyboard reports: its information block (key
// positions), key table, LED map and settings block, then a run of key
// event codes. The keyboard reads its layout and settings, streams frames,
// takes the key events and writes its key table back; nothing may crash,
// read out of bounds or hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "devices/COrmandelKeyboardDevice.h"
#include "emulator/CVirtualDevice.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"

namespace warden {
namespace {

class FuzzKeyboard : public COrmandelKeyboardDevice {
public:
    using COrmandelKeyboardDevice::OnDeviceKeyEvent;
};

// Takes bytes from the front of the input; zeros once it runs out.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    bool Empty() const { return m_offset >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

}  // namespace
}  // namespace warden

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace warden;
    Input in(data, size);
    FirmwareConfig config;
    config.keyPositions = in.Byte();
    config.macroUnits = 1;
    for (size_t p = 0; p < 170; ++p)
        config.factoryKeys.push_back({in.Byte(), in.Byte(), in.Byte()});
    for (size_t p = 0; p < 170; ++p) config.ledMap.push_back(in.Byte());
    std::vector<uint8_t> block(26);
    for (uint8_t& byte : block) byte = in.Byte();
    config.factoryMemory.push_back({0, block});

    ManualClock clock(1000);
    ScopedClock scopedClock(clock);
    auto backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend scoped(backend);
    auto keyboard = CVirtualDevice::Plug(*backend, EmulatedKind::Keyboard, config);
    if (!keyboard) return 0;
    FuzzKeyboard device;
    device.SetZoneCount(126);
    DeviceCatalogueEntry slot;
    slot.deviceKind = kKindKeyboard;
    slot.interfaceRole = kRoleCommand;
    slot.devicePath = keyboard->CommandPath();
    if (device.OpenCommand(slot) != 1) return 0;
    device.ReadKeyLayout();
    device.ReadSettingsBlock();
    device.SetLightInfo(in.Byte() % 30 | (uint32_t{in.Byte()} << 8), 0x00FFFF01u, 0);
    device.LightingPass(clock.TickCount());
    while (!in.Empty()) {
        const uint16_t code = static_cast<uint16_t>(in.Byte() | (in.Byte() << 8));
        device.OnDeviceKeyEvent(code & 0xFF, code >> 8);
        clock.Advance(7);
        device.LightingPass(clock.TickCount());
    }
    device.SendKeys(0);
    return 0;
}
