#include "emulator/EmulatorDump.h"

#include <algorithm>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/Trace.h"

namespace warden {

namespace {

void AppendBytes(std::string& out, const char* name, std::vector<uint8_t> bytes, bool last) {
    const auto end = std::find_if(bytes.rbegin(), bytes.rend(), [](uint8_t b) { return b != 0; });
    bytes.erase(end.base(), bytes.end());
    out += "      \"";
    out += name;
    out += "\": [";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) out += ", ";
        out += std::to_string(bytes[i]);
    }
    out += last ? "]\n" : "],\n";
}

std::vector<uint8_t> KeyPositionsOf(std::vector<uint8_t> table, const CEmulatedFirmware& firmware) {
    table.resize(std::min(table.size(), size_t{firmware.InfoBlock().KeyPositions()} * 3));
    return table;
}

// Values are the chip's number texts, valid JSON numbers as they stand.
void AppendAudio(std::string& out, const CEmulatedAudioChip& chip) {
    out += "      \"audio\": {";
    bool first = true;
    for (const auto& [name, value] : chip.Values()) {
        out += first ? "\"" : ", \"";
        out += name + "\": " + value;
        first = false;
    }
    out += "}\n";
}

}  // namespace

std::string EmulatorDumpText(const std::vector<DumpedDevice>& devices) {
    std::string out = "{\n  \"format\": 1,\n  \"devices\": [";
    for (size_t i = 0; i < devices.size(); ++i) {
        const CEmulatedFirmware& firmware = *devices[i].firmware;
        out += i == 0 ? "\n    {\n" : ",\n    {\n";
        out += "      \"kind\": \"" + std::string(EmulatedKindName(devices[i].kind)) + "\",\n";
        out += "      \"configTransactions\": " + std::to_string(firmware.ConfigTransactions()) +
               ",\n";
        out += "      \"lightFramesInConfig\": " + std::to_string(firmware.LightFramesInConfig()) +
               ",\n";
        AppendBytes(out, "memory", firmware.Memory(0, 0xFFFF), false);
        AppendBytes(out, "keyTable", KeyPositionsOf(firmware.KeyTable(), firmware), false);
        AppendBytes(out, "factoryKeyTable", KeyPositionsOf(firmware.FactoryKeyTable(), firmware),
                    false);
        AppendBytes(out, "macroMemory", firmware.MacroMemory(), false);
        AppendBytes(out, "shootMemory", firmware.ShootMemory(), devices[i].audioChip == nullptr);
        if (devices[i].audioChip != nullptr) AppendAudio(out, *devices[i].audioChip);
        out += "    }";
    }
    out += devices.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

bool WriteEmulatorDump(const std::filesystem::path& file,
                       const std::vector<DumpedDevice>& devices) {
    // The chip (I/O worker) and the firmware (the device's thread) both
    // write it: whoever writes last reads the state last.
    static std::mutex writing;
    std::lock_guard guard(writing);
    if (!WriteFileAtomic(file, EmulatorDumpText(devices))) {
        Trace("emulator dump %s not written\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace warden
