#pragma once
// Pointer settings kept in memory only: for Wayland sessions (whose
// compositor owns the pointer), --emulate and tests. Every setter reports 1.

#include "platform/pointer/IPointerSettings.h"

namespace warden {

class MemoryPointerSettings : public IPointerSettings {
public:
    std::string_view BackendName() const override { return "memory"; }
    int SetPointerPrecision(bool on) override;
    int SetPointerSpeed(int speed) override;
    int SetWheelLines(int lines) override;
    int SetDoubleClickTime(int milliseconds) override;
    PointerState State() const override { return m_state; }

private:
    PointerState m_state;
};

}  // namespace warden
