// The profile strip with 1,000 profiles: from the list file to a filled and
// selected drop-down list, within one 60 Hz frame.

#include <benchmark/benchmark.h>

#include "../profiles/BigProfileFolder.h"
#include "panels/CDeviceProfileUI.h"
#include "transport/DeviceCatalogue.h"
#include "ui/controls/CComboUI.h"

namespace {

void BM_ProfileListLoad(benchmark::State& state) {
    const auto folder = warden::bench::MakeFolder(static_cast<int>(state.range(0)));
    warden::CDeviceProfileUI strip;
    auto* combo = new warden::CComboUI();
    combo->SetName("device_profile_combo");
    strip.Add(combo);
    strip.SetDeviceKind(warden::kKindMouse);
    strip.SetFolders(folder->Path(), warden::bench::kDefaults);
    for (auto _ : state) {
        strip.LoadProfileList();
        if (combo->GetCount() != state.range(0)) state.SkipWithError("not filled");
    }
}
BENCHMARK(BM_ProfileListLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
