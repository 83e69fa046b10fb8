/*
 * Turns the listed termination signals into a single call of the exit callback on the UI thread.
 * The handler only counts the signal and writes its number into a non-blocking pipe. A socket
 * notifier on the pipe's read end drains the pipe and calls the callback. The handlers are
 * installed only after the pipe and notifier exist, and they are restored before the pipe is
 * closed.
 */
#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "platform/Trace.h"

namespace warden {

namespace {

// Only async-signal-safe state: the pipe's ends and a count of signals.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_received{0};

void OnSignal(int number) {
    // The first signal sees a count of 0 and goes on. Any later signal, even after the callback
    // has run, ends the process at once with status 128 plus the signal number.
    if (g_received.fetch_add(1) > 0) _exit(128 + number);
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onRequest)
    : m_onRequest(std::move(onRequest)) {
    // Non-blocking ends keep the handler's write and the drain loop from ever blocking.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Trace("termination signals keep their default handling: no pipe\n");
        return;
    }
    g_received = 0;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnPipeReadable(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SA_RESTART lets system calls the signal interrupts resume instead of failing.
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &m_previous[i]);
    m_installed = true;
}

TerminationSignals::~TerminationSignals() {
    if (!m_installed) return;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &m_previous[i], nullptr);
    m_notifier.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::OnPipeReadable() {
    char byte = 0;
    bool any = false;
    while (read(g_pipe[0], &byte, 1) == 1) any = true;
    if (!any) return;
    Trace("signal %d: leaving through the exit path\n", byte);
    // With the notifier off, the callback cannot run twice; further signals exit through the
    // handler.
    m_notifier->setEnabled(false);
    m_onRequest();
}

}  // namespace warden
