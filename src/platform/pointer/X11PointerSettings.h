#pragma once
// Pointer settings of an X server, on a connection of its own. Only the X
// input devices of the mouse (XInput2 property "Device Product ID" equal to
// its vendor and product id) are changed: libinput's acceleration profile
// and speed where the driver has them, the core pointer acceleration for
// precision otherwise. X has no wheel-line or double-click setting for a
// client to change; those are kept only. X errors and a lost connection
// give result 0, never an exit.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pointer/IPointerSettings.h"

struct _XDisplay;

namespace warden {

class X11PointerSettings : public IPointerSettings {
public:
    // Connects to `displayName` (null: $DISPLAY). Null when there is no X
    // server there or it lacks XInput 2.0.
    static std::unique_ptr<X11PointerSettings> Open(const char* displayName, uint16_t vendorId,
                                                    uint16_t productId);
    ~X11PointerSettings() override;
    X11PointerSettings(const X11PointerSettings&) = delete;
    X11PointerSettings& operator=(const X11PointerSettings&) = delete;

    std::string_view BackendName() const override { return "x11"; }
    // libinput devices: "libinput Accel Profile Enabled" adaptive (on) or
    // flat (off); other drivers: core acceleration 2/1 (on) or 1/1 (off).
    int SetPointerPrecision(bool on) override;
    // libinput devices: "libinput Accel Speed" (speed - 10) / 10; other
    // drivers have no speed a client sets: 0.
    int SetPointerSpeed(int speed) override;
    // Kept; 0 (no X setting).
    int SetWheelLines(int lines) override;
    // Kept; 0 (no X setting).
    int SetDoubleClickTime(int milliseconds) override;
    PointerState State() const override { return m_state; }

    // The X input device ids of the mouse, as found now.
    std::vector<int> MouseDevices();
    bool IsConnected() const { return !m_lost.load(); }

private:
    X11PointerSettings(_XDisplay* display, uint16_t vendorId, uint16_t productId);
    static void OnConnectionLost(void* self);

    _XDisplay* m_display;
    uint16_t m_vendorId;
    uint16_t m_productId;
    std::atomic<bool> m_lost{false};
    PointerState m_state;
};

}  // namespace warden
