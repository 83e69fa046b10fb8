// The profile list at its largest plausible size: 1,000 profiles of one
// device. Loading the list and switching the selected profile must each fit
// in one 60 Hz frame. (BM_ProfileListLoad, file to filled list control, is
// in bench/panels.)

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "BigProfileFolder.h"
#include "profiles/MouseProfiledata.h"
#include "profiles/ProfileStore.h"
#include "transport/DeviceCatalogue.h"

namespace {

using warden::bench::kDefaults;
using warden::bench::MakeFolder;

void BM_ProfileStoreLoad(benchmark::State& state) {
    const auto folder = MakeFolder(static_cast<int>(state.range(0)));
    warden::ProfileStore store;
    store.SetDeviceKind(warden::kKindMouse);
    store.SetFolders(folder->Path(), kDefaults);
    for (auto _ : state) {
        if (!store.Load().Ok() || store.Count() != state.range(0)) state.SkipWithError("load");
    }
}
BENCHMARK(BM_ProfileStoreLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

// The user picks another of 1,000 profiles: the selection is written (with
// its syncs) and the device loads that profile.
void BM_ProfileSwitch(benchmark::State& state) {
    const auto folder = MakeFolder(1000);
    warden::ProfileStore store;
    store.SetDeviceKind(warden::kKindMouse);
    store.SetFolders(folder->Path(), kDefaults);
    store.Load();
    warden::CMouseProfiledata data;
    data.SetDefaultPath(kDefaults);
    int position = 0;
    for (auto _ : state) {
        position = (position + 337) % 1000;
        if (!store.Select(position).Ok()) state.SkipWithError("select");
        data.SetProfilePath(store.ProfileFile(position));
        data.LoadProfile(store.ProfileFile(position));
        benchmark::DoNotOptimize(data.GetDPIStages());
    }
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
