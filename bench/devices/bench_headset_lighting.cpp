// The headset's lighting frame: one lighting pass that finds the frame
// changed, makes its twelve output reports and sends them to the emulated
// headset. The lighting tick is 1 ms and the bus needs about 12 ms for the
// twelve control transfers: our own cost must stay below 20 us (2 % of a
// tick).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "devices/COrmandelHS6533Device.h"
#include "emulator/CVirtualDevice.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"

namespace warden {
namespace {

// An emulated headset with the program's headset device on its command
// interface; profiles go to a fresh temporary folder.
struct HeadsetRig {
    std::filesystem::path home;
    std::shared_ptr<EmulatedHidBackend> backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend scoped{backend};
    std::unique_ptr<CVirtualDevice> headset = CVirtualDevice::Plug(*backend, EmulatedKind::Headset);
    std::unique_ptr<COrmandelHS6533Device> device = std::make_unique<COrmandelHS6533Device>();

    explicit HeadsetRig(benchmark::State& state) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "warden-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) home = pattern;
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        device->SetDeviceFolderName("HD");
        device->SetProfileBaseName("20260101120000");
        device->SetZoneCount(13);
        DeviceCatalogueEntry slot;
        slot.deviceKind = kKindHeadset;
        slot.interfaceRole = kRoleCommand;
        slot.devicePath = headset ? headset->CommandPath() : "";
        if (!headset || device->OpenCommand(slot) != 1) {
            state.SkipWithError("emulated headset could not be opened");
        }
    }
    ~HeadsetRig() {
        device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

void BM_HeadsetLightFrame(benchmark::State& state) {
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    HeadsetRig rig(state);
    LightingEngine& engine = rig.device->Engine();
    engine.SetSettings({.selectItem = 3, .light = 4, .speed = 2, .red = 255, .green = 128});
    const size_t before = rig.headset->Firmware().LightReportCount();
    uint8_t shade = 0;
    for (auto _ : state) {
        // One zone changes, so every pass has a new frame to send.
        engine.SetZone(shade % 13, {shade, 128, 0}, 255);
        ++shade;
        clock.Advance(1);
        benchmark::DoNotOptimize(rig.device->LightingPass(clock.TickCount()));
    }
    const size_t sent = rig.headset->Firmware().LightReportCount() - before;
    if (sent < 12 * static_cast<size_t>(state.iterations()) / 2) {
        state.SkipWithError("frames were not sent");
    }
    state.counters["reports"] = static_cast<double>(sent);
}
BENCHMARK(BM_HeadsetLightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace warden
