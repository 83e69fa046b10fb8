/*
 * Packs macro event records into the little-endian block layout and decodes such a block back,
 * checking bounds. MacroImageSize gives the total length, which is used both to refuse oversized
 * images and to size the zero-filled buffer. PackMacroImage writes the header, the offset table
 * and then each record with its events converted by PackEvent. DecodeMacroImage walks the same
 * layout and stops at the first inconsistency, returning the matching error with no records.
 */
#include "macros/MacroImage.h"

namespace warden {
namespace {

// Stores only the low 16 bits, low byte first; any higher bits are dropped.
void Put16(uint8_t* at, size_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The caller keeps `at + 1` inside the span; there is no check here.
size_t Get16(std::span<const uint8_t> image, size_t at) {
    return size_t{image[at]} | (size_t{image[at + 1]} << 8);
}

}  // namespace

size_t MacroImageSize(std::span<const MacroRecord> records) {
    size_t events = 0;
    for (const MacroRecord& record : records) events += record.size();
    // Each record costs two offset-table bytes plus its 4-byte header. For two records of 3 and 5
    // events: 16 + 6·2 + 4·8 = 60.
    return kMacroImageHeaderBytes + (2 + kMacroRecordHeaderBytes) * records.size() +
           kPackedEventBytes * events;
}

std::optional<std::vector<uint8_t>> PackMacroImage(std::span<const MacroRecord> records) {
    const size_t total = MacroImageSize(records);
    if (total > kMaxMacroImageBytes) return std::nullopt;
    // The buffer is zero-filled, so the ten reserved header bytes and each record's two pad bytes
    // stay zero without being written.
    std::vector<uint8_t> image(total, 0);
    Put16(&image[0], kMacroImageMarker);
    Put16(&image[2], total);
    Put16(&image[4], records.size());
    // The first record starts right after the offset table; with 2 records that is 16 + 4 = 20.
    size_t next = kMacroImageHeaderBytes + 2 * records.size();
    for (size_t r = 0; r < records.size(); ++r) {
        Put16(&image[kMacroImageHeaderBytes + 2 * r], next);
        Put16(&image[next], records[r].size());
        next += kMacroRecordHeaderBytes;
        for (const MacroEvent& event : records[r]) {
            const PackedMacroEvent packed = PackEvent(event);
            Put16(&image[next], packed.delay);
            image[next + 2] = packed.typeByte;
            image[next + 3] = packed.button;
            next += kPackedEventBytes;
        }
    }
    return image;
}

DecodedMacroImage DecodeMacroImage(std::span<const uint8_t> image) {
    DecodedMacroImage decoded;
    // Clears any records decoded so far, so a failed decode never returns a partial list.
    auto fail = [&](MacroImageError error) {
        decoded.error = error;
        decoded.records.clear();
        return decoded;
    };
    if (image.size() < kMacroImageHeaderBytes) return fail(MacroImageError::TooShort);
    if (Get16(image, 0) != kMacroImageMarker) return fail(MacroImageError::BadMarker);
    const size_t length = Get16(image, 2);
    // Bytes past `length` are never read, so a larger buffer is fine.
    if (length < kMacroImageHeaderBytes || length > image.size()) {
        return fail(MacroImageError::BadLength);
    }
    const size_t count = Get16(image, 4);
    const size_t table = kMacroImageHeaderBytes + 2 * count;
    // With count 3, the table ends at 22 and the three record headers need 12 more bytes, so
    // length must be at least 34. This also keeps every offset-table read inside the length; count
    // ≤ 0xFFFF, so the sum cannot overflow.
    if (table + kMacroRecordHeaderBytes * count > length) return fail(MacroImageError::BadCount);
    decoded.records.reserve(count);
    size_t previousEnd = table;
    for (size_t r = 0; r < count; ++r) {
        const size_t offset = Get16(image, kMacroImageHeaderBytes + 2 * r);
        // Requiring each offset to be at or past the previous record's end keeps records from
        // overlapping the table or each other, and the record header must fit within the length.
        if (offset < previousEnd || offset + kMacroRecordHeaderBytes > length) {
            return fail(MacroImageError::BadOffset);
        }
        const size_t events = Get16(image, offset);
        // The event count is at most 0xFFFF, so `end` cannot overflow before it is compared with
        // the length.
        const size_t end = offset + kMacroRecordHeaderBytes + kPackedEventBytes * events;
        if (end > length) return fail(MacroImageError::RecordTooLong);
        PackedMacroRecord& record = decoded.records.emplace_back();
        record.reserve(events);
        for (size_t at = offset + kMacroRecordHeaderBytes; at < end; at += kPackedEventBytes) {
            // Fields are read in the packed order: the 16-bit delay, then the type byte, then the
            // button.
            record.push_back(
                {static_cast<uint16_t>(Get16(image, at)), image[at + 2], image[at + 3]});
        }
        previousEnd = end;
    }
    return decoded;
}

}  // namespace warden
