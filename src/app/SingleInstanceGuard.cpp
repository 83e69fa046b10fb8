/*
 * Keeps one running instance per folder and name through an exclusive flock on a lock file, and
 * lets later starts reach that instance through a Unix socket beside the lock. The first start
 * claims the lock with TryClaim. Listen then opens the socket and a worker thread that serves one
 * connection at a time. A tab-separated message line goes to the deliver callback, and a command
 * line request goes to the CLI handler, whose encoded answer is written back. Later starts connect
 * through ConnectToFirst to use SendToFirst or AskFirst. StopListening, which the destructor also
 * runs, wakes the worker through an eventfd, stops it and removes the socket file.
 */
#include "app/SingleInstanceGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/Clock.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "platform/hid/HidWait.h"

namespace warden {
namespace {

// A request line: a command line's arguments (profile names included) fit.
constexpr size_t kMaxLine = 8192;
// An answer line: a device list, with room to spare.
constexpr size_t kMaxAnswer = 1 << 20;
// Pause after a failed accept (out of descriptors), instead of spinning.
constexpr int kAcceptRetryMs = 50;
// A peer that connects and dawdles must not stall the listener: the whole
// request must arrive within this bound.
constexpr uint32_t kPeerReadBoundMs = 200;

// The address is zeroed first, so a shorter path keeps a terminating zero byte; a path that would
// fill sun_path completely is refused because no room would remain for that byte.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string text = path.string();
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (text.size() >= sizeof address.sun_path) {
        Trace("single instance: socket path too long: %s\n", text.c_str());
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size());
    return true;
}

// Accepts a field only when all of it is a number that fits T: "12" parses, while "", "12a", or
// "-1" for an unsigned T are refused.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Loops because send may write only part of the data. MSG_NOSIGNAL turns a peer that hung up into
// a failed call instead of a SIGPIPE, and a send of zero bytes also counts as failure, so the loop
// cannot stall.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(std::filesystem::path folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name)) {}

// The socket file is removed while the lock is still held, so a newer instance cannot take the
// lock and create its socket before this one deletes it.
SingleInstanceGuard::~SingleInstanceGuard() {
    StopListening();
    if (m_lockFd >= 0) ::close(m_lockFd);
}

std::filesystem::path SingleInstanceGuard::SocketPath() const {
    return m_folder / (m_name + ".sock");
}

// A guard that already holds the lock answers First without reopening the file. Only EWOULDBLOCK,
// meaning another open file holds the lock, gives Second; an empty folder, a failed open
// (O_NOFOLLOW makes a symbolic link there fail) or any other lock error gives Failed. On success
// the descriptor stays in m_lockFd, since closing it would release the flock.
SingleInstanceGuard::Claim SingleInstanceGuard::TryClaim() {
    if (m_lockFd >= 0) return Claim::First;
    if (m_folder.empty()) {
        Trace(
            "single instance: no private runtime folder; running without the "
            "single-instance guard\n");
        return Claim::Failed;
    }
    const std::string lockPath = (m_folder / (m_name + ".lock")).string();
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Trace("single instance: cannot open %s: %s\n", lockPath.c_str(), std::strerror(errno));
        return Claim::Failed;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_lockFd = fd;
        return Claim::First;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Claim::Second;
    Trace("single instance: cannot lock %s: %s\n", lockPath.c_str(), std::strerror(error));
    return Claim::Failed;
}

// Returns a connected descriptor that the caller closes, or -1. Only the 20 ms pauses count toward
// waited: a patienceMs of 50 makes tries after 0, 20, 40 and 60 ms of sleep, four in all, and a
// patienceMs of 0 makes one.
int SingleInstanceGuard::ConnectToFirst(uint32_t patienceMs) const {
    sockaddr_un address;
    if (!FillAddress(SocketPath(), address)) return -1;
    constexpr uint32_t kRetryMs = 20;
    for (uint32_t waited = 0;; waited += kRetryMs) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            Trace("single instance: socket: %s\n", std::strerror(errno));
            return -1;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        const int error = errno;
        ::close(fd);
        if (waited >= patienceMs) {
            Trace("single instance: running instance unreachable: %s\n", std::strerror(error));
            return -1;
        }
        Sleep(kRetryMs);  // on the process clock
    }
}

