// Every language key the program can show is in every language file the
// language list names: the layouts' resource texts and tooltips (menus
// included), the list's own "Language_text" keys, and the key-shaped
// literals of the sources ("..._text", "..._tip", "message_text_7", ...).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "ui/LanguageList.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(WARDEN_SOURCE_DIR) / "data";

std::set<std::string> FileKeys(const fs::path& file) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    std::set<std::string> keys;
    for (const pugi::xml_node text : document.child("Language").children("Text"))
        keys.insert(text.attribute("id").value());
    return keys;
}

// A glyph such as "+" or "←" on a resource-text button is shown as it is in
// every language; only names are looked up.
bool IsKey(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalpha(c) != 0; });
}

void CollectLayoutKeys(const pugi::xml_node node, const std::string& where,
                       std::map<std::string, std::string>& keys) {
    for (const pugi::xml_node child : node.children()) {
        if (child.attribute("resourcetext").as_bool()) {
            for (const char* attribute : {"text", "tooltip"}) {
                const std::string key = child.attribute(attribute).value();
                if (IsKey(key)) keys.emplace(key, where);
            }
        }
        CollectLayoutKeys(child, where, keys);
    }
}

// Key -> where it is used.
std::map<std::string, std::string> UsedKeys(const std::vector<LanguageEntry>& list) {
    std::map<std::string, std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "skin")) {
        const fs::path& path = entry.path();
        if (path.extension() != ".xml" || path.filename().string().starts_with("lan_")) continue;
        pugi::xml_document document;
        if (document.load_file(path.c_str())) CollectLayoutKeys(document, path.string(), keys);
    }
    for (const LanguageEntry& entry : list) keys.emplace(entry.textKey, "Language.config");
    const std::regex keyShaped(
        R"re("([a-z][a-z0-9_]*_(text|txt|tip|refused|failed|question)(_[0-9]+)?)")re");
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(WARDEN_SOURCE_DIR) / "src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), keyShaped), end; it != end; ++it)
            keys.emplace((*it)[1].str(), entry.path().string());
    }
    return keys;
}

TEST(LanguageKeys, EveryUsedKeyIsInEveryListedLanguageFile) {
    const auto list = ReadLanguageList(kData / "DefaultData" / "Language.config");
    ASSERT_TRUE(list.has_value());
    const std::map<std::string, std::string> used = UsedKeys(*list);
    EXPECT_GT(used.size(), 100u) << "the layouts and sources were read";
    for (const LanguageEntry& entry : *list) {
        const std::set<std::string> present = FileKeys(kData / "skin" / entry.file);
        for (const auto& [key, where] : used) {
            EXPECT_TRUE(present.contains(key)) << key << " (" << where << ") in " << entry.file;
        }
    }
}

}  // namespace
}  // namespace warden
