// The macro editor of the keyboard page while it records and saves. The
// figures to hold: a recorded key event into a macro of 1999 rows, from the
// hook message reaching the window to the row shown, < 1 ms (16 events fit
// in one 16.7 ms frame); saving a macro of 2000 rows < 20 ms (every manual
// edit saves, and a human notices 100 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/mainwnd/WindowRig.h"
#include "devices/COrmandelKeyboardDevice.h"
#include "emulator/CVirtualDevice.h"
#include "macros/MacroFiles.h"
#include "platform/RegisteredMessages.h"
#include "tests/support/TempDir.h"
#include "transport/DeviceIdOverrides.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {
namespace {

// The keyboard page with its macro editor showing one macro of `rows` rows;
// null (the state skipped) when the page did not come up.
struct MacroRig {
    explicit MacroRig(int rows)
        : rig(
              "COrmandelKeyboardDevice", [] { return new COrmandelKeyboardDevice; }, false) {
        // The window-only capture's note on the first recording is confirmed.
        rig.host.SetIdleHandler([this] {
            for (TestHost::Window* native : rig.host.Windows()) {
                if (auto* box = dynamic_cast<CMsgWnd*>(&native->client)) box->Close(IDOK);
            }
        });
        keyboard = CVirtualDevice::Plug(*rig.backend, EmulatedKind::Keyboard);
        for (int i = 0; i < 10000 && rig.window->VisibleEntryCount() != 1; ++i) Step();
        rig.host.AdvanceTime(600);  // the connection's 500 ms: layout and profile read
        device = dynamic_cast<COrmandelKeyboardDevice*>(rig.window->SelectedDevice());
        for (int i = 0; i < 10000 && device && device->Profile().GetProfilePath().empty(); ++i)
            Step();
        CControlUI* tab = device ? Find("macro_Op_tab") : nullptr;
        CControlUI* item = device ? Find("MacroControlItem") : nullptr;
        panel = item
                    ? static_cast<CMacroControlUI*>(item->GetInterface(CMacroControlUI::kClassName))
                    : nullptr;
        if (tab == nullptr || panel == nullptr || !panel->AddMacro()) {
            panel = nullptr;
            return;
        }
        static_cast<COptionUI*>(tab->GetInterface("Option"))->Selected(true);
        SaveMacroEvents(device->UserFolder(), 0, MacroRecord(rows, {kEventKey, true, 4, 10}));
        panel->LoadSelectedMacro();
    }
    ~MacroRig() { rig.host.SetIdleHandler({}); }
    void Step() {
        rig.host.Pump();
        rig.host.AdvanceTime(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    CControlUI* Find(const char* name) {
        return rig.window->GetPaintManager().FindSubControlByName(device, name);
    }

    test::TempDir home;
    test::ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    WindowRig rig;
    std::unique_ptr<CVirtualDevice> keyboard;
    COrmandelKeyboardDevice* device = nullptr;
    CMacroControlUI* panel = nullptr;
};

void BM_RecordKeyEvent(benchmark::State& state) {
    DeviceIdOverrides::Set(kKindKeyboard, {0x320F, 0x5A01});
    {
        MacroRig macro(kMaxRecordedRows - 1);
        if (macro.panel == nullptr || !macro.rig.window->StartRecording(0, {})) {
            state.SkipWithError("no keyboard page with its macro editor");
        } else {
            const uint32_t message = RegisterWindowMessage(hook::kKeyboardMacroMessage);
            auto* rows =
                static_cast<CListUI*>(macro.Find("macro_action_list")->GetInterface("List"));
            hook::KeyboardRecord record{0x41, 0x1E, 0, 0, 0};
            bool press = true;
            for (auto _ : state) {
                macro.rig.window->SendMessage(message, press ? hook::kKeyDown : hook::kKeyUp,
                                              reinterpret_cast<LParam>(&record));
                state.PauseTiming();
                if (rows->GetCount() != kMaxRecordedRows) {
                    state.SkipWithError("the event was not recorded");
                    break;
                }
                rows->RemoveAt(kMaxRecordedRows - 1);
                press = !press;
                state.ResumeTiming();
            }
            macro.rig.window->StopCapture("done");
        }
    }
    DeviceIdOverrides::Clear();
}
BENCHMARK(BM_RecordKeyEvent)->Unit(benchmark::kMicrosecond);

void BM_SaveMacro2000(benchmark::State& state) {
    DeviceIdOverrides::Set(kKindKeyboard, {0x320F, 0x5A01});
    {
        MacroRig macro(kMaxRecordedRows);
        if (macro.panel == nullptr || macro.panel->RowCount() != kMaxRecordedRows) {
            state.SkipWithError("no keyboard page with its macro editor");
        } else {
            for (auto _ : state) {
                if (!macro.panel->SaveSelectedMacro()) {
                    state.SkipWithError("the macro was not saved");
                    break;
                }
            }
        }
    }
    DeviceIdOverrides::Clear();
}
BENCHMARK(BM_SaveMacro2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace warden
