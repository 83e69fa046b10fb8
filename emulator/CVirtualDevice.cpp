/*
 * Builds emulated HID devices from the device catalogue: each kind maps to its command row for ids
 * and interface number, a report descriptor shape, a HID version and a factory firmware. Plug
 * creates the firmware, then PlugInterface registers an output report handler that sends headset
 * lighting reports to HandleLightReport and every other report through HandleFrame, queuing the
 * replies as input reports. The handler captures the firmware and frame delay by shared pointer,
 * so Replug plugs a new interface onto the same firmware and delay. Command and notification paths
 * are picked from the interface's paths by the catalogue row's collection number.
 */
#include "emulator/CVirtualDevice.h"

#include <optional>
#include <thread>

#include "emulator/ReportDescriptors.h"
#include "platform/Trace.h"
#include "transport/DeviceCatalogue.h"
#include "transport/DeviceIdOverrides.h"

namespace warden {

namespace {

// 0 is returned only for a value outside the four listed kinds.
constexpr uint16_t CatalogueKind(EmulatedKind kind) {
    switch (kind) {
        case EmulatedKind::Keyboard:
            return kKindKeyboard;
        case EmulatedKind::Mouse:
            return kKindMouse;
        case EmulatedKind::MousePad:
            return kKindMousePad;
        case EmulatedKind::Headset:
            return kKindHeadset;
    }
    return 0;
}

// Index of the catalogue row the program matches the kind's interface in
// `role` against, or nothing when the kind has no such interface.
constexpr std::optional<size_t> CatalogueRow(EmulatedKind kind, uint16_t role) {
    // Constexpr so the static_assert below can run this search at compile time; the first matching
    // row is used.
    for (size_t i = 0; i < kDeviceCatalogue.size(); ++i) {
        const DeviceCatalogueRow& row = kDeviceCatalogue[i];
        if (row.deviceKind == CatalogueKind(kind) && row.interfaceRole == role) return i;
    }
    return std::nullopt;
}

// This makes the unchecked dereference of CatalogueRow(kind, kRoleCommand) in InterfaceConfig hold
// for each listed kind.
static_assert(CatalogueRow(EmulatedKind::Keyboard, kRoleCommand).has_value() &&
                  CatalogueRow(EmulatedKind::Mouse, kRoleCommand).has_value() &&
                  CatalogueRow(EmulatedKind::MousePad, kRoleCommand).has_value() &&
                  CatalogueRow(EmulatedKind::Headset, kRoleCommand).has_value(),
              "every emulated kind has a command interface in the catalogue");

// Index among the interface's paths of the collection a row names; a row
// without a collection number names the interface's only path.
std::optional<size_t> PathIndex(EmulatedKind kind, uint16_t role) {
    const std::optional<size_t> row = CatalogueRow(kind, role);
    if (!row) return std::nullopt;
    const uint16_t collection = kDeviceCatalogue[*row].collectionNumber;
    // Collection numbers count from 1, so collection 2 is path index 1; collection 0 maps to index
    // 0.
    return collection == 0 ? 0 : size_t{collection} - 1;
}

// The headset case breaks out of the switch so that every path of the function returns a shape.
InterfaceShape ShapeOf(EmulatedKind kind) {
    switch (kind) {
        case EmulatedKind::Mouse:
            return InterfaceShape::MouseInterface1;
        case EmulatedKind::Keyboard:
        case EmulatedKind::MousePad:
            return InterfaceShape::KeyboardInterface1;
        case EmulatedKind::Headset:
            break;
    }
    return InterfaceShape::HeadsetInterface3;
}

// The HID version (bcdDevice) each virtual device reports: the firmware
// version that update checks compare.
uint16_t HidVersion(EmulatedKind kind) {
    switch (kind) {
        case EmulatedKind::Mouse:
            return 0x0102;
        case EmulatedKind::Keyboard:
            return 0x0105;
        case EmulatedKind::MousePad:
            return 0x0101;
        case EmulatedKind::Headset:
            break;
    }
    return 0x0100;
}

EmulatedHidInterfaceConfig InterfaceConfig(EmulatedKind kind) {
    const DeviceCatalogueRow row =
        EffectiveCatalogueRow(kDeviceCatalogue[*CatalogueRow(kind, kRoleCommand)]);
    EmulatedHidInterfaceConfig config;
    config.vendorId = row.vendorId;
    config.productId = row.productId;
    config.interfaceNumber = row.interfaceNumber;
    config.version = HidVersion(kind);
    config.reportDescriptor = ReportDescriptor(ShapeOf(kind));
    return config;
}

std::string PathAt(const std::vector<std::string>& paths, std::optional<size_t> index) {
    // A missing index, or one beyond the paths the interface reports, yields an empty string
    // rather than an out-of-range read.
    return index && *index < paths.size() ? paths[*index] : std::string();
}

}  // namespace

FirmwareConfig FactoryFirmware(EmulatedKind kind) {
    switch (kind) {
        case EmulatedKind::Mouse:
            return MouseFirmware();
        case EmulatedKind::Keyboard:
            return KeyboardFirmware();
        case EmulatedKind::MousePad:
            return MousePadFirmware();
        case EmulatedKind::Headset:
            return HeadsetFirmware();
    }
    // Reached only for a value outside the four listed kinds.
    return {};
}

CVirtualDevice::CVirtualDevice(EmulatedKind kind, std::shared_ptr<CEmulatedFirmware> firmware)
    : m_kind(kind), m_firmware(std::move(firmware)) {}

CVirtualDevice::~CVirtualDevice() {
    if (m_interface) m_interface->Unplug();
}

std::unique_ptr<CVirtualDevice> CVirtualDevice::Plug(EmulatedHidBackend& backend,
                                                     EmulatedKind kind) {
    return Plug(backend, kind, FactoryFirmware(kind));
}

std::unique_ptr<CVirtualDevice> CVirtualDevice::Plug(EmulatedHidBackend& backend, EmulatedKind kind,
                                                     FirmwareConfig config) {
    // The firmware is shared so that the handler built in PlugInterface and the device hold one
    // instance.
    auto firmware = std::make_shared<CEmulatedFirmware>(std::move(config));
    std::unique_ptr<CVirtualDevice> device(new CVirtualDevice(kind, firmware));
    // PlugInterface dereferences m_backend, and Replug reuses it, so it must be set before the
    // first plug.
    device->m_backend = &backend;
    // When the backend refuses, the device and its firmware are destroyed and the caller gets
    // null.
    if (!device->PlugInterface()) return nullptr;
    return device;
}

bool CVirtualDevice::Replug() {
    // The old interface leaves first; the same m_firmware and m_frameDelay pointers are captured
    // again, so memory, keys and delay carry over.
    if (m_interface) m_interface->Unplug();
    return PlugInterface();
}

bool CVirtualDevice::PlugInterface() {
    // Copies of the shared pointers go into the handler instead of this, so it stays valid after
    // the device object is gone.
    const std::shared_ptr<CEmulatedFirmware> firmware = m_firmware;
    const auto frameDelay = m_frameDelay;
    EmulatedHidInterfaceConfig iface = InterfaceConfig(m_kind);
    // The handler owns the firmware, so a path still open after the device
    // object is gone never reaches freed memory.
    iface.onOutputReport = [firmware, frameDelay](EmulatedHidInterface& target,
                                                  std::span<const uint8_t> report,
                                                  EmulatedOutputPath path) {
        // Lighting reports skip the frame delay and are accepted only through SetOutputReport; the
        // firmware's verdict is returned.
        if (!report.empty() && report[0] == kHeadsetLightReportId) {
            return path == EmulatedOutputPath::SetOutputReport &&
                   firmware->HandleLightReport(report);
        }
        // Real time: the device's own pace, not the program's clock.
        if (const auto delay = frameDelay->load(); delay.count() > 0)
            std::this_thread::sleep_for(delay);
        const FirmwareResponse response = firmware->HandleFrame(report);
        // Replies are queued before any unplug, so reports returned together with an unplug still
        // reach the queue.
        for (const Frame& reply : response.reports) target.QueueInputReport(reply);
        if (response.unplug) target.Unplug();
        // Command reports always return true here; refused reports are counted inside the firmware
        // instead.
        return true;
    };
    // On refusal m_interface is left as it was, which after a Replug is the already unplugged
    // interface.
    std::shared_ptr<EmulatedHidInterface> plugged = m_backend->Plug(std::move(iface));
    if (!plugged) {
        Trace("emulator: the %s interface was refused\n", EmulatedKindName(m_kind).data());
        return false;
    }
    m_interface = std::move(plugged);
    return true;
}

std::string CVirtualDevice::CommandPath() const {
    // m_interface is set for every device that exists, since Plug returns null when the first plug
    // fails.
    return PathAt(m_interface->Paths(), PathIndex(m_kind, kRoleCommand));
}

std::string CVirtualDevice::NotificationPath() const {
    return PathAt(m_interface->Paths(), PathIndex(m_kind, kRoleNotification));
}

size_t CVirtualDevice::Notify(uint16_t code) {
    // The headset queues nothing and reports 0 paths reached.
    if (m_kind == EmulatedKind::Headset) return 0;
    // The code goes little-endian after the report id, e.g. 0x401 gives bytes 01 04; the remaining
    // bytes are zero-initialised.
    const uint8_t report[kNotificationReportSize] = {
        kNotificationReportId, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
    return m_interface->QueueInputReport(report);
}

size_t CVirtualDevice::NotifyKey(uint8_t position, int eventKind) {
    // Any kind other than 2 counts as a key down; e.g. position 5 with kind 2 sends 0x605.
    const uint16_t base = eventKind == 2 ? kKeyUpCodeBase : kKeyDownCodeBase;
    return Notify(static_cast<uint16_t>(base + position));
}

}  // namespace warden
