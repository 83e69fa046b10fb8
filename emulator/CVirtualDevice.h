#pragma once
// One emulated device on the emulated HID backend: its interface with the
// report descriptor the catalogue expects, its firmware answering the
// command frames, and the notification reports it can send.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/CEmulatedFirmware.h"
#include "emulator/EmulatedKinds.h"
#include "platform/hid/EmulatedHidBackend.h"

namespace warden {

inline constexpr uint16_t kSyncRequestCode = 0x401;
inline constexpr uint16_t kNotification404Code = 0x404;
inline constexpr uint16_t kKeyDownCodeBase = 0x500;
inline constexpr uint16_t kKeyUpCodeBase = 0x600;

class CVirtualDevice {
public:
    // Plugs a device of `kind` with `config` into `backend`, with the ids and
    // interface number of the kind's command row in kDeviceCatalogue (ids
    // of a DeviceIdOverrides entry for the rows without ids).
    // Returns null when the backend refuses the interface.
    static std::unique_ptr<CVirtualDevice> Plug(EmulatedHidBackend& backend, EmulatedKind kind,
                                                FirmwareConfig config);
    // The same with the kind's factory firmware.
    static std::unique_ptr<CVirtualDevice> Plug(EmulatedHidBackend& backend, EmulatedKind kind);

    // Unplugs the device when it is destroyed.
    ~CVirtualDevice();
    CVirtualDevice(const CVirtualDevice&) = delete;
    CVirtualDevice& operator=(const CVirtualDevice&) = delete;

    EmulatedKind Kind() const { return m_kind; }
    CEmulatedFirmware& Firmware() { return *m_firmware; }
    EmulatedHidInterface& Interface() { return *m_interface; }

    // Paths of the interface in descriptor order; the command and
    // notification paths are the collections the catalogue names for them
    // (the headset's only path; it has no notification path: empty).
    std::vector<std::string> Paths() const { return m_interface->Paths(); }
    std::string CommandPath() const;
    std::string NotificationPath() const;

    // Sends a notification report with `code` (0x401 synchronisation
    // request, 0x404, 0x5xx / 0x6xx key events). Returns the number of open
    // notification paths that received it (0 when nobody listens, when
    // unplugged, or for the headset, which has none).
    size_t Notify(uint16_t code);
    // Key event for device key position `position`: kind 1 down (0x500 +
    // position), kind 2 up (0x600 + position).
    size_t NotifyKey(uint8_t position, int eventKind);

    // Every command frame then takes `delay` of real time before the device
    // answers it, as a slow device does (0: at once). Kept over a replug.
    void SetFrameDelay(std::chrono::microseconds delay) { m_frameDelay->store(delay); }

    void Unplug() { m_interface->Unplug(); }
    bool IsPlugged() const { return m_interface->IsPlugged(); }
    // Unplugs (when plugged) and plugs the device in again with the same
    // firmware: memory, key table and macros are kept, as on real hardware.
    // False when the backend refuses the interface.
    bool Replug();

private:
    CVirtualDevice(EmulatedKind kind, std::shared_ptr<CEmulatedFirmware> firmware);

    bool PlugInterface();

    EmulatedHidBackend* m_backend = nullptr;
    EmulatedKind m_kind;
    std::shared_ptr<CEmulatedFirmware> m_firmware;
    std::shared_ptr<EmulatedHidInterface> m_interface;
    std::shared_ptr<std::atomic<std::chrono::microseconds>> m_frameDelay =
        std::make_shared<std::atomic<std::chrono::microseconds>>(std::chrono::microseconds{0});
};

// The kind's factory firmware.
FirmwareConfig FactoryFirmware(EmulatedKind kind);

}  // namespace warden
