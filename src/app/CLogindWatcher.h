#pragma once
// Suspend and resume from logind: PrepareForSleep(true) on the system bus
// becomes the power event 4 (suspend), PrepareForSleep(false) 18 (resume).
// A session's Lock (the screen locker's cue) is reported too: nothing may
// stay captured behind a locked screen. Without a bus or without logind
// nothing is followed (traced once).

#include <QDBusConnection>
#include <QObject>
#include <functional>

#include "ui/Messages.h"

namespace warden {

class CLogindWatcher : public QObject {
    Q_OBJECT

public:
    // `onPower` receives the event (4 or 18), `onLock` a session's Lock,
    // on the Qt thread.
    CLogindWatcher(QDBusConnection bus, std::function<void(WParam event)> onPower,
                   std::function<void()> onLock = {});

    // True when the signal is subscribed.
    bool IsWatching() const { return m_watching; }

private slots:
    void OnPrepareForSleep(bool start);
    void OnLock();

private:
    std::function<void(WParam)> m_onPower;
    std::function<void()> m_onLock;
    bool m_watching = false;
};

}  // namespace warden
