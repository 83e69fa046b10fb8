// The profile list at its largest plausible size: 1,000 profiles of one
// device. Loading the list and switching the selected profile must each fit
// in one 60 Hz frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/FileSteps.h"
#include "profiles/JsonFile.h"
#include "profiles/MouseProfiledata.h"
#include "profiles/ProfileStore.h"
#include "transport/DeviceCatalogue.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDefaults = fs::path(WARDEN_SOURCE_DIR) / "data/DefaultData/mouse.Json";

// A user folder whose list names `count` profiles, each with its file.
class BigFolder {
public:
    explicit BigFolder(int count) {
        std::string pattern = (fs::temp_directory_path() / "warden-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_folder = pattern;
        Json::Value profile = warden::ReadJsonValue(kDefaults);
        Json::Value list(Json::objectValue);
        for (int i = 0; i < count; ++i) {
            const std::string uuid = "2026_01_01_00_00_00_" + std::to_string(1000 + i);
            profile["profilename"] = "profile" + std::to_string(i + 1);
            profile["profileUUID"] = uuid;
            warden::StoreJsonFile(m_folder / (uuid + ".Json"), profile);
            Json::Value entry;
            entry["profilename"] = profile["profilename"];
            entry["profileUUID"] = uuid;
            entry["profileislink"] = 0;
            entry["profilelinkmame"] = "";
            list["profilelist"].append(entry);
        }
        list["profileselect"] = 0;
        warden::StoreJsonFile(m_folder / "ProfileList.ini", list);
    }
    ~BigFolder() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    const fs::path& Path() const { return m_folder; }

private:
    fs::path m_folder;
};

std::unique_ptr<BigFolder> MakeFolder(int count) {
    // Setting the scene needs no durability.
    warden::ScopedFileStepHook fast([](warden::FileStep step, const fs::path&) {
        return step == warden::FileStep::Sync || step == warden::FileStep::SyncFolder
                   ? warden::kFileStepSkip
                   : warden::kFileStepGo;
    });
    return std::make_unique<BigFolder>(count);
}

void BM_ProfileListLoad(benchmark::State& state) {
    const auto folder = MakeFolder(static_cast<int>(state.range(0)));
    warden::ProfileStore store;
    store.SetDeviceKind(warden::kKindMouse);
    store.SetFolders(folder->Path(), kDefaults);
    for (auto _ : state) {
        if (!store.Load().Ok() || store.Count() != state.range(0)) state.SkipWithError("load");
    }
}
BENCHMARK(BM_ProfileListLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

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
