/*
 * Turns one raw capture event into the hook event the window gets. Translate picks the key or
 * button path by kind. Key updates which Alt keys are down before it chooses a plain or system key
 * message, and Button looks the raw number up in a small table. The mode decides the message name,
 * and a mode without one, an unknown key code or an unknown button gives nullopt.
 */
#include "platform/hook/CaptureTranslate.h"

#include "platform/hook/ScanCodes.h"

namespace warden::hook {
namespace {

// The X key codes of left and right Alt: evdev 56 and 100 plus the offset of 8, so 64 and 108.
constexpr uint32_t kLeftAltCode = 56 + kEvdevOffset;
constexpr uint32_t kRightAltCode = 100 + kEvdevOffset;

// One raw button number with the wParam of its press and of its release; xButton goes into the
// high word of mouseData.
struct ButtonRow {
    uint32_t raw;
    uintptr_t down;
    uintptr_t up;
    uint32_t xButton;  // 0: not an X button
};

// Raw (unmapped) numbers: the desktop's own mapping applies on replay.
constexpr ButtonRow kButtons[] = {
    {1, kLeftDown, kLeftUp, 0}, {3, kRightDown, kRightUp, 0}, {2, kMiddleDown, kMiddleUp, 0},
    {8, kXDown, kXUp, 1},       {9, kXDown, kXUp, 2},
};

}  // namespace

std::optional<HookEvent> CaptureTranslator::Translate(const RawInput& input) {
    switch (input.kind) {
        case RawKind::KeyDown:
        case RawKind::KeyUp:
            return Key(input);
        case RawKind::ButtonDown:
        case RawKind::ButtonUp:
            return Button(input);
    }
    // Reached only for a kind value outside the four enumerators.
    return std::nullopt;
}

std::optional<HookEvent> CaptureTranslator::Key(const RawInput& input) {
    const bool press = input.kind == RawKind::KeyDown;
    // An Alt key's own press is already a system key, its release no more
    // one, as the low-level hook reports them.
    const uint8_t altBit =
        input.detail == kLeftAltCode ? 1 : (input.detail == kRightAltCode ? 2 : 0);
    if (press) {
        m_altsDown |= altBit;
    } else {
        m_altsDown &= static_cast<uint8_t>(~altBit);
    }
    // Each Alt has its own bit. With left (1) and right (2) both down, releasing left leaves 2, so
    // keys stay system keys until both are up.
    const bool altDown = m_altsDown != 0;

    const std::string_view message = KeyboardMessageOfMode(m_mode);
    const std::optional<Set1Key> key = Set1KeyOfNativeCode(input.detail);
    // The Alt bits are already updated here, so a key event that sends nothing still counts toward
    // which Alts are down.
    if (message.empty() || !key) return std::nullopt;
    HookEvent event;
    event.message = message;
    event.wParam = altDown ? (press ? kSysKeyDown : kSysKeyUp) : (press ? kKeyDown : kKeyUp);
    event.key.scanCode = key->scanCode;
    event.key.flags = key->extended ? kRecordExtended : 0;
    event.key.time = input.time;
    return event;
}

std::optional<HookEvent> CaptureTranslator::Button(const RawInput& input) const {
    const std::string_view message = MouseMessageOfMode(m_mode);
    if (message.empty()) return std::nullopt;
    for (const ButtonRow& row : kButtons) {
        if (row.raw != input.detail) continue;
        HookEvent event;
        event.message = message;
        event.isKey = false;
        event.wParam = input.kind == RawKind::ButtonDown ? row.down : row.up;
        event.mouse.x = input.x;
        event.mouse.y = input.y;
        // X button 1 gives 0x10000 and X button 2 gives 0x20000; the other buttons leave mouseData
        // 0.
        event.mouse.mouseData = row.xButton << 16;
        return event;
    }
    return std::nullopt;
}

}  // namespace warden::hook
