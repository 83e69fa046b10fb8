#include "emulator/Emulation.h"

#include <memory>
#include <mutex>
#include <vector>

#include "emulator/CTypist.h"
#include "emulator/CVirtualDevice.h"
#include "emulator/EmulatedKinds.h"
#include "emulator/EmulatorDump.h"
#include "platform/Trace.h"

namespace warden {

namespace {

// The virtual devices of the demo mode live as long as the process runs
// with the emulated backend.
struct EmulationSession {
    std::mutex lock;
    std::shared_ptr<EmulatedHidBackend> backend;
    std::vector<std::unique_ptr<CVirtualDevice>> devices;
    // Types on the emulated keyboard, so that reactive lighting has presses.
    std::unique_ptr<CTypist> typist;
};

EmulationSession& Session() {
    static EmulationSession session;
    return session;
}

}  // namespace

bool StartEmulation(std::string_view kinds, std::string* error) {
    const auto parsed = ParseEmulatedKinds(kinds, error);
    if (!parsed) return false;
    auto backend = std::make_shared<EmulatedHidBackend>();
    std::vector<std::unique_ptr<CVirtualDevice>> devices;
    for (EmulatedKind kind : *parsed) {
        std::unique_ptr<CVirtualDevice> device = CVirtualDevice::Plug(*backend, kind);
        if (!device) {
            if (error)
                *error = "--emulate: the emulated " + std::string(EmulatedKindName(kind)) +
                         " could not be plugged in";
            return false;
        }
        Trace("emulator: %s plugged in\n", EmulatedKindName(kind).data());
        devices.push_back(std::move(device));
    }
    StopEmulation();
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    session.backend = backend;
    session.devices = std::move(devices);
    for (const auto& device : session.devices) {
        if (device->Kind() == EmulatedKind::Keyboard) {
            session.typist = std::make_unique<CTypist>(
                *device, device->Firmware().InfoBlock().bytes[DeviceInfoBlock::kKeyPositionsByte]);
        }
    }
    SetHidBackend(backend);
    return true;
}

bool StartEmulatorDump(const std::filesystem::path& file) {
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    if (!session.backend) return false;
    auto devices = std::make_shared<std::vector<DumpedDevice>>();
    for (const auto& device : session.devices) {
        devices->push_back({device->Kind(), &device->Firmware()});
    }
    for (const auto& device : session.devices) {
        device->Firmware().SetEndConfigObserver(
            [file, devices] { WriteEmulatorDump(file, *devices); });
    }
    return WriteEmulatorDump(file, *devices);
}

void StopEmulation() {
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    if (!session.backend) return;
    for (const auto& device : session.devices) device->Firmware().SetEndConfigObserver(nullptr);
    SetHidBackend(nullptr);
    session.typist.reset();
    session.devices.clear();
    session.backend.reset();
}

}  // namespace warden
