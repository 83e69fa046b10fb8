#pragma once
// A scratch folder for the profile fuzzers, on the memory file system when
// there is one, with the syncs of every file write skipped: a fuzzer needs
// thousands of saves a second, not durability.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSteps.h"

namespace warden::fuzz {

// A fresh folder of our own for the whole run, removed when the run ends;
// the run stops rather than fall back on a folder that others use.
inline const std::filesystem::path& Folder() {
    namespace fs = std::filesystem;
    // Never destroyed, so that the exit handler can still use it.
    static const fs::path* const folder = [] {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                                  : fs::temp_directory_path(error);
        std::string pattern = (base / "warden-fuzz-XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "fuzzer: cannot create a work folder\n");
            std::abort();
        }
        return new fs::path(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          fs::remove_all(*folder, ignored);
                                      }) == 0;
    static const ScopedFileStepHook noSyncs([](FileStep step, const fs::path&) {
        return step == FileStep::Sync || step == FileStep::SyncFolder ? kFileStepSkip : kFileStepGo;
    });
    (void)removedAtExit;
    return *folder;
}

inline void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
}

// Empties `folder` (recursively) for the next input.
inline void Clear(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(item.path(), ignored);
    }
}

}  // namespace warden::fuzz
