/*
 * Turns a key code into the name the keyboard page shows. KeyFunctionName picks a lookup by the
 * code's kind byte. Each lookup scans one of the constant tables of KeyNameTable.h in order, takes
 * the first matching row and passes its language key through the caller's translate function. The
 * search helpers return null instead of an end iterator, and Named turns a null row into nullopt,
 * so a kind whose table has no row for the code gets no name. Macro kinds read the caller's macro
 * list instead of a table, and KeyName looks only for an exact code in the key name table.
 */
#include "devices/KeyFunctionNames.h"

#include <algorithm>

#include "devices/KeyNameTable.h"

namespace warden {

namespace {

using keynames::NamedBytes;
using keynames::NamedCode;

// Bit 7 of byte 3 picks the direction of the swing kinds 0x11 and 0x12.
constexpr uint8_t kSwingBit = 0x80;
constexpr std::string_view kCloseText = "close_text";

// Linear scan on byte 2 only; byte 3 of the row is ignored, and the first row in table order wins.
template <size_t N>
const NamedBytes* FindByte2(const std::array<NamedBytes, N>& table, uint8_t byte2) {
    const auto* found = std::find_if(table.begin(), table.end(),
                                     [&](const NamedBytes& row) { return row.byte2 == byte2; });
    return found == table.end() ? nullptr : found;
}

// Both bytes must match; these rows carry no kind, because the caller has already chosen the table
// by kind.
template <size_t N>
const NamedBytes* FindBytes(const std::array<NamedBytes, N>& table, KeyCode code) {
    const auto* found = std::find_if(table.begin(), table.end(), [&](const NamedBytes& row) {
        return row.byte2 == code.byte2 && row.byte3 == code.byte3;
    });
    return found == table.end() ? nullptr : found;
}

template <size_t N, typename Match>
const NamedCode* FindCode(const std::array<NamedCode, N>& table, Match match) {
    const auto* found = std::find_if(table.begin(), table.end(), match);
    return found == table.end() ? nullptr : found;
}

// An ordinary key: the row with its bytes, or a combination of the rows
// sharing its kind and one of its bytes.
std::optional<std::string> OrdinaryKeyName(KeyCode code, const TranslateText& translate) {
    // The exact match compares bytes 2 and 3 but not the kind, so the first row in table order
    // with those bytes also names a kind 0x00 code.
    const NamedCode* row = FindCode(keynames::kKeyNameTable, [&](const NamedCode& r) {
        return r.code.byte2 == code.byte2 && r.code.byte3 == code.byte3;
    });
    if (row) return translate(row->name);
    // Both bytes zero, with no row holding them, reads as switched off.
    if (code.byte2 == 0 && code.byte3 == 0) return translate(kCloseText);
    std::string joined;
    // Otherwise every row of the same kind that shares byte 2 or byte 3 is joined with '+', in
    // table order; when none does, the result is nullopt.
    for (const NamedCode& r : keynames::kKeyNameTable) {
        if (r.code.kind != code.kind) continue;
        if (r.code.byte2 != code.byte2 && r.code.byte3 != code.byte3) continue;
        if (!joined.empty()) joined += '+';
        joined += translate(r.name);
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

// The name is read only when the row is non-null, so callers may pass an empty name for a missing
// row.
std::optional<std::string> Named(const void* row, std::string_view name,
                                 const TranslateText& translate) {
    if (row == nullptr) return std::nullopt;
    return translate(name);
}

}  // namespace

std::optional<std::string> KeyFunctionName(KeyCode code, std::span<const std::string> macroNames,
                                           const TranslateText& translate) {
    switch (code.kind) {
        case 0x00:
        case 0x20:
            return OrdinaryKeyName(code, translate);
        case 0x10: {
            const NamedBytes* row = FindByte2(keynames::kMouseButtonNames, code.byte2);
            return Named(row, row ? row->name : "", translate);
        }
        case 0x11:
            // Bit 7 of byte 3 set means right and clear means left; kind 0x12 picks down or up the
            // same way.
            return translate(code.byte3 & kSwingBit ? "mouse_key_right_Swing"
                                                    : "mouse_key_left_Swing");
        case 0x12:
            return translate(code.byte3 & kSwingBit ? "mouse_key_down_Swing"
                                                    : "mouse_key_up_Swing");
        case 0x13: {
            const NamedBytes* row = FindByte2(keynames::kDpiNames, code.byte2);
            return Named(row, row ? row->name : "", translate);
        }
        case 0x14:
            // The fire key is named whatever its bytes are.
            return translate("mouse_key_fire_key");
        case 0x16:
        case 0x23: {
            const NamedCode* row =
                FindCode(keynames::kSpecialFunctionNames, [&](const NamedCode& r) {
                    // Kind 0x16 takes the first special row of kind 0x16 whatever its bytes; kind
                    // 0x23 needs all three bytes to be equal.
                    return code.kind == 0x16 ? r.code.kind == 0x16 : r.code == code;
                });
            return Named(row, row ? row->name : "", translate);
        }
        case 0x22: {
            const NamedBytes* row = FindBytes(keynames::kEditCommandNames, code);
            return Named(row, row ? row->name : "", translate);
        }
        case 0x30: {
            const NamedBytes* row = FindBytes(keynames::kMediaNames, code);
            return Named(row, row ? row->name : "", translate);
        }
        case 0x40: {
            const NamedBytes* row = FindBytes(keynames::kSystemNames, code);
            return Named(row, row ? row->name : "", translate);
        }
        case 0x70:
        case 0x71:
            // Byte 2 indexes the macro list. An index past its end gives nullopt, and a found name
            // is returned untranslated.
            if (code.byte2 >= macroNames.size()) return std::nullopt;
            return macroNames[code.byte2];
        case 0xA0:
        case 0xD0: {
            const NamedCode* row =
                FindCode(keynames::kSpecialFunctionNames, [&](const NamedCode& r) {
                    // The special table is matched on kind and byte 2, ignoring byte 3. The key
                    // name table is tried on the whole code only when that fails: {0xA0, 0x02,
                    // any} is the smart key, while {0xD0, 0xA2, 0x03} has no special row and falls
                    // through to keyboard_key_M3.
                    return r.code.kind == code.kind && r.code.byte2 == code.byte2;
                });
            if (!row) {
                row = FindCode(keynames::kKeyNameTable,
                               [&](const NamedCode& r) { return r.code == code; });
            }
            return Named(row, row ? row->name : "", translate);
        }
        // These kinds get no name here, so the key keeps its label.
        case 0x15:
        case 0x21:
        case 0x50:
        case 0x60:
        case 0xB0:
        case 0xC0:
            return std::nullopt;
        default:
            // Unknown functions read as switched off, in the user's language.
            return translate(kCloseText);
    }
}

std::string KeyName(KeyCode code, const TranslateText& translate) {
    // Unlike OrdinaryKeyName, this match needs the kind to be equal as well.
    const NamedCode* row =
        FindCode(keynames::kKeyNameTable, [&](const NamedCode& r) { return r.code == code; });
    return row ? translate(row->name) : std::string{};
}

}  // namespace warden
