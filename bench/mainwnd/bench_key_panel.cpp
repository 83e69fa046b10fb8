// Giving a keyboard key another function on its page: the routing of a
// media choice and of "key_butt_keysave" into the key panel, the keyboard
// storing the code and rebuilding its 126 key labels and tool tips. The
// figure to hold: well inside one 16.7 ms display frame (< 5 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/mainwnd/WindowRig.h"
#include "devices/COrmandelKeyboardDevice.h"
#include "emulator/CVirtualDevice.h"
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

}  // namespace
}  // namespace warden
