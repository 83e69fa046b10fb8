#pragma once
// The lighting-control broadcast to other programs: a signal on the
// session bus, LightingControl(wParam, lParam), from the object
// kLightingObjectPath with the program's own interface name. Requests the
// other way come over the instance socket.

#include <QDBusConnection>

namespace warden {

inline constexpr const char* kLightingInterface = "org.vdlk42.Warden";
inline constexpr const char* kLightingObjectPath = "/org/vdlk42/Warden";
inline constexpr const char* kLightingSignal = "LightingControl";

// Sends LightingControl(1, flag). False (traced) without a bus.
bool BroadcastLightingControl(QDBusConnection bus, int flag);

}  // namespace warden