// Writes one line of name, wParam and lParam separated by tabs, for example "x\t2\t0" and a
// newline, then closes without waiting for any reply; true only means the bytes were written.
bool SingleInstanceGuard::SendToFirst(const std::string& messageName, uintptr_t wParam,
                                      intptr_t lParam, uint32_t patienceMs) const {
    const int fd = ConnectToFirst(patienceMs);
    if (fd < 0) return false;
    const bool sent = WriteAll(
        fd, messageName + "\t" + std::to_string(wParam) + "\t" + std::to_string(lParam) + "\n");
    ::close(fd);
    if (!sent) Trace("single instance: sending to the running instance failed\n");
    return sent;
}

CliAnswer SingleInstanceGuard::AskFirst(const std::vector<std::string>& args,
                                        uint32_t answerBoundMs, uint32_t patienceMs) const {
    const int fd = ConnectToFirst(patienceMs);
    if (fd < 0) return CliFailure("the running instance cannot be reached");
    const std::string request =
        std::string(kCliRequestName) + "\t" + EncodeCliArguments(args) + "\n";
    // The listener takes at most kMaxLine characters before the newline, so a request longer than
    // kMaxLine + 1 bytes (8193) is refused here rather than dropped there.
    if (request.size() > kMaxLine + 1 || !WriteAll(fd, request)) {
        ::close(fd);
        return CliFailure("the request cannot be sent to the running instance");
    }
    std::string line;
    char buffer[4096];
    HidWait wait(answerBoundMs);
    HidAbortEvent neverAborted;
    HidWaitResult ready = HidWaitResult::Ready;
    // The loop ends on a newline, on more than kMaxAnswer bytes, on a timeout or on end of stream;
    // the one HidWait bounds all passes together.
    while (line.find('\n') == std::string::npos && line.size() <= kMaxAnswer) {
        // An instance that answered and closed reports both: the answer counts.
        ready = wait.Wait(fd, POLLIN, neverAborted, -1);
        if (ready != HidWaitResult::Ready && ready != HidWaitResult::Failed) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    const size_t end = line.find('\n');
    // Without a newline, the last wait picks the reason: TimedOut means the bound passed, and
    // anything else means the peer closed or reading stopped.
    if (end == std::string::npos) {
        if (line.size() > kMaxAnswer)
            return CliFailure("the running instance's answer is too long");
        return CliFailure(ready == HidWaitResult::TimedOut
                              ? "the running instance did not answer in time"
                              : "the running instance closed without an answer");
    }
    auto answer = DecodeCliAnswer(std::string_view(line).substr(0, end));
    if (!answer) return CliFailure("the running instance gave a malformed answer");
    return *answer;
}

// Only the lock holder listens. A second call made while already listening returns true and keeps
// the first call's names and callbacks. The listening socket is non-blocking, so an accept for a
// peer that has already gone fails instead of blocking the worker.
bool SingleInstanceGuard::Listen(std::vector<std::string> acceptedNames, Deliver deliver,
                                 CliHandler cli) {
    if (m_lockFd < 0 || m_listenFd >= 0) return m_listenFd >= 0;
    sockaddr_un address;
    if (!FillAddress(SocketPath(), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        Trace("single instance: socket: %s\n", std::strerror(errno));
        return false;
    }
    // We hold the lock, so a socket file here is a leftover of a crashed run.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        Trace("single instance: cannot listen on %s: %s\n", address.sun_path, std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        Trace("single instance: no eventfd: %s\n", std::strerror(errno));
        ::close(fd);
        return false;
    }
    // These members are set only after every step has succeeded, so a failed Listen leaves the
    // guard not listening and StopListening does nothing.
    m_listenFd = fd;
    m_accepted = std::move(acceptedNames);
    m_deliver = std::move(deliver);
    m_cli = std::move(cli);
    m_listener.Start(this, [this](WorkerContext context) { ListenLoop(context); });
    return true;
}

void SingleInstanceGuard::StopListening() {
    if (m_listenFd < 0) return;
    // The listener sleeps until a peer connects or this wakes it; the
    // eventfd stays readable, so it cannot go back to sleep before it sees
    // the stop event.
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) != sizeof one) Trace("single instance: wake failed\n");
    m_listener.Stop();
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = -1;
    m_wakeFd = -1;
    std::error_code error;
    std::filesystem::remove(SocketPath(), error);
}

