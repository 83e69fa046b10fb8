/*
 * Tests SettingsStore, a key–value store kept in one JSON file. Values written by one store are
 * read by a new store on the same file. Wrong types and missing keys read as absent. A FIFO, a
 * corrupt file or an empty file at the path is handled without blocking and without losing the old
 * bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

namespace warden {
namespace {

TEST(SettingsStore, ValuesSurviveANewStoreOnTheSameFile) {
    test::TempDir dir;
    {
        SettingsStore store(dir / "settings.json");
        EXPECT_TRUE(store.SetString("LANGUAGE", "lan_cn.xml"));
        EXPECT_TRUE(store.SetInt("Background", 3));
    }
    SettingsStore reopened(dir / "settings.json");
    EXPECT_EQ(reopened.GetString("LANGUAGE"), "lan_cn.xml");
    EXPECT_EQ(reopened.GetInt("Background"), 3);
    EXPECT_EQ(reopened.GetString("Missing"), std::nullopt);
}

// A FIFO in place of the file would block a plain open for ever: it reads
// as unreadable at once, and a write keeps it aside instead of writing into it.
TEST(SettingsStore, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    test::TempDir dir;
    // Puts a named pipe where the settings file belongs.
    ASSERT_EQ(mkfifo((dir / "settings.json").c_str(), 0600), 0);
    SettingsStore store(dir / "settings.json");
    EXPECT_EQ(store.GetString("LANGUAGE"), std::nullopt);
    EXPECT_TRUE(store.SetString("LANGUAGE", "1033"));
    EXPECT_EQ(store.GetString("LANGUAGE"), "1033");
    // After the write, the path holds a regular file instead of the FIFO.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "settings.json"));
}

// The redirect of User() lasts only while the ScopedUserSettings object lives.
TEST(SettingsStore, ScopedUserSettingsRedirectsTheUsersStore) {
    test::TempDir dir;
    {
        ScopedUserSettings redirected(dir / "settings.json");
        EXPECT_EQ(SettingsStore::User().File(), dir / "settings.json");
    }
    EXPECT_NE(SettingsStore::User().File(), dir / "settings.json");
}

// A string read as an int, or an int read as a string, gives nullopt rather than a conversion.
TEST(SettingsStore, WrongTypesReadAsAbsent) {
    test::TempDir dir;
    SettingsStore store(dir / "settings.json");
    ASSERT_TRUE(store.SetString("LANGUAGE", "en"));
    EXPECT_EQ(store.GetInt("LANGUAGE"), std::nullopt);
    ASSERT_TRUE(store.SetInt("Count", 2));
    EXPECT_EQ(store.GetString("Count"), std::nullopt);
}

TEST(SettingsStore, ACorruptFileReadsEmptyAndIsKeptAsideByTheFirstWrite) {
    // Cases: malformed JSON, a root that is an array rather than an object, and bytes that are not
    // JSON.
    const char* const unusable[] = {"{ not json", "[1, 2]", "\x01\xff"};
    for (const char* text : unusable) {
        // Each case has its own folder, so the count of kept copies applies to that case alone.
        test::TempDir dir;
        ASSERT_TRUE(WriteFileAtomic(dir / "settings.json", text));
        SettingsStore store(dir / "settings.json");
        EXPECT_EQ(store.GetString("LANGUAGE"), std::nullopt) << text;
        EXPECT_EQ(test::ReadText(dir / "settings.json"), text) << "reading changes nothing";

        EXPECT_TRUE(store.SetString("LANGUAGE", "en"));
        EXPECT_EQ(store.GetString("LANGUAGE"), "en");
        std::vector<std::filesystem::path> kept;
        for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
            if (item.path().filename().string().starts_with("settings.json.corrupt-")) {
                kept.push_back(item.path());
            }
        }
        // Exactly one "settings.json.corrupt-" copy appears, and it holds the original bytes.
        ASSERT_EQ(kept.size(), 1u) << text;
        EXPECT_EQ(test::ReadText(kept[0]), text);
    }
}

TEST(SettingsStore, AnEmptyFileIsAnEmptyStoreWithNothingToKeep) {
    test::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "settings.json", ""));
    SettingsStore store(dir / "settings.json");
    EXPECT_TRUE(store.SetInt("Background", 1));
    EXPECT_EQ(store.GetInt("Background"), 1);
    // The folder holds only settings.json: an empty file is not kept aside as corrupt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsStore, RemoveDropsTheValue) {
    test::TempDir dir;
    SettingsStore store(dir / "settings.json");
    ASSERT_TRUE(store.SetInt("Value", 1));
    EXPECT_TRUE(store.Remove("Value"));
    EXPECT_EQ(store.GetInt("Value"), std::nullopt);
}

}  // namespace
}  // namespace warden
