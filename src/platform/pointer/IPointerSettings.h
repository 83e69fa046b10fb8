#pragma once
// The desktop's pointer settings that a mouse profile carries: enhanced
// pointer precision, pointer speed, wheel lines and double-click time. One
// backend is picked at start (ChoosePointerSettings) and serves the whole
// run: X11 where an X server with XInput2 answers, in memory otherwise
// (Wayland, --emulate, tests). Called from the UI thread.

#include <cstdint>
#include <memory>
#include <string_view>

namespace warden {

// What the profile last asked for; the in-memory backend only keeps this.
struct PointerState {
    int precision = -1;     // 1 on, 0 off, -1 never set
    int speed = 0;          // 1..20, 0 never set
    int wheelLines = 0;     // -1 one page, 0 never set
    int doubleClickMs = 0;  // 0 never set
    bool operator==(const PointerState&) const = default;
};

class IPointerSettings {
public:
    virtual ~IPointerSettings() = default;
    // "x11" or "memory".
    virtual std::string_view BackendName() const = 0;
    // Each setter returns 1 when the desktop took the value, 0 when nothing
    // was applied (no device of the mouse, a setting the desktop does not
    // have, an X error or a lost connection). The value is kept either way.
    virtual int SetPointerPrecision(bool on) = 0;
    // `speed` 1..20 (clamped), 10 the desktop's neutral speed.
    virtual int SetPointerSpeed(int speed) = 0;
    // Lines per wheel notch, -1 for one page.
    virtual int SetWheelLines(int lines) = 0;
    virtual int SetDoubleClickTime(int milliseconds) = 0;
    virtual PointerState State() const = 0;
};

// The backend in use: the one installed last, or an in-memory one before any.
// Shared, so that it outlives a SetPointerSettings while the caller uses it.
std::shared_ptr<IPointerSettings> PointerSettings();
// Installs `backend` process-wide (null: a fresh in-memory one).
void SetPointerSettings(std::shared_ptr<IPointerSettings> backend);

// True in a Wayland session, whose X server (XWayland) only stands in for
// the compositor's devices and input.
bool IsWaylandSession();

// Picks the backend for this run: in memory when `emulated`, on a Wayland
// session or without an X server; otherwise X11 on its own connection to
// DISPLAY acting on the devices of the mouse `vendorId`:`productId`,
// falling back to memory (traced) when that connection or XInput2 is not
// available. Never fails.
std::shared_ptr<IPointerSettings> ChoosePointerSettings(bool emulated, uint16_t vendorId,
                                                        uint16_t productId);

}  // namespace warden
