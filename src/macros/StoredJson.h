#pragma once
// A JSON file of the macro folder as found on disk: missing, corrupt (does not
// parse, or has the wrong shape) or valid. Writers move a corrupt file aside
// before they replace it, so that a damaged file is never lost to a save.

#include <json/json.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "profiles/JsonAccess.h"

namespace warden {

enum class StoredJsonState { Missing, Corrupt, Valid };

struct StoredJson {
    StoredJsonState state = StoredJsonState::Missing;
    Json::Value root;  // null unless valid
};

// True when `root` has the shape its reader expects.
using JsonShapeCheck = bool (*)(const Json::Value& root);

// Parses `text`; Corrupt when it does not parse or `valid` refuses it.
StoredJson ParseStoredJson(const std::string& text, JsonShapeCheck valid);
// Reads and parses the file; Missing only when there is no file at all (an
// existing file that cannot be read counts as corrupt).
StoredJson ReadStoredJson(const std::filesystem::path& path, JsonShapeCheck valid);

// Before `path` is replaced: a corrupt file is kept as "<name>.corrupt-<time>".
// False when it could not be moved aside; the caller must then not write.
bool SetAsideIfCorrupt(const StoredJson& stored, const std::filesystem::path& path);

// Shapes: an object whose "Events" is an array (macro and gun files); an
// object whose "MacroInfo" is an array or absent (the macro list).
bool HasEventsArray(const Json::Value& root);
bool IsMacroListShape(const Json::Value& root);

}  // namespace warden
