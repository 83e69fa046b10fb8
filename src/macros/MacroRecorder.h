#pragma once
// The recorder's memory while the macro editor records: how delays are
// taken, the time of the last recorded event, and the repeat filters of the
// eight hook handlers. It turns one hook event into a macro event; where the
// event goes in the editor's rows is the editor's business.

#include <array>
#include <cstdint>
#include <optional>

#include "macros/MacroEvent.h"

namespace warden {

enum class DelayMode : uint8_t {
    Recorded = 1,  // the real time between two events
    Fixed = 2,     // the fixed delay
    None = 3,      // 0
};

inline constexpr uint32_t kMaxMacroDelay = 65535;
inline constexpr uint32_t kDefaultFixedDelay = 50;
// Recording adds no row once a macro holds this many.
inline constexpr int kMaxRecordedRows = 2000;

class MacroRecorder {
public:
    // Handlers: 0-3 keys, 4-7 buttons, for append, before, after, replace.
    static constexpr size_t kHandlers = 8;

    // A recording starts now (tick count `now`, wrapping like GetTickCount).
    // The repeat filters start empty: a key still held from an earlier
    // recording must not lose its next press.
    void Start(DelayMode mode, uint32_t now);
    DelayMode Mode() const { return m_mode; }

    uint32_t FixedDelay() const { return m_fixedDelay; }
    // Clamped to kMaxMacroDelay.
    void SetFixedDelay(uint32_t delay);

    // The event of a key (wParam 256/260 press, else release) seen by
    // `handler`; nullopt for a typematic repeat of the remembered press or
    // a key the macro key table does not know.
    std::optional<MacroEvent> TakeKey(size_t handler, uintptr_t wParam, uint32_t scanCode,
                                      bool extended);
    // The event of a mouse button message (513-524; X button number for 523
    // and 524); nullopt for another message or X button, or the same message
    // as this handler's last accepted one.
    std::optional<MacroEvent> TakeButton(size_t handler, uintptr_t wParam, uint32_t xButton);

    // The gap before an event recorded at `now`: the time since the last
    // one (at most kMaxMacroDelay; wrap-safe), the fixed delay or 0. In
    // recorded mode `now` becomes the time of the last event.
    uint32_t Gap(uint32_t now);
    // The delay a newly recorded last row waits: the fixed delay in fixed
    // mode, else 0 (a later event gives it its real value).
    uint32_t NewRowDelay() const { return m_mode == DelayMode::Fixed ? m_fixedDelay : 0; }

private:
    struct KeyMemory {
        uint32_t scanCode = 0;
        bool extended = false;
        bool held = false;
    };
    struct ButtonMemory {
        uintptr_t message = 0;
        uint32_t xButton = 0;
    };

    DelayMode m_mode = DelayMode::Recorded;
    uint32_t m_lastEvent = 0;
    uint32_t m_fixedDelay = kDefaultFixedDelay;
    std::array<KeyMemory, kHandlers> m_keys{};
    std::array<ButtonMemory, kHandlers> m_buttons{};
};

// A macro event for a manual insert: button row `row` of MouseActionTable
// (0-9), or a move (type byte 0x84, 0x04, 0x85, 0x05) of `distance` (low 8
// bits kept).
MacroEvent MouseRowEvent(size_t row, uint32_t delay);
MacroEvent MoveEvent(uint8_t typeByte, uint32_t distance, uint32_t delay);

}  // namespace warden
