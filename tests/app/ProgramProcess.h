#pragma once
// Runs the built program (WARDEN_PROGRAM) as a child process for the
// end-to-end tests.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace warden::test {

namespace fs = std::filesystem;

// A child process of the built program with its own environment, its
// standard error (and output, when given) in files; an entry of `env`
// without '=' removes that variable.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& stderrFile, const fs::path& stdoutFile = {}) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        for (const auto& entry : env) {
            if (entry.find('=') == std::string::npos) {
                ::unsetenv(entry.c_str());
            } else {
                ::putenv(const_cast<char*>(entry.c_str()));
            }
        }
        const int fd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, 2);
        if (!stdoutFile.empty()) {
            const int out = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) ::dup2(out, 1);
        }
        const fs::path program = WARDEN_PROGRAM;
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ~Program() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // Exit code, or -1 when it did not end within `seconds` or died by a signal.
    int Wait(int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    void Terminate() { ::kill(m_pid, SIGTERM); }

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool WaitUntil(const std::function<bool()>& condition, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// A fresh home for each test's program runs: a temporary folder with the
// runtime, config and data folders the environment points the program at.
class ProgramHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/warden-program-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "runtime");
        m_env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string(),
                 "XDG_CONFIG_HOME=" + (m_dir / "config").string(),
                 "XDG_DATA_HOME=" + (m_dir / "data").string(), "WARDEN_TRACE=1"};
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::vector<std::string> m_env;
};

}  // namespace warden::test
