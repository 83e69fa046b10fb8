#pragma once
// Raw input events of a capture (X key codes, raw button numbers) to the
// hook message, wParam and record the window receives. Pure, so that every
// backend and the fuzzer share it; the only memory is which Alt keys are down.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/hook/HookMessages.h"

namespace warden::hook {

enum class RawKind : uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp };

struct RawInput {
    RawKind kind = RawKind::KeyDown;
    uint32_t detail = 0;  // X key code, or raw button number
    int32_t x = 0;        // pointer, screen pixels (buttons)
    int32_t y = 0;
    uint32_t time = 0;  // milliseconds of the process clock
};

struct HookEvent {
    std::string_view message;  // registered name to send
    uintptr_t wParam = 0;
    bool isKey = true;
    KeyboardRecord key;
    MouseRecord mouse;
};

class CaptureTranslator {
public:
    explicit CaptureTranslator(uint32_t mode) : m_mode(mode) {}

    // The message of `input`, or nullopt when the mode sends none for it
    // (buttons outside the recording modes, wheel and unknown buttons,
    // unknown keys).
    std::optional<HookEvent> Translate(const RawInput& input);

private:
    std::optional<HookEvent> Key(const RawInput& input);
    std::optional<HookEvent> Button(const RawInput& input) const;

    uint32_t m_mode;
    uint8_t m_altsDown = 0;  // bit 0 left Alt, bit 1 right Alt
};

}  // namespace warden::hook
