// Giving a keyboard key another function on its page: the routing of a
// media choice and of "key_butt_keysave" into the key panel, the keyboard
// storing the code and rebuilding its 126 key labels and tool tips. The
// figure to hold: well inside one 16.7 ms display frame (< 5 ms). And the
// UI thread's share of "key_butt_prosave", whose writes go to the device's
// I/O worker (< 1 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "bench/mainwnd/WindowRig.h"
#include "devices/COrmandelKeyboardDevice.h"
#include "emulator/CVirtualDevice.h"
#include "emulator/FirmwareConfig.h"
#include "macros/MacroImage.h"
#include "tests/support/FullMacroImage.h"
#include "tests/support/TempDir.h"
#include "transport/DeviceIdOverrides.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"

namespace warden {
namespace {

void BM_KeyApplyAndRelabel(benchmark::State& state) {
    test::TempDir home;
    test::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().string());
    DeviceIdOverrides::Set(kKindKeyboard, {0x320F, 0x5A01});
    WindowRig rig(
        "COrmandelKeyboardDevice", [] { return new COrmandelKeyboardDevice; }, false);
    CMainWnd& window = *rig.window;
    auto keyboard = CVirtualDevice::Plug(*rig.backend, EmulatedKind::Keyboard);
    for (int i = 0; i < 10000 && window.VisibleEntryCount() != 1; ++i) {
        rig.host.Pump();
        rig.host.AdvanceTime(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    rig.host.AdvanceTime(600);  // the connection's 500 ms: layout and profile read
    auto* device = dynamic_cast<COrmandelKeyboardDevice*>(window.SelectedDevice());
    for (int i = 0; i < 10000 && device && device->GetKeyAssignments().empty(); ++i) {
        rig.host.Pump();
        rig.host.AdvanceTime(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    CPaintManagerUI& pm = window.GetPaintManager();
    const auto find = [&](const char* name) { return pm.FindSubControlByName(device, name); };
    CControlUI* tab = device ? find("key_Op_tab") : nullptr;
    CControlUI* media = device ? find("keyset_media_combo") : nullptr;
    CControlUI* save = device ? find("key_butt_keysave") : nullptr;
    if (tab == nullptr || media == nullptr || save == nullptr ||
        device->GetKeyAssignments().size() != COrmandelKeyboardDevice::kUiKeys) {
        state.SkipWithError("no keyboard page with its key panel");
        return;
    }
    static_cast<COptionUI*>(tab->GetInterface("Option"))->Selected(true);
    pm.SendNotify(find("key_64"), DUI_MSGTYPE_CLICK);
    static_cast<CComboUI*>(find("keyset_function_combo")->GetInterface("Combo"))->SelectItem(7);
    auto* mediaCombo = static_cast<CComboUI*>(media->GetInterface("Combo"));
    int item = 0;
    for (auto _ : state) {
        item = (item + 1) % 18;
        mediaCombo->SelectItem(item);  // applied at once, as "key_butt_keysave"
        pm.SendNotify(save, DUI_MSGTYPE_CLICK);
    }
    const KeyAssignmentRecord& key = device->GetKeyAssignments()[64];
    state.counters["stored"] = key.kind == 0x30 ? 1 : 0;
    DeviceIdOverrides::Clear();
}
BENCHMARK(BM_KeyApplyAndRelabel)->Unit(benchmark::kMillisecond);

// "key_butt_prosave" on a keyboard (126 keys) whose macro memory takes a
// full image (583 frames): the handler saves the profile and queues the
// image and the key table on the keyboard's I/O worker. The figure is the
// handler's time on the UI thread; the image must reach the keyboard whole
// before the next round, or the run is an error.
void BM_KeySaveUiThread(benchmark::State& state) {
    using WallClock = std::chrono::steady_clock;
    test::TempDir home;
    test::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().string());
    DeviceIdOverrides::Set(kKindKeyboard, {0x320F, 0x5A01});
    WindowRig rig(
        "COrmandelKeyboardDevice", [] { return new COrmandelKeyboardDevice; }, false);
    CMainWnd& window = *rig.window;
    FirmwareConfig config = KeyboardFirmware();
    config.macroUnits = test::kFullMacroUnits;
    auto keyboard = CVirtualDevice::Plug(*rig.backend, EmulatedKind::Keyboard, config);
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            rig.host.Pump();
            rig.host.AdvanceTime(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    COrmandelKeyboardDevice* device = nullptr;
    pumpUntil([&] {
        device = dynamic_cast<COrmandelKeyboardDevice*>(window.SelectedDevice());
        return device != nullptr;
    });
    rig.host.AdvanceTime(600);  // the connection's 500 ms
    CControlUI* store =
        device ? window.GetPaintManager().FindSubControlByName(device, "key_butt_prosave")
               : nullptr;
    if (store == nullptr || !pumpUntil([&] { return !device->IsLongWriteBusy(); }) ||
        device->GetKeyAssignments().size() != COrmandelKeyboardDevice::kUiKeys) {
        state.SkipWithError("no keyboard page with its key panel");
        DeviceIdOverrides::Clear();
        return;
    }
    const std::optional<std::vector<uint8_t>> image =
        PackMacroImage(test::WriteFullMacroFolder(device->UserFolder()));
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        window.GetPaintManager().SendNotify(store, DUI_MSGTYPE_CLICK);
        const double ms =
            std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
        if (!pumpUntil([&] { return !device->IsLongWriteBusy(); })) {
            state.SkipWithError("the write did not end");
            break;
        }
        const std::vector<uint8_t> memory = keyboard->Firmware().MacroMemory();
        if (!image || memory.size() < image->size() ||
            !std::equal(image->begin(), image->end(), memory.begin())) {
            state.SkipWithError("image not stored");
            break;
        }
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["max_ui_ms"] = worstMs;
    DeviceIdOverrides::Clear();
}
BENCHMARK(BM_KeySaveUiThread)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace warden
