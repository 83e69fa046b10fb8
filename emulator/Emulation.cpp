/*
 * Keeps one process-wide emulation session behind a mutex. StartEmulation parses the kinds and
 * plugs a virtual device of each into a new emulated backend. It then stops any running session
 * and installs the new one. EmulationPlug and EmulationUnplug act on that session by kind, and
 * EmulationPlug reuses a device already in the list before making a new one. StartEmulatorDump
 * hooks one shared DumpWriter to every device's firmware observers and to the headset's audio
 * chip. StopEmulation unhooks those observers, writes a last dump and takes the session down in a
 * fixed order.
 */
#include "emulator/Emulation.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "emulator/CEmulatedAudioChip.h"
#include "emulator/CTypist.h"
#include "emulator/CVirtualDevice.h"
#include "emulator/EmulatedKinds.h"
#include "emulator/EmulatorDump.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "transport/DeviceIdOverrides.h"

namespace warden {

namespace {

// Ids the emulated devices of the kinds without catalogue ids report, so
// that each kind takes its own catalogue slots. Never written anywhere.
struct EmulatedIds {
    uint16_t kind;
    UsbIds ids;
};
// StartEmulation installs each row through DeviceIdOverrides::Set before it plugs anything, and
// StopEmulation clears them again.
constexpr std::array<EmulatedIds, 3> kEmulatedIds{{
    {kKindKeyboard, {0x320F, 0x5A01}},
    {kKindMousePad, {0x320F, 0x5A03}},
    {kKindHeadset, {0x320F, 0x5A07}},
}};

// Where --emulator-dump writes: after each completed EndConfig and each
// write to the sound chip, at most once a second while lighting reports
// arrive, and at the end.
class DumpWriter {
public:
    // WriteForLight skips any lighting report that arrives within this many milliseconds of the
    // last write, whichever path made that write.
    static constexpr uint32_t kLightIntervalMs = 1000;

    DumpWriter(std::filesystem::path file, std::vector<DumpedDevice> devices)
        : m_file(std::move(file)), m_devices(std::move(devices)) {}

    // Used for EndConfig, sound chip writes, the first write and the final write: it writes
    // without checking the interval and returns whether the file was written.
    bool Write() {
        std::lock_guard lock(m_lock);
        return WriteLocked(GetTickCount());
    }
    // A lighting report arrived: written when the last write is a second old.
    void WriteForLight() {
        std::lock_guard lock(m_lock);
        const uint32_t now = GetTickCount();
        // Unsigned subtraction survives tick wraparound: with m_lastWrite 0xFFFFFF00 and now 0x2E8
        // the difference is 0x3E8, which is 1000, so the dump is written. Because m_lastWrite
        // starts at 0, a light report before tick 1000 writes nothing.
        if (now - m_lastWrite >= kLightIntervalMs) WriteLocked(now);
    }

private:
    // The time is stamped before the write, so a failed write still holds back light-triggered
    // writes for a second.
    bool WriteLocked(uint32_t now) {
        m_lastWrite = now;
        return WriteEmulatorDump(m_file, m_devices);
    }

