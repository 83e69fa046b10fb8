/*
 * Marks which images got frames during a transaction and decodes only those at EndConfig, counting
 * failed decodes.
 */
#include "emulator/EmulatedImages.h"

#include "macros/MacroImage.h"
#include "transport/CommandFrame.h"

namespace warden {

void EmulatedImages::OnImageFrame(uint8_t command) {
    if (command == kCmdWriteMacroImage) m_macroWritten = true;
    if (command == kCmdWriteShootImage) m_shootWritten = true;
}

void EmulatedImages::OnEndConfig(std::span<const uint8_t> macroMemory,
                                 std::span<const uint8_t> shootMemory) {
    if (m_macroWritten) Decode(macroMemory, m_macro);
    if (m_shootWritten) Decode(shootMemory, m_shoot);
    // Flags are cleared so an image is decoded again only when rewritten; unwritten images keep
    // their previous records.
    m_macroWritten = false;
    m_shootWritten = false;
}

void EmulatedImages::Decode(std::span<const uint8_t> memory,
                            std::vector<PackedMacroRecord>& records) {
    DecodedMacroImage decoded = DecodeMacroImage(memory);
    if (decoded.error != MacroImageError::None) ++m_malformed;
    // The records are replaced even when decoding reports an error.
    records = std::move(decoded.records);
}

}  // namespace warden
