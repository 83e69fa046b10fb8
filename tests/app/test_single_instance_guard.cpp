/*
 * Tests the guard that lets one process claim a name in a folder and lets later processes pass a
 * message with two parameters to it over a local Unix socket. Each test gets a fresh folder under
 * /tmp. The first guard calls TryClaim and then Listen, giving the message names it accepts and a
 * Deliver callback. A later guard's TryClaim reports Second, and its SendToFirst writes to the
 * first guard's socket. Recorder stores deliveries under a mutex and signals a condition variable
 * that WaitFor waits on, and raw socket writes stand in for peers that send bad or unfinished
 * requests.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/SingleInstanceGuard.h"
#include "platform/Clock.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

// One delivery as the Deliver callback got it: the message number and its two parameters.
struct Received {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

class SingleInstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the six X characters in place, so the pattern is a writable array, not
        // a literal.
        char pattern[] = "/tmp/warden-guard-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    // Removes the folder together with any lock or socket files the guards left behind.
    void TearDown() override { fs::remove_all(m_folder); }

    SingleInstanceGuard::Deliver Recorder() {
        // Notifies after every push so a waiting WaitFor rechecks the count.
        return [this](uint32_t message, uintptr_t wParam, intptr_t lParam) {
            std::lock_guard lock(m_mutex);
            m_received.push_back({message, wParam, lParam});
            m_changed.notify_all();
        };
    }
    // Waits (bounded) until `count` messages arrived; returns what arrived.
    std::vector<Received> WaitFor(size_t count) {
        std::unique_lock lock(m_mutex);
        // Gives up after 5 seconds even when fewer messages came, so callers check the size and a
        // missing delivery fails instead of hanging.
        m_changed.wait_for(lock, std::chrono::seconds(5),
                           [&] { return m_received.size() >= count; });
        return m_received;
    }
    // Sends raw bytes as a misbehaving local peer would.
    void SendRaw(const SingleInstanceGuard& guard, const std::string& bytes) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most sizeof minus one bytes, so the zero-filled address keeps its terminator.
        std::strncpy(address.sun_path, guard.SocketPath().c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The whole string goes in one write, and closing right after it ends the stream for the
        // listener.
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    fs::path m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Received> m_received;
};

TEST_F(SingleInstanceGuardTest, SecondClaimWakesTheFirstWithItsParameters) {
    SingleInstanceGuard first(m_folder, "VDL-K42 WARDEN");
    // Claiming comes before Listen here, as in every test.
    ASSERT_EQ(first.TryClaim(), SingleInstanceGuard::Claim::First);
    ASSERT_TRUE(first.Listen({"VDL-K42 WARDEN"}, Recorder()));

    SingleInstanceGuard second(m_folder, "VDL-K42 WARDEN");
    EXPECT_EQ(second.TryClaim(), SingleInstanceGuard::Claim::Second);
    EXPECT_TRUE(second.SendToFirst("VDL-K42 WARDEN", 0, 1));

    const auto received = WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    // The listener hands over the number RegisterWindowMessage gives for the accepted name, not
    // the name itself.
    EXPECT_EQ(received[0].message, RegisterWindowMessage("VDL-K42 WARDEN"));
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, 1);
}

TEST_F(SingleInstanceGuardTest, LockIsFreedWhenTheFirstEndsAndStaleSocketIsReplaced) {
    {
        SingleInstanceGuard first(m_folder, "W");
        ASSERT_EQ(first.TryClaim(), SingleInstanceGuard::Claim::First);
    }
    // A crashed run leaves its socket file behind.
    { std::ofstream(m_folder / "W.sock") << "stale"; }
    SingleInstanceGuard next(m_folder, "W");
    ASSERT_EQ(next.TryClaim(), SingleInstanceGuard::Claim::First);
    ASSERT_TRUE(next.Listen({"W"}, Recorder()));
    SingleInstanceGuard other(m_folder, "W");
    EXPECT_EQ(other.TryClaim(), SingleInstanceGuard::Claim::Second);
    // A negative lParam checks that signed values arrive unchanged.
    EXPECT_TRUE(other.SendToFirst("W", 3, -4));
    const auto received = WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].lParam, -4);
    next.StopListening();
    // Stopping the listener removes its socket file.
    EXPECT_FALSE(fs::exists(m_folder / "W.sock"));
}

TEST_F(SingleInstanceGuardTest, DropsMalformedAndUnknownRequests) {
    TraceCapture traces;
    SingleInstanceGuard first(m_folder, "W");
    ASSERT_EQ(first.TryClaim(), SingleInstanceGuard::Claim::First);
    ASSERT_TRUE(first.Listen({"W"}, Recorder()));
    // Each string breaks one rule: a missing field, a wParam that is not a number, no closing
    // newline, a name not given to Listen, and an lParam too large to hold.
    for (const char* bytes :
         {"W\t0\n", "W\tx\t1\n", "W\t0\t1", "Other\t0\t1\n", "W\t0\t99999999999999999999999\n"}) {
        SendRaw(first, bytes);
    }
    // 4096 bytes with neither tab nor newline; with the five above this makes six drops.
    SendRaw(first, std::string(4096, 'A'));
    SendRaw(first, "W\t7\t1\n");  // the listener still serves well-formed requests
    const auto received = WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 7u);
    EXPECT_GE(traces.Count("single instance: dropped"), 6u);
}

TEST_F(SingleInstanceGuardTest, DawdlingPeerIsDroppedWhenItsBoundPassesOnTheClock) {
    // A manual clock starting at 1000, installed so the guard's bound on a request follows Advance
    // rather than real time.
    ManualClock clock(1000);
    ScopedClock useClock(clock);
    SingleInstanceGuard first(m_folder, "W");
    ASSERT_EQ(first.TryClaim(), SingleInstanceGuard::Claim::First);
    ASSERT_TRUE(first.Listen({"W"}, Recorder()));

    // Connects, starts a request and never finishes it.
    const int dawdler = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, first.SocketPath().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(dawdler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Two of the three fields and no newline, so the request never completes.
    ASSERT_EQ(::write(dawdler, "W\t1", 3), 3);
    while (clock.WaiterCount() == 0) std::this_thread::yield();

    SingleInstanceGuard second(m_folder, "W");
    ASSERT_EQ(second.TryClaim(), SingleInstanceGuard::Claim::Second);
    // Queued behind the dawdler until its 200 ms have passed on the clock.
    EXPECT_TRUE(second.SendToFirst("W", 7, 1));
    // Advancing 200 reaches the dawdler's bound; only then is it dropped and the queued request
    // read.
    clock.Advance(200);
    const auto received = WaitFor(1);
    ::close(dawdler);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 7u);
}

TEST_F(SingleInstanceGuardTest, SendWithoutRunningInstanceFailsWithinPatience) {
    SingleInstanceGuard lonely(m_folder, "W");
    // With no listener the send must give up and return false within the given patience of 40.
    EXPECT_FALSE(lonely.SendToFirst("W", 0, 1, 40));
}

TEST_F(SingleInstanceGuardTest, UnusableFolderFails) {
    // A folder whose parent is missing is not created, so the claim fails; an empty path fails as
    // well.
    SingleInstanceGuard guard(m_folder / "missing" / "deeper", "W");
    EXPECT_EQ(guard.TryClaim(), SingleInstanceGuard::Claim::Failed);
    SingleInstanceGuard none(fs::path(), "W");
    EXPECT_EQ(none.TryClaim(), SingleInstanceGuard::Claim::Failed);
}

}  // namespace
}  // namespace warden
