/*
 * Tests the one-line wire encoding of command-line arguments and answers, and how a second
 * SingleInstanceGuard forwards a request to the first. It covers a working first instance, a
 * silent one, malformed replies and no listener at all. RawListener binds the guard's socket path
 * itself to act as a misbehaving first instance. Each test makes its own TempDir, so socket paths
 * never collide between tests.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "app/CliWire.h"
#include "app/SingleInstanceGuard.h"
#include "platform/Clock.h"
#include "support/ClockDriver.h"
#include "support/TempDir.h"

namespace warden {
namespace {

// Tabs, a newline, quotes, a backslash and multibyte UTF-8 in one argument check that the encoding
// escapes anything that could break the line.
const std::vector<std::string> kTrickyArgs{"--apply-profile", "mouse",
                                           "tab\there\nnewline \"quoted\" Grüße 游戏 \\"};

// A socket bound where the running instance's would be, as a peer that
// misbehaves: it answers `reply` raw (or nothing) to the first connection.
class RawListener {
public:
    explicit RawListener(const std::filesystem::path& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most size minus one keeps sun_path terminated, since the zeroed struct
        // supplies the last byte.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(m_fd, 4) == 0;
    }
    ~RawListener() {
        // Joins the answering thread before closing the listening socket it accepts on.
        if (m_server.joinable()) m_server.join();
        ::close(m_fd);
    }
    bool Bound() const { return m_bound; }
    // Accepts one connection, reads its request line, writes `reply`, closes.
    void AnswerOnce(std::string reply) {
        // reply is captured by value, so the thread owns its copy after AnswerOnce returns.
        m_server = std::thread([this, reply] {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0) return;
            char buffer[256];
            std::string request;
            // Reads up to the request's newline or EOF, so the reply goes out only after the whole
            // request has arrived.
            while (request.find('\n') == std::string::npos) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            for (size_t sent = 0; sent < reply.size();) {
                // MSG_NOSIGNAL stops a client that has already closed from raising SIGPIPE in the
                // test process; send may write only part, hence the loop.
                const ssize_t n =
                    ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        });
    }

private:
    int m_fd = -1;
    bool m_bound = false;
    std::thread m_server;
};

TEST(CliWire, ArgumentsAndAnswersTravelIntactInOneLine) {
    const std::string line = EncodeCliArguments(kTrickyArgs);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(DecodeCliArguments(line), kTrickyArgs);
    const CliAnswer answer{3, "out\tput\nline 游戏\n", "err\n"};
    const std::string encoded = EncodeCliAnswer(answer);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    const auto back = DecodeCliAnswer(encoded);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->exitCode, 3);
    EXPECT_EQ(back->out, answer.out);
    EXPECT_EQ(back->err, answer.err);
    // An array holding a number is rejected as arguments, and an exit of 256 is rejected as an
    // answer.
    EXPECT_FALSE(DecodeCliArguments("[\"a\", 1]").has_value());
    EXPECT_FALSE(DecodeCliAnswer("{\"exit\": 256, \"stdout\": \"\", \"stderr\": \"\"}"));
}

TEST(CliRequests, TheRunningInstanceAnswersWithItsHandlersResult) {
    test::TempDir folder;
    SingleInstanceGuard first(folder.Path(), "W");
    ASSERT_EQ(first.TryClaim(), SingleInstanceGuard::Claim::First);
    ASSERT_TRUE(first.Listen({"W"}, {}, [](std::vector<std::string> args) {
        // Echoes the last argument and the count, so the test sees the arguments arrive intact:
        // three arguments give "3".
        return CliAnswer{0, args.back(), std::to_string(args.size())};
    }));
    SingleInstanceGuard second(folder.Path(), "W");
    ASSERT_EQ(second.TryClaim(), SingleInstanceGuard::Claim::Second);
    const CliAnswer answer = second.AskFirst(kTrickyArgs, 2000);
    EXPECT_EQ(answer.exitCode, 0) << answer.err;
    EXPECT_EQ(answer.out, kTrickyArgs.back());
    EXPECT_EQ(answer.err, "3");
}

TEST(CliRequests, ASilentInstanceGivesOneWhenTheBoundPassesOnTheClock) {
    test::TempDir folder;
    SingleInstanceGuard guard(folder.Path(), "W");
    RawListener silent(guard.SocketPath());  // takes connections, never answers
    ASSERT_TRUE(silent.Bound());
    ManualClock clock(1000);
    // AskFirst reads the manual clock, so its bound of 15000 passes on that clock rather than in
    // real time.
    ScopedClock useClock(clock);
    const CliAnswer answer =
        test::RunPastTimeouts(clock, [&] { return guard.AskFirst(kTrickyArgs, 15000); });
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_NE(answer.err.find("did not answer in time"), std::string::npos) << answer.err;
    // The clock starts at 1000, so passing the 15000 bound means at least 1000 + 15000 = 16000
    // ticks.
    EXPECT_GE(clock.TickCount(), 16000u);
}

TEST(CliRequests, BadAnswersGiveOneWithTheReason) {
    const struct {
        const char* name;
        std::string reply;
        const char* reason;
    } cases[] = {
        {"notJson", "exit 0\n", "malformed answer"},
        {"exitOutOfRange", "{\"exit\": -1, \"stdout\": \"\", \"stderr\": \"\"}\n", "malformed"},
        {"noNewline", "{\"exit\": 0, \"stdout\": \"\", \"stderr\": \"\"}", "without an answer"},
        {"oversized", std::string((1 << 20) + 10, 'x'), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and listener for each case keep one case's socket from affecting the
        // next.
        test::TempDir folder;
        SingleInstanceGuard guard(folder.Path(), "W");
        RawListener peer(guard.SocketPath());
        ASSERT_TRUE(peer.Bound());
        peer.AnswerOnce(c.reply);
        const CliAnswer answer = guard.AskFirst({"--list"}, 5000);
        EXPECT_EQ(answer.exitCode, 1);
        EXPECT_NE(answer.err.find(c.reason), std::string::npos) << answer.err;
    }
}

TEST(CliRequests, NoInstanceListeningGivesOne) {
    test::TempDir folder;
    const SingleInstanceGuard guard(folder.Path(), "W");
    const CliAnswer answer = guard.AskFirst({"--list"}, 2000, 0);
    EXPECT_EQ(answer.exitCode, 1);
    // With nothing bound at the socket path, the reason given is that the instance cannot be
    // reached, not a timeout.
    EXPECT_NE(answer.err.find("cannot be reached"), std::string::npos);
}

}  // namespace
}  // namespace warden
