// Packing a full macro memory, and loading a folder of 50 macro files then
// packing them, as WriteMacros does before it sends anything.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "macros/ImageUpload.h"
#include "macros/MacroFiles.h"
#include "macros/MacroImage.h"
#include "macros/MacroList.h"

namespace {

namespace fs = std::filesystem;
using namespace warden;

// 50 macros filling 255 units of 128 bytes: 16 + 6 x 50 + 4 x 8081 = 32,640.
std::vector<MacroRecord> FullMemory() {
    // 8081 events dealt round robin over 50 macros: 8081 = 50 x 161 + 31, so macros 0 to 30 get
    // 162 events and the rest 161.
    constexpr size_t kMacros = 50;
    constexpr size_t kEvents = 8081;
    std::vector<MacroRecord> records(kMacros);
    for (size_t i = 0; i < kEvents; ++i) {
        records[i % kMacros].push_back(
            {kEventKey, i % 2 == 0, static_cast<uint8_t>(4 + i % 26), static_cast<int32_t>(i)});
    }
    return records;
}

void BM_PackMacroImage(benchmark::State& state) {
    const std::vector<MacroRecord> records = FullMemory();
    for (auto _ : state) {
        // The same records are packed on every iteration.
        auto image = PackMacroImage(records);
        benchmark::DoNotOptimize(image);
    }
    // Per the sum above, this should read 32,640.
    state.counters["bytes"] = static_cast<double>(MacroImageSize(records));
}
BENCHMARK(BM_PackMacroImage)->Unit(benchmark::kMicrosecond);

void BM_LoadAndPackMacros(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "warden-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    const std::vector<MacroRecord> records = FullMemory();
    for (size_t i = 0; i < records.size(); ++i) {
        // Return values are ignored here; a failed write shows up only as a smaller image.
        AddMacro(folder);
        SaveMacroEvents(folder, static_cast<int>(i), records[i]);
    }
    for (auto _ : state) {
        // Each iteration reads all 50 files again before packing.
        auto image = PackMacroImage(LoadMacroRecords(folder));
        benchmark::DoNotOptimize(image);
    }
    // Removes the folder even when the benchmark was skipped after setup.
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadAndPackMacros)->Unit(benchmark::kMillisecond);

}  // namespace
