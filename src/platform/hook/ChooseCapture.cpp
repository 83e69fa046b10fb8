/*
 * Picks the global X11 backend only outside a Wayland session, with a non-empty $DISPLAY and a
 * non-zero window id; any other case falls back to the window-only backend and traces that.
 */
#include <cstdlib>

#include "platform/Trace.h"
#include "platform/hook/InputCapture.h"
#include "platform/hook/WindowCapture.h"
#include "platform/hook/X11Capture.h"
#include "platform/pointer/IPointerSettings.h"

namespace warden::hook {

std::unique_ptr<IInputCapture> ChooseInputCapture(unsigned long grabWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!warden::IsWaylandSession() && display != nullptr && *display != '\0' && grabWindow != 0) {
        return std::make_unique<X11Capture>(grabWindow);
    }
    Trace("capture: this window's input only\n");
    return std::make_unique<WindowCapture>();
}

}  // namespace warden::hook
