#pragma once
// SIGTERM, SIGINT and SIGHUP (logout, Ctrl-C, a service manager stopping us)
// become a request to leave through the program's own exit path, so that
// worker threads are stopped and the tray icon removed instead of the process
// dying mid-transfer. The handler only writes a byte to a pipe the UI thread
// watches; a second signal while that exit still runs ends the process at
// once.

#include <signal.h>

#include <array>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace warden {

class TerminationSignals {
public:
    // Installs the handlers. `onRequest` runs on the UI thread once for the
    // first signal. Without a pipe the default handlers stay (traced).
    explicit TerminationSignals(std::function<void()> onRequest);
    // Puts the previous handlers back and closes the pipe.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

private:
    void OnPipeReadable();

    std::function<void()> m_onRequest;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::array<struct sigaction, kSignals.size()> m_previous{};
    bool m_installed = false;
};

}  // namespace warden
