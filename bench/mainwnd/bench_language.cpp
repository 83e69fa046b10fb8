// Switching the language as the settings window's pick does (3089): the
// list read, fonts built anew, texts reloaded and stored, key labels
// refreshed, and the next paint's layout, with the four kinds' pages built.
// Budget: one display frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/mainwnd/WindowRig.h"
#include "devices/COrmandelHS6533Device.h"
#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/COrmandelMousePadDevice.h"
#include "platform/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "ui/Messages.h"
#include "ui/testhost/RecordingPainter.h"

namespace warden {
namespace {

void BM_ApplyLanguage(benchmark::State& state) {
    test::TempDir home;
    test::ScopedEnv data("WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data");
    test::ScopedEnv lang("LANG", "C");
    ScopedUserSettings settings(home / "settings.json");
    auto* factory = CControlFactory::GetInstance();
    factory->RegistControl("COrmandelKeyboardDevice", [] { return new COrmandelKeyboardDevice; });
    factory->RegistControl("COrmandelMousePadDevice", [] { return new COrmandelMousePadDevice; });
    factory->RegistControl("COrmandelHS6533Device", [] { return new COrmandelHS6533Device; });
    {
        WindowRig rig(
            "COrmandelMouseDevice", [] { return new COrmandelMouseDevice; }, false);
        RecordingPainter painter;
        int language = 0;
        for (auto _ : state) {
            rig.window->SendMessage(kMsgLanguageChanged, static_cast<WParam>(language), 0);
            rig.host.Paint(*rig.window, painter);
            language = 1 - language;
        }
        if (rig.window->CurrentLanguage() < 0) state.SkipWithError("no language applied");
    }
    for (const char* name :
         {"COrmandelKeyboardDevice", "COrmandelMousePadDevice", "COrmandelHS6533Device"})
        factory->UnregistControl(name);
}
BENCHMARK(BM_ApplyLanguage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace warden
