// The main window with the real discovery thread against emulated devices:
// how long a plugged device takes to show its page, and what the running
// program costs while it waits hidden with a device present.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "audio/CCircleProgressUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "bench/mainwnd/WindowRig.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/COrmandelUSBDevice.h"
#include "emulator/CVirtualDevice.h"
#include "macros/MacroImage.h"
#include "mainwnd/CMainWnd.h"
#include "panels/CDeviceOptionUI.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "tests/support/FullMacroImage.h"
#include "tests/support/TempDir.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/testhost/TestHost.h"

namespace warden {
namespace {

using WallClock = std::chrono::steady_clock;

// Plug to entry shown, through the discovery thread's 100 ms passes and the
// window's handling of the arrival. The mouse page is the device base class
// standing in for the mouse kind.
void BM_PlugToPageShown(benchmark::State& state) {
    // The discovery thread waits on the real clock: its 100 ms passes are
    // part of what is measured.
    WindowRig rig(
        "COrmandelMouseDevice", [] { return new COrmandelUSBDevice; }, true);
    std::unique_ptr<CVirtualDevice> mouse;
    const auto waitFor = [&](int visible) {
        while (rig.window->VisibleEntryCount() != visible) {
            rig.host.Pump();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        if (!mouse) {
            mouse = CVirtualDevice::Plug(*rig.backend, EmulatedKind::Mouse);
        } else {
            mouse->Replug();
        }
        waitFor(1);
        const double ms =
            std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        mouse->Unplug();
        waitFor(0);
        state.ResumeTiming();
    }
    state.counters["max_ms"] = worstMs;
}
BENCHMARK(BM_PlugToPageShown)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);

// One DPI edit on the mouse page, through the routing and the mouse kind,
// into the emulated mouse's memory (a whole configuration transaction).
void BM_RoutedDpiChange(benchmark::State& state) {
    test::TempDir home;
    test::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().string());
    WindowRig rig(
        "COrmandelMouseDevice", [] { return new COrmandelMouseDevice; }, false);
    CMainWnd& window = *rig.window;
    auto mouse = CVirtualDevice::Plug(*rig.backend, EmulatedKind::Mouse);
    for (int i = 0; i < 10000 && window.VisibleEntryCount() != 1; ++i) {
        rig.host.Pump();
        rig.host.AdvanceTime(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    rig.host.AdvanceTime(600);  // the connection's 500 ms
    rig.host.Pump();
    COrmandelUSBDevice* device = window.SelectedDevice();
    CControlUI* edit = device != nullptr
                           ? window.GetPaintManager().FindSubControlByName(device, "DPI_edit_2")
                           : nullptr;
    if (edit == nullptr) {
        state.SkipWithError("no mouse page");
        return;
    }
    const size_t before = mouse->Firmware().ConfigTransactions();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        edit->SetText(high ? "5200" : "800");
        window.GetPaintManager().SendNotify(edit, "killfocus");
    }
    state.counters["transactions"] =
        static_cast<double>(mouse->Firmware().ConfigTransactions() - before);
}
BENCHMARK(BM_RoutedDpiChange)->Unit(benchmark::kMicrosecond);

// The longest gap of the UI event loop while a full macro image (583
// frames) goes to an emulated mouse that takes 1 ms per frame. The figure
// is the benchmark's time; the overlay must show and hide and the mouse
// must hold the image byte for byte, or the run is an error.
void BM_UiStallDuringMacroUpload(benchmark::State& state) {
    test::TempDir home;
    test::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().string());
    WindowRig rig(
        "COrmandelMouseDevice", [] { return new COrmandelMouseDevice; }, true);
    CMainWnd& window = *rig.window;
    auto mouse =
        CVirtualDevice::Plug(*rig.backend, EmulatedKind::Mouse, test::FullMacroMouseFirmware());
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            rig.host.Pump();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    };
    COrmandelUSBDevice* device = nullptr;
    pumpUntil([&] { return (device = window.SelectedDevice()) != nullptr; });
    rig.host.AdvanceTime(600);  // the connection's 500 ms
    if (device == nullptr || !pumpUntil([&] { return !device->IsLongWriteBusy(); })) {
        state.SkipWithError("no mouse page");
        return;
    }
    const std::vector<MacroRecord> records = test::WriteFullMacroFolder(device->UserFolder());
    const std::optional<std::vector<uint8_t>> image = PackMacroImage(records);
    if (!image) {
        state.SkipWithError("no macro image");
        return;
    }
    mouse->SetFrameDelay(std::chrono::milliseconds(1));
    CControlUI* overlay = window.GetPaintManager().FindControl("setting_progress");
    double worstMs = 0;
    double uploadMs = 0;
    for (auto _ : state) {
        bool overlayShown = false;
        const auto start = WallClock::now();
        device->WriteProfile({kWriteMacros, true});
        auto last = WallClock::now();
        double longest = std::chrono::duration<double, std::milli>(last - start).count();
        while (device->IsLongWriteBusy() || overlay->IsVisible()) {
            rig.host.Pump();
            overlayShown = overlayShown || overlay->IsVisible();
            const auto now = WallClock::now();
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        uploadMs = std::chrono::duration<double, std::milli>(last - start).count();
        const std::vector<uint8_t> memory = mouse->Firmware().MacroMemory();
        if (!overlayShown || memory.size() < image->size() ||
            !std::equal(image->begin(), image->end(), memory.begin())) {
            state.SkipWithError("overlay not shown or image not stored");
            return;
        }
        worstMs = std::max(worstMs, longest);
        state.SetIterationTime(longest / 1000.0);
    }
    state.counters["max_gap_ms"] = worstMs;
    state.counters["upload_ms"] = uploadMs;
}
BENCHMARK(BM_UiStallDuringMacroUpload)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#ifdef WARDEN_PROGRAM
// CPU time (user + system clock ticks) of process `pid` so far.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// The program waiting in the tray (minimised without one) with an emulated
// mouse present, over 10 s.
void BM_IdleCpuHiddenMouse(benchmark::State& state) {
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(WARDEN_PROGRAM, WARDEN_PROGRAM, "--emulate", "mouse", "--tray", nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));  // start-up and arrival
        const long before = CpuTicks(pid);
        const auto start = WallClock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long ticks = CpuTicks(pid) - before;
        const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * static_cast<double>(ticks) /
                                        static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    }
}
BENCHMARK(BM_IdleCpuHiddenMouse)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace warden
