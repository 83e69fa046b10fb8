#pragma once
// Suspend and resume from logind: PrepareForSleep(true) on the system bus
// becomes the power event 4 (suspend), PrepareForSleep(false) 18 (resume).
// Without a bus or without logind nothing is followed (traced once).

#include <QDBusConnection>
#include <QObject>
#include <functional>

#include "ui/Messages.h"

namespace warden {

class CLogindWatcher : public QObject {
    Q_OBJECT

public:
    // `onPower` receives the event (4 or 18) on the Qt thread.
    CLogindWatcher(QDBusConnection bus, std::function<void(WParam event)> onPower);

    // True when the signal is subscribed.
    bool IsWatching() const { return m_watching; }

private slots:
    void OnPrepareForSleep(bool start);

private:
    std::function<void(WParam)> m_onPower;
    bool m_watching = false;
};

}  // namespace warden
