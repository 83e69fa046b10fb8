#pragma once
// A scratch folder for the profile fuzzers, on the memory file system when
// there is one, with the syncs of every file write skipped: a fuzzer needs
// thousands of saves a second, not durability.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSteps.h"

namespace warden::fuzz {

inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "warden-fuzz-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp");
    }();
    static const ScopedFileStepHook noSyncs([](FileStep step, const std::filesystem::path&) {
        return step == FileStep::Sync || step == FileStep::SyncFolder ? kFileStepSkip : kFileStepGo;
    });
    return folder;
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
