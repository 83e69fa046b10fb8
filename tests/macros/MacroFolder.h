/*
 * Fixture for the macro tests that owns a TempDir for the length of one test and addresses files
 * in it by bare name. WriteList and ListedNames go through MacroListPath, StoreJsonFile and
 * LoadMacroList, so tests write and read the list the same way the code under test does.
 */
#pragma once
// A temporary device folder for the macro tests, with helpers to write and
// read its files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "macros/MacroFiles.h"
#include "platform/AtomicFile.h"
#include "platform/JsonFile.h"
#include "support/TempDir.h"

namespace warden::test {

class MacroFolder : public ::testing::Test {
protected:
    const std::filesystem::path& Folder() const { return m_dir.Path(); }
    // Joins the name to the folder without checking it, so a name with separators reaches outside
    // the folder.
    std::filesystem::path File(const std::string& name) const { return m_dir / name; }

    // An ASSERT inside a helper returns only from the helper, so the calling test keeps running
    // after a failed write.
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(WriteFileAtomic(File(name), text));
    }
    // text starts empty and ReadWholeFile's result is ignored.
    std::string Read(const std::string& name) const {
        std::string text;
        ReadWholeFile(File(name), text);
        return text;
    }
    Json::Value ReadJson(const std::string& name) const { return ReadJsonValue(File(name)); }

    // A "macro.config" naming `names`, identifiers "id<i>".
    void WriteList(const std::vector<std::string>& names) const {
        Json::Value root;
        // MacroInfo is created as an array before the loop, so an empty `names` still writes
        // {"MacroInfo":[]}. For {"a","b"} the entries are ("id0","a") and ("id1","b").
        Json::Value& list = root["MacroInfo"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value entry;
            entry["Guid"] = "id" + std::to_string(i);
            entry["MacroName"] = names[i];
            list.append(entry);
        }
        ASSERT_TRUE(StoreJsonFile(MacroListPath(Folder()), root));
    }
    // Names come back in list order.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const MacroListEntry& entry : LoadMacroList(Folder())) names.push_back(entry.name);
        return names;
    }
    // Files of the folder whose name contains `part`.
    size_t CountFiles(const std::string& part) const {
        size_t count = 0;
        // Lists only the top level of the folder. The match is a substring anywhere in the file
        // name.
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            if (entry.path().filename().string().find(part) != std::string::npos) ++count;
        }
        return count;
    }

private:
    TempDir m_dir;
};

}  // namespace warden::test
