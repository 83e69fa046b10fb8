#pragma once
// A mouse whose macro memory is as large as the info block can say (255
// units of 128 bytes) and a macro folder that fills it exactly: an image of
// 32,640 bytes, 583 frames of 56.

#include <filesystem>
#include <vector>

#include "emulator/FirmwareConfig.h"
#include "macros/MacroEvent.h"
#include "macros/MacroFiles.h"
#include "macros/MacroList.h"

namespace warden::test {

inline constexpr uint8_t kFullMacroUnits = 255;

inline FirmwareConfig FullMacroMouseFirmware() {
    FirmwareConfig config = MouseFirmware();
    config.macroUnits = kFullMacroUnits;
    return config;
}

// Two macros of 4,076 and 4,077 events: 16 + 2 x 6 + 8,153 x 4 bytes.
// Returns the records written, or none when a file could not be written.
inline std::vector<MacroRecord> WriteFullMacroFolder(const std::filesystem::path& folder) {
    std::vector<MacroRecord> records;
    for (const size_t count : {size_t{4076}, size_t{4077}}) {
        MacroRecord& record = records.emplace_back();
        for (size_t i = 0; i < count; ++i) {
            record.push_back({kEventKey, i % 2 == 0, static_cast<uint8_t>(4 + i % 26),
                              static_cast<int32_t>(i % 500)});
        }
        const int index = static_cast<int>(records.size() - 1);
        if (AddMacro(folder).empty() || !SaveMacroEvents(folder, index, record)) return {};
    }
    return records;
}

}  // namespace warden::test
