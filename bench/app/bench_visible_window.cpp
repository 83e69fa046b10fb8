// What the shown window costs: the built program on a private X server with
// the xcb platform and every emulated device, the window on one page. After
// it settled, the CPU time of the program and of the X server over a window
// of wall time, from /proc/PID/stat, as percent of one core.

#include <benchmark/benchmark.h>
#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;

// A full pass settles 5 s and measures 20 s; a short one (the test script's
// --benchmark_min_time=0.001) only proves that the run works.
double g_settleSeconds = 5;
double g_measureSeconds = 20;

// The effect index of a static colour in the mouse's profile.
constexpr int kMouseStaticEffect = 3;

enum Page { kMouse, kKeyboard, kMousepad, kMouseStatic };

const char* PageName(int page) {
    switch (page) {
        case kKeyboard:
            return "keyboard";
        case kMousepad:
            return "mousepad";
        default:
            return "mouse";
    }
}

// utime + stime of a process, in clock ticks; -1 when it is gone.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The command name may hold spaces: fields count from its closing ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::atoll(field.c_str());
        if (n == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& entry : env) putenv(const_cast<char*>(entry.c_str()));
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv{const_cast<char*>(WARDEN_PROGRAM)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(WARDEN_PROGRAM, argv.data());
    _exit(127);
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int n = 0; n < 100 && waitpid(pid, &status, WNOHANG) == 0; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// Sets the mouse profile's effect to a static colour; the profiles were
// made by a windowless run in the same data folder.
bool MakeMouseStatic(const fs::path& dataHome) {
    const fs::path folder = dataHome / "VDL-K42 WARDEN" / "mouse";
    std::error_code error;
    bool changed = false;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".Json") continue;
        Json::Value profile;
        std::ifstream in(entry.path());
        if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &profile, nullptr)) continue;
        in.close();
        for (auto& device : profile["Device"])
            device["LightInfo"]["SelectItem"] = kMouseStaticEffect;
        std::ofstream(entry.path()) << profile;
        changed = true;
    }
    return changed;
}

void BM_VisibleWindowCpu(benchmark::State& state) {
    const int page = static_cast<int>(state.range(0));
    warden::test::XvfbServer server("1280x1024x24");
    if (server.Display().empty()) {
        // No Xvfb here: nothing to measure, and nothing failed.
        for (auto _ : state) {
        }
        state.counters["skipped"] = 1;
        return;
    }
    char pattern[] = "/tmp/warden-visible-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    const std::vector<std::string> env{"DISPLAY=" + server.Display(), "QT_QPA_PLATFORM=xcb",
                                       "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
                                       "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                       "XDG_DATA_HOME=" + (dir / "data").string()};
    if (page == kMouseStatic) {
        const pid_t prepare =
            Start({"--emulate", "all", "--screenshot", (dir / "first.png").string()}, env);
        int status = 0;
        waitpid(prepare, &status, 0);
        if (!MakeMouseStatic(dir / "data")) state.SkipWithError("no mouse profile to make static");
    }
    const pid_t program = Start({"--emulate", "all", "--page", PageName(page)}, env);
    std::this_thread::sleep_for(std::chrono::duration<double>(g_settleSeconds));
    double cpu = 0, xCpu = 0;
    for (auto _ : state) {
        const long long program0 = CpuTicks(program), server0 = CpuTicks(server.Pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(g_measureSeconds));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long long program1 = CpuTicks(program), server1 = CpuTicks(server.Pid());
        if (program0 < 0 || program1 < 0) {
            state.SkipWithError("the program ended early");
            break;
        }
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        cpu = 100.0 * static_cast<double>(program1 - program0) / tick / wall;
        xCpu = 100.0 * static_cast<double>(server1 - server0) / tick / wall;
    }
    Stop(program);
    server.Stop();
    fs::remove_all(dir);
    state.counters["cpu_percent"] = cpu;
    state.counters["x_cpu_percent"] = xCpu;
}
// Mouse (breathing), keyboard (colour wheel), mousepad, mouse with a static colour.
BENCHMARK(BM_VisibleWindowCpu)
    ->ArgName("page")
    ->Arg(kMouse)
    ->Arg(kKeyboard)
    ->Arg(kMousepad)
    ->Arg(kMouseStatic)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kMinTime = "--benchmark_min_time=";
        if (std::strncmp(argv[i], kMinTime, std::strlen(kMinTime)) == 0 &&
            std::atof(argv[i] + std::strlen(kMinTime)) < 1.0) {
            g_settleSeconds = 0.5;
            g_measureSeconds = 0.5;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
