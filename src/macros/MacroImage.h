#pragma once
// The packed block of macros a device stores (also the shoot image, with one
// record per gun). Little-endian throughout:
//   0  marker 0x55AA | 2 total length | 4 record count N | 6 ten zero bytes
//   16 N offsets from the image start, then the N records back to back;
//   record: event count E, two zero bytes, E events of
//   {delay low, delay high, type byte, button}.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "macros/MacroEvent.h"

namespace warden {

inline constexpr uint16_t kMacroImageMarker = 0x55AA;
inline constexpr size_t kMacroImageHeaderBytes = 16;
inline constexpr size_t kMacroRecordHeaderBytes = 4;
inline constexpr size_t kPackedEventBytes = 4;
inline constexpr size_t kMaxMacroImageBytes = 0xFFFF;

// 16 + 6 N + 4 (sum of the event counts); never overflows.
size_t MacroImageSize(std::span<const MacroRecord> records);

// The image of `records`, in order; nullopt when it would exceed 0xFFFF
// bytes (its length field is 16 bits).
std::optional<std::vector<uint8_t>> PackMacroImage(std::span<const MacroRecord> records);

enum class MacroImageError {
    None,
    TooShort,       // less than a header, or the length field is
    BadMarker,      // the first two bytes are not AA 55
    BadLength,      // the length field is beyond the data or below a header
    BadCount,       // the offset table or the records cannot fit the length
    BadOffset,      // an offset out of order, inside the table or beyond the length
    RecordTooLong,  // a record's events run past the length
};

struct DecodedMacroImage {
    MacroImageError error = MacroImageError::None;
    std::vector<PackedMacroRecord> records;  // empty unless error is None
};

// Reads an image back, checking it the way a device must before playing it:
// marker, length within `image`, offsets ascending, records in bounds and
// not overlapping. Bytes past the length field are ignored.
DecodedMacroImage DecodeMacroImage(std::span<const uint8_t> image);

}  // namespace warden
