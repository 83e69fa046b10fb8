// The process-wide pointer settings backend and its choice at start.

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/Trace.h"
#include "platform/pointer/IPointerSettings.h"
#include "platform/pointer/MemoryPointerSettings.h"
#include "platform/pointer/X11PointerSettings.h"

namespace warden {

namespace {

// The lock guards `backend`. Before any install the backend is a fresh in-memory one.
struct Installed {
    std::mutex lock;
    std::shared_ptr<IPointerSettings> backend = std::make_shared<MemoryPointerSettings>();
};

// The static is built on first use, so no caller sees it before it is constructed.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

bool IsWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return type != nullptr && std::string_view(type) == "wayland";
}

// Returns a copy of the shared pointer taken under the lock, so a later SetPointerSettings cannot
// destroy a backend that a caller still holds.
std::shared_ptr<IPointerSettings> PointerSettings() {
    std::lock_guard guard(Current().lock);
    return Current().backend;
}

void SetPointerSettings(std::shared_ptr<IPointerSettings> backend) {
    std::lock_guard guard(Current().lock);
    Current().backend = backend ? std::move(backend) : std::make_shared<MemoryPointerSettings>();
}

std::shared_ptr<IPointerSettings> ChoosePointerSettings(bool emulated, uint16_t vendorId,
                                                        uint16_t productId) {
    // On Wayland the compositor owns the pointer; XWayland's devices are
    // stand-ins whose settings reach nothing.
    const char* display = std::getenv("DISPLAY");
    // X11 is tried only when not emulated, not on Wayland, and DISPLAY is set and non-empty. In
    // every other case the result is in memory without any X call.
    if (!emulated && !IsWaylandSession() && display != nullptr && *display != '\0') {
        // Open passes a null display name, so Xlib connects to DISPLAY. Its unique_ptr converts
        // into the returned shared_ptr.
        if (auto x11 = X11PointerSettings::Open(nullptr, vendorId, productId)) return x11;
        Trace("no X server for pointer settings; they stay in memory\n");
    }
    return std::make_shared<MemoryPointerSettings>();
}

}  // namespace warden
