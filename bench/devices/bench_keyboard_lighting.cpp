// The keyboard's lighting: one step of each effect, the custom player and
// the per-zone pass (a USB frame is 1 ms: a step must stay well below
// 20 us), one frame streamed to the emulator (the bus needs 7 ms for it:
// our own cost must stay below 200 us), and the whole device's CPU share
// while it runs an effect for 10 s with no window (below 1 %).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/KeyboardEffects.h"
#include "emulator/CTypist.h"
#include "emulator/CVirtualDevice.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"

namespace warden {
namespace {

// One effect step per iteration, with the clock moved 36 ms between steps so time-driven effects
// advance.
void BM_KeyboardEffectStep(benchmark::State& state) {
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    LightingEngine engine;
    engine.SetZoneCount(lighting::kKeyboardKeys);
    KeyboardEffects effects(engine);
    const auto effect = static_cast<uint8_t>(state.range(0));
    engine.SetSettings({.selectItem = effect, .light = 4, .speed = 2, .fx = 1, .multiColor = 1});
    effects.Prepare(effect);
    // Presses keys 0, 9, ..., 117 (14 keys), so that effects which react to presses have something
    // to draw.
    for (int key = 0; key < 126; key += 9) effects.OnKeyEvent(key, 1);
    for (auto _ : state) {
        effects.Step();
        clock.Advance(36);
        // Reading one zone keeps the step from being optimised away.
        benchmark::DoNotOptimize(engine.GetZoneColour(51));
    }
}
// Effects 0 to 24, one run each.
BENCHMARK(BM_KeyboardEffectStep)->DenseRange(0, 24);

// A two-step custom sequence; each iteration runs one pass and moves the clock 2 ms.
void BM_KeyboardCustomPass(benchmark::State& state) {
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    LightingEngine engine;
    engine.SetZoneCount(lighting::kKeyboardKeys);
    const std::vector<LightEffectStep> steps{
        {.mode = 4, .brightness = 4, .speed = 4, .red = 200, .time = 500},
        {.mode = 2, .brightness = 3, .speed = 2, .multiColor = 1, .time = 500}};
    for (auto _ : state) {
        engine.RunCustomPass(steps);
        clock.Advance(2);
    }
}
BENCHMARK(BM_KeyboardCustomPass);

void BM_KeyboardZonePass(benchmark::State& state) {
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    LightingEngine engine;
    engine.SetZoneCount(lighting::kKeyboardKeys);
    std::vector<LightZoneRecord> zones(lighting::kKeyboardKeys);
    for (size_t i = 0; i < zones.size(); ++i) {
        // Modes cycle 0 to 4 across zones and multi-colour alternates, so the pass meets a mix of
        // modes; every zone is present.
        zones[i] = {.mode = static_cast<uint8_t>(i % 5),
                    .brightness = 4,
                    .speed = 2,
                    .multiColor = static_cast<uint8_t>(i % 2),
                    .present = 1};
    }
    for (auto _ : state) {
        engine.RunZonePass(zones);
        clock.Advance(2);
    }
}
BENCHMARK(BM_KeyboardZonePass);

// An emulated keyboard with the program's keyboard device on its command
// interface; profiles go to a fresh temporary folder.
struct KeyboardRig {
    // Members are built in this order: the backend is installed by `scoped` before `Plug` runs,
    // and the device comes last.
    std::filesystem::path home;
    std::shared_ptr<EmulatedHidBackend> backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend scoped{backend};
    std::unique_ptr<CVirtualDevice> keyboard =
        CVirtualDevice::Plug(*backend, EmulatedKind::Keyboard);
    std::unique_ptr<COrmandelKeyboardDevice> device = std::make_unique<COrmandelKeyboardDevice>();

    explicit KeyboardRig(benchmark::State& state) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "warden-bench-XXXXXX").string();
        // If mkdtemp fails, `home` stays empty and XDG_DATA_HOME is set to an empty value.
        if (mkdtemp(pattern.data()) != nullptr) home = pattern;
        // Overwrites the variable for the whole process, and it stays set after the rig is gone.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        device->SetDeviceFolderName("keyboard");
        device->SetProfileBaseName("20260101120000");
        device->SetLightConfigBaseName("tavix_light");
        device->SetZoneCount(126);
        DeviceCatalogueEntry slot;
        slot.deviceKind = kKindKeyboard;
        slot.interfaceRole = kRoleCommand;
        slot.devicePath = keyboard ? keyboard->CommandPath() : "";
        // OpenCommand must return 1; otherwise the run is marked skipped, though the constructor
        // still finishes.
        if (!keyboard || device->OpenCommand(slot) != 1) {
            state.SkipWithError("emulated keyboard could not be opened");
        }
    }
    // The device is reset by hand, because members are destroyed only after this body, which would
    // be after its folder has been removed.
    ~KeyboardRig() {
        device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

void BM_KeyboardFrameStream(benchmark::State& state) {
    KeyboardRig rig(state);
    LightFrameStream stream;
    ChannelLightSender sender(rig.device->CommandChannel());
    // 378 = 3 x 126 bytes.
    std::vector<uint8_t> frame(378);
    uint32_t now = 0;
    for (auto _ : state) {
        // Only one byte changes per frame; at now = 378 the index wraps and byte 0 flips back.
        frame[now % frame.size()] ^= 0x5A;  // every frame differs from the last
        stream.Deliver(sender, frame, now++);
    }
    // Every `Deliver` call must count as a delivered frame.
    if (stream.FramesDelivered() != static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("frames were lost");
    // The emulator's total since the rig was made, not a count for the loop alone.
    state.counters["frames"] = static_cast<double>(rig.keyboard->Firmware().LightFrameCount());
}
BENCHMARK(BM_KeyboardFrameStream);

// RUSAGE_SELF sums every thread of the process.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The device on an emulated keyboard for 10 s with effect `range(0)`; for
// the press effects someone types on the keyboard meanwhile.
void BM_KeyboardLightingCpu(benchmark::State& state) {
    KeyboardRig rig(state);
    const auto effect = static_cast<uint32_t>(state.range(0));
    rig.device->OnConnected();
    rig.device->OpenNotification(rig.keyboard->NotificationPath());
    // The effect sits in the low byte, with 4, 2 and 1 in the next three bytes; effect 21 packs to
    // 0x01020415.
    rig.device->SetLightInfo(effect | (4u << 8) | (2u << 16) | (1u << 24), 0x00FF0001u, 0);
    std::unique_ptr<CTypist> typist;
    // Effects 19 to 21 get a typist; of the two arguments only 21 does.
    if (effect >= 19 && effect <= 21) typist = std::make_unique<CTypist>(*rig.keyboard, 126);
    for (auto _ : state) {
        const double cpuBefore = CpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        const size_t framesBefore = rig.keyboard->Firmware().LightFrameCount();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        // Percent of one core over the measured wall time.
        state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpuBefore) / wall;
        state.counters["frames_per_s"] =
            static_cast<double>(rig.keyboard->Firmware().LightFrameCount() - framesBefore) / wall;
    }
    typist.reset();
}
// A single 10 s measurement for each of effects 0 and 21.
BENCHMARK(BM_KeyboardLightingCpu)->Arg(0)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace warden
