/*
 * Sends the LightingControl signal with arguments 1 and the flag on the given bus, returning false
 * and tracing when nothing went out.
 */
#include "app/CLightingBroadcast.h"

#include <QDBusMessage>

#include "platform/Trace.h"

namespace warden {

bool BroadcastLightingControl(QDBusConnection bus, int flag) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kLightingObjectPath, kLightingInterface, kLightingSignal);
    signal << 1 << flag;
    if (!bus.isConnected() || !bus.send(signal)) {
        Trace("lighting-control broadcast (%d) not sent: no session bus\n", flag);
        return false;
    }
    return true;
}

}  // namespace warden
