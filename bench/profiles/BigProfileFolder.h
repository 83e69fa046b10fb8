#pragma once
// A user folder whose profile list names many profiles, each with its file,
// for the profile benchmarks. Made without syncs; removed at the end.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/FileSteps.h"
#include "platform/JsonFile.h"

namespace warden::bench {

namespace fs = std::filesystem;

inline const fs::path kDefaults = fs::path(WARDEN_SOURCE_DIR) / "data/DefaultData/mouse.Json";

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

inline std::unique_ptr<BigFolder> MakeFolder(int count) {
    // Setting the scene needs no durability.
    warden::ScopedFileStepHook fast([](warden::FileStep step, const fs::path&) {
        return step == warden::FileStep::Sync || step == warden::FileStep::SyncFolder
                   ? warden::kFileStepSkip
                   : warden::kFileStepGo;
    });
    return std::make_unique<BigFolder>(count);
}

}  // namespace warden::bench
