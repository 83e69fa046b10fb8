/*
 * Keeps each requested value in m_state and reports 1 for every setter, because there is no
 * desktop to refuse anything. Only the speed is clamped: 25 is stored as 20 and 0 as 1. The wheel
 * lines and double-click time are stored as given.
 */
#include "platform/pointer/MemoryPointerSettings.h"

#include <algorithm>

#include "platform/pointer/PointerFormulas.h"

namespace warden {

int MemoryPointerSettings::SetPointerPrecision(bool on) {
    m_state.precision = on ? 1 : 0;
    return 1;
}

int MemoryPointerSettings::SetPointerSpeed(int speed) {
    m_state.speed = std::clamp(speed, pointer::kMinSpeed, pointer::kMaxSpeed);
    return 1;
}

int MemoryPointerSettings::SetWheelLines(int lines) {
    m_state.wheelLines = lines;
    return 1;
}

int MemoryPointerSettings::SetDoubleClickTime(int milliseconds) {
    m_state.doubleClickMs = milliseconds;
    return 1;
}

}  // namespace warden
