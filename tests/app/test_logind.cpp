/*
 * Runs CLogindWatcher and BroadcastLightingControl against a dbus-daemon started for each test.
 * One connection named "logind" may claim org.freedesktop.login1 and send its signals, and another
 * named "watcher" is handed to the code under test. Qt's event loop is pumped until the callbacks
 * have reported, and every test is skipped when the daemon cannot start.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <vector>

#include "app/CLightingBroadcast.h"
#include "app/CLogindWatcher.h"
#include "mainwnd/MainWndMessages.h"
#include "platform/Trace.h"

namespace warden {
namespace {

// A private bus daemon; one connection of the test owns logind's name on it.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        // --nofork keeps the daemon as this child so kill() reaches it, and --print-address writes
        // its bus address on stdout.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        // Readiness means the address line has arrived; either wait failing within 3 s skips the
        // test.
        if (!m_daemon.waitForStarted(3000) || !m_daemon.waitForReadyRead(3000)) {
            GTEST_SKIP() << "dbus-daemon not available";
        }
        // trimmed() drops the newline after the address.
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    void TearDown() override {
        // Qt reuses a connection by name, so both names are dropped here to let the next test
        // connect afresh to its own daemon.
        QDBusConnection::disconnectFromBus("logind");
        QDBusConnection::disconnectFromBus("watcher");
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
    QDBusConnection Connect(const char* name) {
        return QDBusConnection::connectToBus(m_address, QString::fromUtf8(name));
    }
    // Pumps events in 10 ms slices for up to 3000 ms, then tests the condition once more so a
    // result that arrives on the last pass still counts.
    template <typename Condition>
    static bool ProcessUntil(Condition done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    QProcess m_daemon;
    QString m_address;
};

TEST_F(PrivateBus, PrepareForSleepBecomesSuspendAndResume) {
    QDBusConnection logind = Connect("logind");
    ASSERT_TRUE(logind.isConnected());
    ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
    std::vector<WParam> events;
    // The watcher is built after the name is registered; with the name unowned it does not watch,
    // as WithoutLogindNothingIsFollowed shows.
    const CLogindWatcher watcher(Connect("watcher"),
                                 [&](WParam event) { events.push_back(event); });
    ASSERT_TRUE(watcher.IsWatching());
    // true is sent before false, so the expected order is suspend first, then resume.
    for (bool start : {true, false}) {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
        signal << start;
        ASSERT_TRUE(logind.send(signal));
    }
    ASSERT_TRUE(ProcessUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0], mainwnd::kPowerSuspend);
    EXPECT_EQ(events[1], mainwnd::kPowerResumeAutomatic);
}

TEST_F(PrivateBus, ASessionLockIsReported) {
    QDBusConnection logind = Connect("logind");
    ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
    int locks = 0;
    // The empty second callback ignores power events; the third one counts locks.
    const CLogindWatcher watcher(
        Connect("watcher"), [](WParam) {}, [&] { ++locks; });
    ASSERT_TRUE(watcher.IsWatching());
    // Our session's path is not known to the watcher: any session counts.
    const QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/login1/session/_32", "org.freedesktop.login1.Session", "Lock");
    ASSERT_TRUE(logind.send(signal));
    ASSERT_TRUE(ProcessUntil([&] { return locks == 1; }));
}

TEST_F(PrivateBus, WithoutLogindNothingIsFollowed) {
    TraceCapture traces;
    // Nothing registers org.freedesktop.login1 here, so the name has no owner.
    const CLogindWatcher watcher(Connect("watcher"), [](WParam) {});
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_TRUE(traces.Contains("logind not available"));
}

TEST_F(PrivateBus, LightingControlGoesOutOnlyWithABus) {
    TraceCapture traces;
    // A connected bus is enough for success, even with nobody listening.
    EXPECT_TRUE(BroadcastLightingControl(Connect("watcher"), 0));
    // A QDBusConnection made from a name alone is not connected, so the broadcast fails and leaves
    // the "no session bus" trace.
    EXPECT_FALSE(BroadcastLightingControl(QDBusConnection("not-connected"), 1));
    EXPECT_TRUE(traces.Contains("no session bus"));
}

}  // namespace
}  // namespace warden
