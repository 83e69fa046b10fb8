/*
 * Builds the emulator dump JSON by hand and then replaces the file through WriteFileAtomic. It
 * appends one object per device in list order. Byte lists are trimmed of trailing zeros and
 * printed as decimal arrays. The headset adds its light zones and report count, and a device given
 * a chip adds an audio object. The last field of each object is chosen from the kind and the chip
 * pointer, so no trailing comma is written.
 */
#include "emulator/EmulatorDump.h"

#include <algorithm>
#include <span>

#include "platform/AtomicFile.h"
#include "platform/Trace.h"

namespace warden {

namespace {

std::string ByteList(std::span<const uint8_t> bytes) {
    std::string out = "[";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) out += ", ";
        out += std::to_string(bytes[i]);
    }
    return out + "]";
}

void AppendBytes(std::string& out, const char* name, std::vector<uint8_t> bytes, bool last) {
    // Searches from the back for the last non-zero byte: {5, 0, 7, 0, 0} is cut to [5, 0, 7], and
    // an all-zero list becomes []. The vector is taken by value, so trimming leaves the caller's
    // data alone.
    const auto end = std::find_if(bytes.rbegin(), bytes.rend(), [](uint8_t b) { return b != 0; });
    bytes.erase(end.base(), bytes.end());
    out += "      \"";
    out += name;
    out += "\": " + ByteList(bytes);
    out += last ? "\n" : ",\n";
}

void AppendHeadsetLight(std::string& out, const CEmulatedFirmware& firmware, bool last) {
    const auto zones = firmware.HeadsetLightZones();
    // Zone lists are printed untrimmed, unlike every other byte list.
    out += "      \"lightZones\": [" + ByteList(zones[0]) + ", " + ByteList(zones[1]) + "],\n";
    out += "      \"lightReports\": " + std::to_string(firmware.LightReportCount());
    out += last ? "\n" : ",\n";
}

std::vector<uint8_t> KeyPositionsOf(std::vector<uint8_t> table, const CEmulatedFirmware& firmware) {
    // Keeps at most KeyPositions() times 3 bytes, computed in size_t. With 16 positions a longer
    // table is cut to 48 bytes, and a shorter one is left as it is.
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
        // Every entry must carry a firmware pointer; it is dereferenced without a check.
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
        // shootMemory closes the object for every kind except the headset.
        AppendBytes(out, "shootMemory", firmware.ShootMemory(),
                    devices[i].kind != EmulatedKind::Headset);
        if (devices[i].kind == EmulatedKind::Headset)
            AppendHeadsetLight(out, firmware, devices[i].audioChip == nullptr);
        if (devices[i].audioChip != nullptr) AppendAudio(out, *devices[i].audioChip);
        out += "    }";
    }
    // An empty list yields "devices": []; otherwise the closing bracket goes on its own line.
    out += devices.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

bool WriteEmulatorDump(const std::filesystem::path& file,
                       const std::vector<DumpedDevice>& devices) {
    if (!WriteFileAtomic(file, EmulatorDumpText(devices))) {
        Trace("emulator dump %s not written\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace warden
