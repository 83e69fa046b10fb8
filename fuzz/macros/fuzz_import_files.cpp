// Arbitrary bytes as a file the user imports, as a macro (into a list of two
// macros, or a full one of fifty) and as a recoil pattern. An import either
// takes the bytes whole (one new list entry and its file; the gun's file) or
// is refused, and a refusal leaves the folder byte-identical.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "macros/MacroFiles.h"
#include "macros/MacroList.h"
#include "macros/ShootPatterns.h"
#include "platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// The process's own scratch folder, removed when the fuzzer exits.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fuzz_import_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& Scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

// The fixture's own files need no atomic replacement (and its syncs).
void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) std::abort();
}

Snapshot Take(const fs::path& folder) {
    Snapshot files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string text;
        if (!warden::ReadWholeFile(entry.path(), text)) std::abort();
        files[entry.path().filename().string()] = text;
    }
    return files;
}

// A user folder holding `macros` macros and gun 0.
fs::path Seed(size_t macros) {
    const fs::path folder = Scratch() / "user";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string list = R"({"MacroInfo":[)";
    for (size_t i = 0; i < macros; ++i) {
        const std::string n = std::to_string(i + 1);
        list += std::string(i ? "," : "") + R"({"Guid":"m)" + n + R"(","MacroName":"macro_)" + n +
                R"("})";
    }
    Write(warden::MacroListPath(folder), list + "]}");
    Write(warden::GunFilePath(folder, 0), R"({"Events":[]})");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path source = Scratch() / "picked.mac";
    Write(source, bytes);

    const size_t macros = size % 2 == 0 ? 2 : warden::kMaxMacros;
    fs::path folder = Seed(macros);
    Snapshot before = Take(folder);
    const std::string name = warden::ImportMacro(folder, source);
    if (name.empty()) {
        if (Take(folder) != before) std::abort();
    } else {
        const std::vector<warden::MacroListEntry> list = warden::LoadMacroList(folder);
        if (macros == warden::kMaxMacros || list.size() != macros + 1) std::abort();
        if (list.back().name != name) std::abort();
        std::string copied;
        if (!warden::ReadWholeFile(warden::MacroFilePath(folder, list.back().guid), copied) ||
            copied != bytes)
            std::abort();
    }

    folder = Seed(0);
    before = Take(folder);
    if (!warden::ImportGun(folder, 0, source)) {
        if (Take(folder) != before) std::abort();
    } else {
        std::string copied;
        if (!warden::ReadWholeFile(warden::GunFilePath(folder, 0), copied) || copied != bytes)
            std::abort();
    }
    return 0;
}
