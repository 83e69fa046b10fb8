// `vdl-k42-warden --emulate all --list --json` as a script runs it: a whole
// process each time, from start to exit, standalone (no instance running)
// and answered by a running `--emulate all` instance.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Private folders for one run of the benchmark, removed afterwards.
class Home {
public:
    Home() {
        char pattern[] = "/tmp/warden-cli-bench-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) m_dir = pattern;
        fs::create_directories(m_dir / "runtime");
        fs::permissions(m_dir / "runtime", fs::perms::owner_all);
        m_env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string(),
                 "XDG_CONFIG_HOME=" + (m_dir / "config").string(),
                 "XDG_DATA_HOME=" + (m_dir / "data").string()};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (!text.starts_with("XDG_") && !text.starts_with("QT_QPA_PLATFORM=") &&
                !text.starts_with("WARDEN_TRACE=")) {
                m_env.push_back(text);
            }
        }
    }
    ~Home() {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Starts the program with `args`, its output and errors thrown away.
    pid_t Start(const std::vector<std::string>& args) const {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv{const_cast<char*>(WARDEN_PROGRAM)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& entry : m_env) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, WARDEN_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // Runs the program to its end; its exit code, -1 when it did not run.
    // `cpuMs` (when given) gets the CPU time it used, user and system.
    int Run(const std::vector<std::string>& args, double* cpuMs = nullptr) const {
        const pid_t pid = Start(args);
        int status = 0;
        rusage usage{};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
        if (cpuMs != nullptr) {
            *cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        }
        return WEXITSTATUS(status);
    }

private:
    fs::path m_dir;
    std::vector<std::string> m_env;
};

const std::vector<std::string> kList{"--emulate", "all", "--list", "--json"};

// Wall time per process; the counter "process_cpu_ms" is the CPU time each
// process used (on a loaded machine the wall time waits for a core too).
void MeasureList(benchmark::State& state, const Home& home) {
    double cpuMs = 0;
    for (auto _ : state) {
        double used = 0;
        if (home.Run(kList, &used) != 0) {
            state.SkipWithError("--list failed");
            return;
        }
        cpuMs += used;
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter(cpuMs / static_cast<double>(state.iterations()));
}

void BM_CliListStandalone(benchmark::State& state) {
    const Home home;
    MeasureList(state, home);
}

void BM_CliListRunningInstance(benchmark::State& state) {
    const Home home;
    const pid_t instance = home.Start({"--emulate", "all"});
    // Ready once it answers (bounded: about 30 s).
    bool ready = false;
    for (int i = 0; i < 300 && !ready; ++i) {
        ready = home.Run(kList) == 0;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ready) {
        MeasureList(state, home);
    } else {
        state.SkipWithError("the instance did not answer");
    }
    ::kill(instance, SIGTERM);
    ::waitpid(instance, nullptr, 0);
}

BENCHMARK(BM_CliListStandalone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliListRunningInstance)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
