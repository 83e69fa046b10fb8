#pragma once
// A profile store on a fresh user folder, with the mouse's default profile,
// and a snapshot of the folder's files for before/after comparisons.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/FileSteps.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfileTestSupport.h"
#include "transport/DeviceCatalogue.h"

namespace warden::test {

using FolderSnapshot = std::map<std::string, std::string>;

// Every file of `folder` by name with its bytes.
inline FolderSnapshot Snapshot(const std::filesystem::path& folder) {
    FolderSnapshot files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        files[item.path().filename().string()] = ReadText(item.path());
    }
    return files;
}

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Open(kKindMouse, "mouse"); }
    // A store of `kind` on the fixture's folder, loaded.
    void Open(int kind, const char* defaults) {
        m_store = ProfileStore();
        m_store.SetDeviceKind(kind);
        m_store.SetFolders(m_dir.Path(), DefaultProfile(defaults));
        ASSERT_TRUE(m_store.Load().Ok());
    }
    Json::Value List() const { return Parse(ReadText(m_dir / ProfileStore::kListFileName)); }
    Json::Value SelectedFile() const {
        return Parse(ReadText(m_store.ProfileFile(m_store.Selected())));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : m_store.Entries()) names.push_back(entry.name);
        return names;
    }
    // Adds profiles until there are `count`, renamed to `names` in order.
    void MakeProfiles(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0) {
                ASSERT_TRUE(m_store.New().Ok());
            }
            ASSERT_TRUE(m_store.Select(static_cast<int>(i)).Ok());
            ASSERT_TRUE(m_store.Rename(names[i]).Ok()) << names[i];
        }
    }

    // Durability is the fault table's subject; here syncs only cost time.
    ScopedFileStepHook m_noSyncs{[](FileStep step, const std::filesystem::path&) {
        return step == FileStep::Sync || step == FileStep::SyncFolder ? kFileStepSkip : kFileStepGo;
    }};
    TempDir m_dir;
    ProfileStore m_store;
};

}  // namespace warden::test
