// Host-side cost of writing a whole profile to the emulated mouse: the
// settings block, the key table, a full macro memory and the four shooting
// patterns, read from their files as the program does. The bus needs at least 1 ms per frame; our
// own share must stay under 20 microseconds a frame and 3 ms in all. A manual clock takes out the
// 10 ms pause before each EndConfig.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/COrmandelMouseDevice.h"
#include "emulator/CVirtualDevice.h"
#include "macros/MacroFiles.h"
#include "macros/MacroList.h"
#include "macros/ShootPatterns.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"

namespace warden {
namespace {

constexpr int kMacros = 10;
constexpr int kEventsPerMacro = 100;  // 16 + 6 x 10 + 4 x 1000 = 4076 of 4096 bytes
constexpr int kGuns = 4;

// Macro files that fill the mouse's macro memory and the four default guns
// (180 events each: a 2920-byte shoot image).
bool FillUserFolder(const std::filesystem::path& folder, const std::filesystem::path& defaults) {
    for (int m = 0; m < kMacros; ++m) {
        if (AddMacro(folder).empty()) return false;
        MacroRecord events;
        for (int e = 0; e < kEventsPerMacro; ++e) {
            events.push_back({kEventKey, e % 2 == 0, static_cast<uint8_t>(4 + e % 26), e});
        }
        if (!SaveMacroEvents(folder, m, events)) return false;
    }
    for (int gun = 0; gun < kGuns; ++gun) {
        if (!ResetGun(folder, defaults, gun)) return false;
    }
    return true;
}

struct Rig {
    std::string userData;
    ManualClock clock{1000};
    ScopedClock scopedClock{clock};
    std::shared_ptr<EmulatedHidBackend> backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend scoped{backend};
    std::unique_ptr<CVirtualDevice> mouse = CVirtualDevice::Plug(*backend, EmulatedKind::Mouse);
    COrmandelMouseDevice device;

    explicit Rig(benchmark::State& state) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "warden-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) userData = pattern;
        setenv("XDG_DATA_HOME", userData.c_str(), 1);
        setenv("WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data", 1);
        DeviceCatalogueEntry slot;
        slot.deviceKind = kKindMouse;
        slot.devicePath = mouse ? mouse->CommandPath() : "";
        device.SetKeyCount(10);
        device.SetZoneCount(6);
        device.SetDeviceFolderName("mouse");
        device.SetProfileBaseName("bench");
        if (!mouse || device.OpenCommand(slot) != 1) {
            state.SkipWithError("emulated mouse could not be opened");
            return;
        }
        device.ReadKeyLayout();
        device.LoadCurrentProfile();
        if (!FillUserFolder(device.UserFolder(), device.DefaultFolder())) {
            state.SkipWithError("macro and gun files could not be written");
        }
    }
    ~Rig() {
        std::error_code ignored;
        std::filesystem::remove_all(userData, ignored);
    }
};

void BM_MouseApplyProfile(benchmark::State& state) {
    Rig rig(state);
    size_t frames = 0;
    for (auto _ : state) {
        const size_t before = rig.mouse->Firmware().FrameCount();
        const bool ok = rig.device.Send(0, 0, 1, 0, 0) == kResultOk &&
                        rig.device.SendKeys(0) == kResultOk && rig.device.WriteMacros() == 0 &&
                        rig.device.WriteShootPatterns() == 0;
        if (!ok) {
            state.SkipWithError("profile write failed");
            break;
        }
        frames = rig.mouse->Firmware().FrameCount() - before;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MouseApplyProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace warden