    std::mutex m_lock;  // one write at a time, whichever thread asks
    const std::filesystem::path m_file;
    const std::vector<DumpedDevice> m_devices;
    // Shared by both paths, so an EndConfig or chip write also pushes back the next light write.
    uint32_t m_lastWrite = 0;
};

// The virtual devices of the demo mode live as long as the process runs
// with the emulated backend.
struct EmulationSession {
    // Guards every member below; each public function takes it before reading or changing them.
    std::mutex lock;
    std::shared_ptr<EmulatedHidBackend> backend;
    std::vector<std::unique_ptr<CVirtualDevice>> devices;
    // Types on the emulated keyboard, so that reactive lighting has presses.
    std::unique_ptr<CTypist> typist;
    // The headset's sound chip, from the first time a headset is plugged.
    std::shared_ptr<CEmulatedAudioChip> audioChip;
    // Set only by StartEmulatorDump. Each observer lambda holds its own copy of this pointer, so
    // the writer can outlive this member.
    std::shared_ptr<DumpWriter> dump;
};

// A function-local static, so the session is built on first use.
EmulationSession& Session() {
    static EmulationSession session;
    return session;
}

// Accepts the text only when it parses to exactly one kind. Text that parses to several kinds gets
// the message below, while text that fails to parse keeps the message ParseEmulatedKinds wrote.
std::optional<EmulatedKind> ParseOneKind(std::string_view name, std::string* error) {
    const auto parsed = ParseEmulatedKinds(name, error);
    if (!parsed) return std::nullopt;
    if (parsed->size() != 1) {
        if (error) *error = "name one device kind: mouse, keyboard, mousepad or headset";
        return std::nullopt;
    }
    return parsed->front();
}

// Linear search that returns the first device of the kind, plugged or unplugged, or null if the
// kind was never plugged in this session. The caller holds the session lock.
CVirtualDevice* FindDevice(EmulationSession& session, EmulatedKind kind) {
    for (const auto& device : session.devices) {
        if (device->Kind() == kind) return device.get();
    }
    return nullptr;
}

}  // namespace

bool StartEmulation(std::string_view kinds, std::string* error) {
    const auto parsed = ParseEmulatedKinds(kinds, error);
    if (!parsed) return false;
    for (const EmulatedIds& row : kEmulatedIds) DeviceIdOverrides::Set(row.kind, row.ids);
    auto backend = std::make_shared<EmulatedHidBackend>();
    std::vector<std::unique_ptr<CVirtualDevice>> devices;
    for (EmulatedKind kind : *parsed) {
        // Devices plug into the local backend, which is not yet installed process-wide. On failure
        // the return destroys the devices already built, together with the vector.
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
    // Any earlier session is taken down only after every new device has plugged, so a failed start
    // leaves the running session as it was.
    StopEmulation();
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    session.backend = backend;
    session.devices = std::move(devices);
    // The chip and typist are made only for kinds in the start list. A headset hot-plugged later
    // gets its chip in EmulationPlug, but a keyboard plugged later gets no typist.
    for (const auto& device : session.devices) {
        if (device->Kind() == EmulatedKind::Headset)
            session.audioChip = std::make_shared<CEmulatedAudioChip>();
        if (device->Kind() == EmulatedKind::Keyboard) {
            // The typist gets the keyboard's key-position count, read from its firmware
            // information block.
            session.typist = std::make_unique<CTypist>(
                *device, device->Firmware().InfoBlock().bytes[DeviceInfoBlock::kKeyPositionsByte]);
        }
    }
    // Installed last, once the session holds the backend, while the lock is still held.
    SetHidBackend(backend);
    return true;
}

bool StartEmulatorDump(const std::filesystem::path& file) {
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    if (!session.backend) return false;
    std::vector<DumpedDevice> devices;
    for (const auto& device : session.devices) {
        const bool headset = device->Kind() == EmulatedKind::Headset;
        devices.push_back(
            {device->Kind(), &device->Firmware(), headset ? session.audioChip.get() : nullptr});
    }
    // The list holds pointers into live firmware, so every later write shows current contents.
    // Devices hot-plugged after this call are not in it.
    auto dump = std::make_shared<DumpWriter>(file, std::move(devices));
    for (const auto& device : session.devices) {
        // The lambdas capture the shared_ptr by value, which keeps the writer alive until these
        // observers are replaced.
        device->Firmware().SetEndConfigObserver([dump] { dump->Write(); });
        device->Firmware().SetLightObserver([dump] { dump->WriteForLight(); });
    }
    if (session.audioChip) session.audioChip->SetWriteObserver([dump] { dump->Write(); });
    session.dump = dump;
    // This first write runs under the session lock and decides the return value; later write
    // failures show only in the trace.
    return dump->Write();
}

void StopEmulation() {
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    // With no backend there is no session, so a stop before any start, or a second stop, returns
    // here.
    if (!session.backend) return;
    // Observers are removed before the final write, so no firmware or chip callback can start
    // another write during teardown.
    for (const auto& device : session.devices) {
        device->Firmware().SetEndConfigObserver(nullptr);
        device->Firmware().SetLightObserver(nullptr);
    }
    if (session.audioChip) session.audioChip->SetWriteObserver(nullptr);
    // What the devices hold at the end, light written within the last
    // second included.
    if (session.dump) session.dump->Write();
    session.dump.reset();
    session.audioChip.reset();
    // The process-wide backend is switched away before the typist and devices are destroyed. The
    // typist, built from a keyboard device, is released before the devices.
    SetHidBackend(nullptr);
    session.typist.reset();
    session.devices.clear();
    session.backend.reset();
    // The ids StartEmulation gave the kinds go with the devices.
    DeviceIdOverrides::Clear();
}

bool IsEmulating() {
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    return session.backend != nullptr;
}

// Returns a shared copy, so a caller can keep using the chip after StopEmulation resets the
// session's pointer.
std::shared_ptr<CEmulatedAudioChip> EmulatedAudioChip() {
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    return session.audioChip;
}

bool EmulationPlug(std::string_view name, std::string* error) {
    const std::optional<EmulatedKind> kind = ParseOneKind(name, error);
    if (!kind) return false;
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    if (!session.backend) {
        if (error) *error = "no emulation is running";
        return false;
    }
    CVirtualDevice* device = FindDevice(session, *kind);
    // A kind that is already plugged returns true, with no trace and no change to the chip.
    if (device != nullptr && device->IsPlugged()) return true;
    bool plugged = false;
    if (device != nullptr) {
        // An unplugged device is replugged and keeps its firmware. A kind never plugged gets a new
        // device from Plug, added to the session list.
        plugged = device->Replug();
    } else if (auto added = CVirtualDevice::Plug(*session.backend, *kind)) {
        session.devices.push_back(std::move(added));
        plugged = true;
    }
    if (!plugged) {
        if (error) *error = "the emulated " + std::string(EmulatedKindName(*kind)) + " was refused";
        return false;
    }
    if (*kind == EmulatedKind::Headset) {
        // The chip is kept across unplugging, so a replugged headset keeps its sound settings. It
        // is made here only when the start list had no headset.
        if (!session.audioChip) session.audioChip = std::make_shared<CEmulatedAudioChip>();
        session.audioChip->SetPlugged(true);
    }
    Trace("emulator: %s plugged in\n", EmulatedKindName(*kind).data());
    return true;
}

bool EmulationUnplug(std::string_view name, std::string* error) {
    const std::optional<EmulatedKind> kind = ParseOneKind(name, error);
    if (!kind) return false;
    EmulationSession& session = Session();
    std::lock_guard lock(session.lock);
    if (!session.backend) {
        if (error) *error = "no emulation is running";
        return false;
    }
    // A kind with no device returns true without a trace. A found device stays in the list so that
    // EmulationPlug can replug it later.
    if (CVirtualDevice* device = FindDevice(session, *kind)) {
        device->Unplug();
        if (*kind == EmulatedKind::Headset && session.audioChip)
            session.audioChip->SetPlugged(false);
        Trace("emulator: %s unplugged\n", EmulatedKindName(*kind).data());
    }
    return true;
}

}  // namespace warden