// Connections are served one after another on the worker thread. While one is served, including a
// CLI handler waiting for the UI thread, later peers wait in the backlog of 8.
void SingleInstanceGuard::ListenLoop(WorkerContext context) {
    while (!context.stop->IsSet()) {
        pollfd entries[] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int ready = ::poll(entries, 2, -1);
        if (ready > 0 && (entries[1].revents & POLLIN) != 0) continue;  // stopping
        if (ready < 0 && errno == EINTR) continue;
        const int client = ready > 0 ? ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC) : -1;
        if (client < 0) {
            // Out of descriptors or a broken socket: pause instead of spinning.
            context.stop->Wait(kAcceptRetryMs);
            continue;
        }
        ServeConnection(client);
        ::close(client);
    }
}

// Reads one line within kPeerReadBoundMs, allowing up to kMaxLine characters before the newline;
// bytes after the newline are ignored. A line that starts with the CLI request name and a tab goes
// to ServeCli. Any other line must be name, tab, unsigned wParam, tab, signed lParam, as in
// "x\t2\t-1".
void SingleInstanceGuard::ServeConnection(int client) {
    std::string line;
    char buffer[128];
    // The bound runs on the process clock; stopping the listener (its wake
    // descriptor) cuts the read short too.
    HidWait wait(kPeerReadBoundMs);
    HidAbortEvent neverAborted;
    while (line.find('\n') == std::string::npos && line.size() <= kMaxLine) {
        // A peer that wrote and hung up reports both: what it wrote still counts.
        const HidWaitResult ready = wait.Wait(client, POLLIN, neverAborted, m_wakeFd);
        if (ready != HidWaitResult::Ready && ready != HidWaitResult::Failed) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    const size_t end = line.find('\n');
    if (end == std::string::npos || end > kMaxLine) {
        Trace("single instance: dropped an incomplete or oversized request\n");
        return;
    }
    std::string_view text(line.data(), end);
    if (text.starts_with(std::string(kCliRequestName) + "\t")) {
        ServeCli(client, text.substr(kCliRequestName.size() + 1));
        return;
    }
    const size_t tab1 = text.find('\t');
    // tab2 stays npos when there is no first tab, so this one check catches lines with no tab or
    // only one.
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : text.find('\t', tab1 + 1);
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    if (tab2 == std::string_view::npos ||
        !ParseNumber(text.substr(tab1 + 1, tab2 - tab1 - 1), wParam) ||
        !ParseNumber(text.substr(tab2 + 1), lParam)) {
        Trace("single instance: dropped a malformed request\n");
        return;
    }
    const std::string_view name = text.substr(0, tab1);
    // Only names given to Listen are delivered, and the callback receives the name's registered
    // message number rather than its text.
    for (const auto& accepted : m_accepted) {
        if (accepted == name) {
            m_deliver(RegisterWindowMessage(name), wParam, lParam);
            return;
        }
    }
    Trace("single instance: dropped a request for an unknown message\n");
}

// The CLI handler runs on the listener thread and holds it until it returns. Nothing is written
// back for undecodable arguments or when there is no handler, so the client sees the connection
// close.
void SingleInstanceGuard::ServeCli(int client, std::string_view arguments) {
    auto args = DecodeCliArguments(arguments);
    if (!args || !m_cli) {
        Trace("single instance: dropped a malformed or unexpected command line request\n");
        return;
    }
    // A client that stops reading must not hold the listener: the answer
    // has a bound to leave in.
    const timeval sendBound{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendBound, sizeof sendBound);
    if (!WriteAll(client, EncodeCliAnswer(m_cli(std::move(*args))) + "\n")) {
        Trace("single instance: the command line's answer could not be sent\n");
    }
}

}  // namespace warden
