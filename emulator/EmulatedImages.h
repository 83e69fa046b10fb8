#pragma once
// What an emulated device makes of the macro and shoot images it was sent:
// at EndConfig each image written during the transaction is decoded the way
// the firmware would before playing it, so tests can compare files with the
// device's records. Not thread-safe on its own; the firmware's lock guards it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "macros/MacroEvent.h"

namespace warden {

class EmulatedImages {
public:
    // A frame of the macro (0x15) or shoot (0x17) command was stored.
    void OnImageFrame(uint8_t command);
    // The transaction ends: decodes the images written since the last end.
    void OnEndConfig(std::span<const uint8_t> macroMemory, std::span<const uint8_t> shootMemory);

    const std::vector<PackedMacroRecord>& MacroImage() const { return m_macro; }
    const std::vector<PackedMacroRecord>& ShootImage() const { return m_shoot; }
    // Images that did not decode (their records read as none).
    size_t MalformedImageCount() const { return m_malformed; }

private:
    void Decode(std::span<const uint8_t> memory, std::vector<PackedMacroRecord>& records);

    bool m_macroWritten = false;
    bool m_shootWritten = false;
    std::vector<PackedMacroRecord> m_macro;
    std::vector<PackedMacroRecord> m_shoot;
    size_t m_malformed = 0;
};

}  // namespace warden
