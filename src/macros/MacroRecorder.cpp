/*
 * Turns single low-level hook events into macro events for the recorder and builds events for
 * manual inserts. TakeKey and TakeButton keep one small memory per hook handler, so a repeat is
 * dropped per handler. Gap, called once per accepted event, supplies that event's delay from the
 * chosen mode. Start must run first so the filters are empty and recorded gaps count from its
 * tick.
 */
#include "macros/MacroRecorder.h"

#include <algorithm>

#include "macros/MacroKeyTable.h"
#include "macros/MouseActionTable.h"
#include "platform/hook/HookMessages.h"

namespace warden {

namespace {

// Splits a table type byte into type and down flag: 0x81 gives type 0x01 with down true, and 0x01
// gives the same type with down false.
MacroEvent FromTypeByte(uint8_t typeByte, uint8_t button, uint32_t delay) {
    MacroEvent event;
    event.type = static_cast<uint8_t>(typeByte & ~kTypeByteDownBit);
    event.down = (typeByte & kTypeByteDownBit) != 0;
    event.button = button;
    event.delay = static_cast<int32_t>(delay);
    return event;
}

}  // namespace

void MacroRecorder::Start(DelayMode mode, uint32_t now) {
    m_mode = mode;
    m_lastEvent = now;
    m_keys.fill({});
    m_buttons.fill({});
}

void MacroRecorder::SetFixedDelay(uint32_t delay) {
    // A value of 70000 is stored as 65535.
    m_fixedDelay = std::min(delay, kMaxMacroDelay);
}

std::optional<MacroEvent> MacroRecorder::TakeKey(size_t handler, uintptr_t wParam,
                                                 uint32_t scanCode, bool extended) {
    if (handler >= kHandlers) return std::nullopt;
    KeyMemory& memory = m_keys[handler];
    const bool press = hook::IsKeyPress(wParam);
    // Only a press of the very key this handler last saw pressed counts as a repeat; a release of
    // some other key leaves the memory as it is.
    const bool same = memory.held && memory.scanCode == scanCode && memory.extended == extended;
    if (press) {
        if (same) return std::nullopt;  // typematic repeat
        memory = {scanCode, extended, true};
    } else if (same) {
        memory.held = false;
    }
    // The filter is updated before this check, so a key the table lacks still ends a remembered
    // hold; scan codes wider than a byte cannot be looked up.
    if (scanCode > 0xFF) return std::nullopt;
    const auto row = FindMacroKeyByScanCode(static_cast<uint8_t>(scanCode), extended);
    if (!row) return std::nullopt;
    const MacroKeyRow& key = MacroKeyTable[*row];
    MacroEvent event;
    // Rows before kMacroModifierRows are modifiers and carry their bit; later rows carry their
    // usage.
    event.type = *row < kMacroModifierRows ? kEventModifier : kEventKey;
    event.button = *row < kMacroModifierRows ? key.modifierBit : key.usage;
    event.down = press;
    return event;
}

std::optional<MacroEvent> MacroRecorder::TakeButton(size_t handler, uintptr_t wParam,
                                                    uint32_t xButton) {
    if (handler >= kHandlers || wParam > 0xFFFFFFFFu) return std::nullopt;
    const auto row = FindMouseActionByMessage(static_cast<uint32_t>(wParam), xButton);
    if (!row) return std::nullopt;
    ButtonMemory& memory = m_buttons[handler];
    // The X button counts too: back and forward share their messages.
    const uint32_t which = *row >= 6 ? xButton : 0;
    // Left down twice in a row yields one event; down then up yields two, since the messages
    // differ.
    if (memory.message == wParam && memory.xButton == which) return std::nullopt;
    memory = {wParam, which};
    const MouseActionRow& action = MouseActionTable[*row];
    return FromTypeByte(action.typeByte, action.button, 0);
}

uint32_t MacroRecorder::Gap(uint32_t now) {
    switch (m_mode) {
        case DelayMode::Recorded: {
            // Unsigned difference: right across the tick count's wrap.
            const uint32_t gap = now - m_lastEvent;
            m_lastEvent = now;
            // Last 0xFFFFFFF0 and now 0x10 give 32; a pause over 65535 ms is cut to 65535.
            return std::min(gap, kMaxMacroDelay);
        }
        // Fixed and None leave m_lastEvent unchanged.
        case DelayMode::Fixed:
            return m_fixedDelay;
        case DelayMode::None:
            break;
    }
    return 0;
}

MacroEvent MouseRowEvent(size_t row, uint32_t delay) {
    // A row past the button rows is clamped to the last one (9), so a move row is never returned
    // here.
    const MouseActionRow& action = MouseActionTable[std::min(row, kMouseButtonRows - 1)];
    return FromTypeByte(action.typeByte, action.button, delay);
}

MacroEvent MoveEvent(uint8_t typeByte, uint32_t distance, uint32_t delay) {
    // Only the low byte of the distance survives: 300 becomes 44.
    return FromTypeByte(typeByte, static_cast<uint8_t>(distance & 0xFF), delay);
}

}  // namespace warden
