// Importing a macro file at the import cap (1 MiB) into a list of 49
// macros, as "macro_btn_import" does on the UI thread: the bounded read, the
// parse, the atomic copy and the list rewrite. Budget: 100 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "macros/MacroFiles.h"
#include "macros/MacroList.h"
#include "platform/AtomicFile.h"
#include "platform/JsonFile.h"

namespace {

namespace fs = std::filesystem;
using namespace warden;

// A macro file of key events just under `cap` bytes.
std::string MacroFileOfSize(uintmax_t cap) {
    MacroRecord events;
    std::string text;
    for (size_t step = 4096; step > 0; step /= 2) {
        for (;;) {
            MacroRecord more = events;
            for (size_t i = 0; i < step; ++i)
                more.push_back({kEventKey, more.size() % 2 == 0,
                                static_cast<uint8_t>(4 + more.size() % 26),
                                static_cast<int32_t>(more.size())});
            std::string candidate = MacroFileText({"bench", "bench"}, more);
            if (candidate.size() > cap) break;
            events = std::move(more);
            text = std::move(candidate);
        }
    }
    return text;
}

void BM_ImportMacroFile(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "warden-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path root = pattern;
    const fs::path folder = root / "user";
    fs::create_directories(folder);
    for (int i = 0; i < 49; ++i) AddMacro(folder);
    const std::string text = MacroFileOfSize(kMaxImportBytes);
    const fs::path source = root / "picked.mac";
    if (!WriteFileAtomic(source, text)) {
        state.SkipWithError("source not written");
        return;
    }
    for (auto _ : state) {
        const std::string name = ImportMacro(folder, source);
        if (name.empty()) {
            state.SkipWithError("import refused");
            break;
        }
        state.PauseTiming();
        DeleteMacro(folder, 49);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    fs::remove_all(root);
}
BENCHMARK(BM_ImportMacroFile)->Unit(benchmark::kMillisecond);

}  // namespace
