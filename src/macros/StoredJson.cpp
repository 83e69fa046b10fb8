/*
 * Classifies a JSON file of the macro folder as missing, corrupt or valid against a shape check,
 * and moves a corrupt one aside before a writer replaces it.
 */
#include "macros/StoredJson.h"

#include "platform/JsonFile.h"

namespace warden {
namespace fs = std::filesystem;

StoredJson ParseStoredJson(const std::string& text, JsonShapeCheck valid) {
    StoredJson stored;
    // Starts as Corrupt until both the parse and the shape check pass, so the early return reports
    // Corrupt.
    stored.state = StoredJsonState::Corrupt;
    Json::Value root;
    if (!ParseJsonText(text, root) || !valid(root)) return stored;
    stored.state = StoredJsonState::Valid;
    stored.root.swap(root);
    return stored;
}

StoredJson ReadStoredJson(const fs::path& path, JsonShapeCheck valid) {
    std::error_code error;
    // symlink_status makes a dangling link count as present, so it goes on to be parsed rather
    // than being reported Missing.
    if (!fs::exists(fs::symlink_status(path, error))) return StoredJson{};
    return ParseStoredJson(readjsonFile(path), valid);
}

bool SetAsideIfCorrupt(const StoredJson& stored, const fs::path& path) {
    if (stored.state != StoredJsonState::Corrupt) return true;
    // KeepCorruptFile returns an empty path when it fails.
    return !KeepCorruptFile(path).empty();
}

bool HasEventsArray(const Json::Value& root) {
    const Json::Value* events = FindMember(root, "Events");
    return events != nullptr && events->isArray();
}

bool IsMacroListShape(const Json::Value& root) {
    if (!root.isObject()) return false;
    const Json::Value* list = FindMember(root, "MacroInfo");
    // A null or absent "MacroInfo" passes, as an empty list does.
    return list == nullptr || list->isNull() || list->isArray();
}

}  // namespace warden
