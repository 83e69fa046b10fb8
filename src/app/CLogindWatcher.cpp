/*
 * Turns logind's D-Bus signals into callbacks. The constructor first checks that the login service
 * is registered on the given bus. It then subscribes PrepareForSleep on the manager object and,
 * when a lock callback was given, Lock on session objects. Qt calls the two slots, which forward
 * to the stored callbacks. Subscribing happens only here, so if logind is absent at construction,
 * nothing is ever reported.
 */
#include "app/CLogindWatcher.h"

#include <QDBusConnectionInterface>

#include "mainwnd/MainWndMessages.h"
#include "platform/Trace.h"

namespace warden {

namespace {

constexpr const char* kLogindService = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";
constexpr const char* kLogindSession = "org.freedesktop.login1.Session";

}  // namespace

CLogindWatcher::CLogindWatcher(QDBusConnection bus, std::function<void(WParam)> onPower,
                               std::function<void()> onLock)
    : m_onPower(std::move(onPower)), m_onLock(std::move(onLock)) {
    // A disconnected bus has no interface to ask, so it is handled the same way as logind being
    // absent.
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (names == nullptr || !names->isServiceRegistered(kLogindService).value()) {
        Trace("logind not available: suspend and resume are not followed\n");
        return;
    }
    // m_watching reflects only this subscription: a failed Lock subscription is traced but leaves
    // it true.
    m_watching = bus.connect(kLogindService, kLogindPath, kLogindManager, "PrepareForSleep", this,
                             SLOT(OnPrepareForSleep(bool)));
    if (!m_watching) Trace("logind's PrepareForSleep could not be subscribed\n");
    // Any session's object path: locking another session ends a capture
    // too, which costs nothing, while one lock missed would keep it.
    if (m_onLock &&
        !bus.connect(kLogindService, QString(), kLogindSession, "Lock", this, SLOT(OnLock()))) {
        Trace("logind's Lock could not be subscribed\n");
    }
}

void CLogindWatcher::OnPrepareForSleep(bool start) {
    // PrepareForSleep carries true before sleeping and false after waking. An empty callback drops
    // the event.
    if (m_onPower) m_onPower(start ? mainwnd::kPowerSuspend : mainwnd::kPowerResumeAutomatic);
}

void CLogindWatcher::OnLock() {
    if (m_onLock) m_onLock();
}

}  // namespace warden
