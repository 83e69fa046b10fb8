/*
 * Does linear lookups over the macro key table and the mouse action table. Each lookup is confined
 * to one range of rows, so a match cannot come from the wrong kind of row: modifiers against keys,
 * plain messages against X buttons, buttons against moves. Each returns the first matching row
 * index, or nullopt.
 */
#include "macros/MacroKeyTable.h"
#include "macros/MouseActionTable.h"

namespace warden {
namespace {

template <typename Table, typename Match>
std::optional<size_t> FindRow(const Table& table, size_t first, size_t end, Match match) {
    // The end is also capped at the table's size, so a range reaching past it stays in bounds.
    for (size_t row = first; row < end && row < table.size(); ++row) {
        if (match(table[row])) return row;
    }
    return std::nullopt;
}

}  // namespace

std::optional<size_t> FindMacroKeyByScanCode(uint8_t scanCode, bool extended) {
    return FindRow(MacroKeyTable, 0, kMacroKeyCount, [&](const MacroKeyRow& row) {
        return row.scanCode == scanCode && row.extended == extended;
    });
}

std::optional<size_t> FindMacroModifier(uint8_t modifierBit) {
    return FindRow(MacroKeyTable, 0, kMacroModifierRows,
                   [&](const MacroKeyRow& row) { return row.modifierBit == modifierBit; });
}

std::optional<size_t> FindMacroKeyByUsage(uint8_t usage) {
    // Starts after the modifier rows, so a modifier's usage field can never match.
    return FindRow(MacroKeyTable, kMacroModifierRows, kMacroKeyCount,
                   [&](const MacroKeyRow& row) { return row.usage == usage; });
}

std::optional<size_t> FindMouseActionByMessage(uint32_t message, uint32_t xButton) {
    constexpr uint32_t kXButtonDown = 523;
    constexpr uint32_t kXButtonUp = 524;
    if (message == kXButtonDown || message == kXButtonUp) {
        // The X button number picks the table's button code: 2 gives 16 (forward), 1 gives 8
        // (back), and any other number finds nothing. Message 524 with X button 1 thus finds row
        // 9.
        const uint8_t button = xButton == kXButtonForward ? 16 : xButton == kXButtonBack ? 8 : 0;
        if (button == 0) return std::nullopt;
        return FindRow(MouseActionTable, 6, kMouseButtonRows, [&](const MouseActionRow& row) {
            return row.message == message && row.button == button;
        });
    }
    // Other messages search only rows 0-5, so the move rows (message 0) are never found by
    // message.
    return FindRow(MouseActionTable, 0, 6,
                   [&](const MouseActionRow& row) { return row.message == message; });
}

std::optional<size_t> FindMouseButtonAction(uint8_t button, uint8_t typeByte) {
    return FindRow(MouseActionTable, 0, kMouseButtonRows, [&](const MouseActionRow& row) {
        return row.button == button && row.typeByte == typeByte;
    });
}

std::optional<size_t> FindMouseMoveAction(uint8_t typeByte) {
    return FindRow(MouseActionTable, kMouseButtonRows, kMouseActionCount,
                   [&](const MouseActionRow& row) { return row.typeByte == typeByte; });
}

}  // namespace warden
