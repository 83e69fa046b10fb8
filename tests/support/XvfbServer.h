#pragma once
// A private X server for one test: Xvfb started on a display number of its
// own choosing (-displayfd), ended when the object goes. The screen is
// 640x480 unless the test needs more (the main window is 1000x640).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace warden::test {

class XvfbServer {
public:
    explicit XvfbServer(const std::string& screen = "640x480x24") {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        const std::string fd = std::to_string(pipeFds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   screen.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        if (m_pid > 0) m_display = ReadDisplayNumber(pipeFds[0]);
        close(pipeFds[0]);
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when Xvfb is missing or did not start.
    const std::string& Display() const { return m_display; }
    // The server's process, -1 when it is not running.
    pid_t Pid() const { return m_display.empty() ? -1 : m_pid; }

    // Ends the server (the connections to it are lost).
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }

private:
    // The display number Xvfb writes once it accepts connections; the bound
    // only keeps a broken host from hanging the test.
    static std::string ReadDisplayNumber(int fd) {
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 200) <= 0) continue;
            char c = 0;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return number.empty() ? std::string{} : ":" + number;
            number += c;
        }
        return {};
    }

    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace warden::test
