/*
 * Edits the macro list file of a device folder and keeps key assignments in step with it. Every
 * list change opens the file through OpenListForChange, edits the JSON in memory and rewrites the
 * whole file with StoreList. Macro file writes and removals are ordered around that store, so a
 * failed store leaves the list as it was. In a macro key assignment, the high byte holds the
 * macro's list index. Deleting an entry shifts later indexes down, and RenumberMacroAssignments
 * applies the same shift to the assignments.
 */
#include "macros/MacroList.h"

#include <algorithm>
#include <functional>

#include "macros/MacroFiles.h"
#include "macros/StoredJson.h"
#include "platform/AtomicFile.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// The list file as it stands, for a read-modify-write. A corrupt file is set
// aside first and the list starts empty; false when that failed.
bool OpenListForChange(const fs::path& folder, Json::Value& root) {
    // An empty folder would give an empty list path, so it is refused before anything is read.
    if (folder.empty()) return false;
    const fs::path path = MacroListPath(folder);
    StoredJson stored = ReadStoredJson(path, IsMacroListShape);
    // A corrupt list must be kept aside before it is replaced; when that fails, the change is
    // abandoned.
    if (!SetAsideIfCorrupt(stored, path)) return false;
    // Any state other than Valid, such as a missing file, starts from an empty object.
    root = stored.state == StoredJsonState::Valid ? std::move(stored.root)
                                                  : Json::Value(Json::objectValue);
    Json::Value& list = root["MacroInfo"];
    // A "MacroInfo" that is not an array is replaced, so the later size, append and index calls
    // always work on an array.
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return true;
}

bool StoreList(const fs::path& folder, const Json::Value& root) {
    if (StoreJsonFile(MacroListPath(folder), root)) return true;
    Trace("macro list of %s not written\n", folder.c_str());
    return false;
}

// The comparison ignores case, so "Macro_1" counts as taken when "macro_1" exists.
bool NameTaken(const std::vector<MacroListEntry>& entries, std::string_view name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const MacroListEntry& e) { return EqualsNoCase(e.name, name); });
}

std::string FreeMacroName(const std::vector<MacroListEntry>& entries) {
    // If "macro_1" and "MACRO_2" are taken, this returns "macro_3". The list is finite, so the
    // loop always ends.
    for (int n = 1;; ++n) {
        std::string name = Format("macro_%d", n);
        if (!NameTaken(entries, name)) return name;
    }
}

// An identifier that no entry uses and no file in the folder carries. Time
// stamps never repeat within a run, so the search ends; a folder that cannot
// be inspected takes the next one and lets the write decide.
std::string FreeIdentifier(const fs::path& folder, const std::vector<MacroListEntry>& entries) {
    for (;;) {
        std::string guid = MakeTimeStampName();
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const MacroListEntry& e) { return e.guid == guid; });
        std::error_code error;
        // The error_code overload of exists returns false on error, so a folder that cannot be
        // inspected accepts the candidate.
        if (!listed && !fs::exists(MacroFilePath(folder, guid), error)) return guid;
    }
}

bool IsMacroAssignment(const KeyAssignmentRecord& key) {
    return key.kind == kAssignMacroPlayMode || key.kind == kAssignMacroRepeat;
}

// Every macro assignment whose macro index `reset` picks returns to the
// key's default (key index too); true when any did.
bool ResetMacroAssignments(std::vector<KeyAssignmentRecord>& keys,
                           const std::function<bool(uint8_t)>& reset) {
    bool changed = false;
    for (KeyAssignmentRecord& key : keys) {
        // `reset` sees only the high byte, which is the macro index; other kinds of assignment are
        // never touched.
        if (!IsMacroAssignment(key) || !reset(key.high)) continue;
        key.keyIndex = key.defaultKeyIndex;
        key.kind = key.defaultKind;
        key.high = key.defaultHigh;
        key.low = key.defaultLow;
        changed = true;
    }
    return changed;
}

// Appends a new entry to `root`; the entry it made.
MacroListEntry AppendEntry(const fs::path& folder, Json::Value& root) {
    // The free name and identifier are chosen against the entries as they were before this append.
    const std::vector<MacroListEntry> entries = MacroListEntries(root);
    MacroListEntry entry{FreeIdentifier(folder, entries), FreeMacroName(entries)};
    Json::Value element(Json::objectValue);
    element["Guid"] = entry.guid;
    element["MacroName"] = entry.name;
    root["MacroInfo"].append(element);
    return entry;
}

bool ListIsFull(const Json::Value& root) {
    // After OpenListForChange, "MacroInfo" is always an array, so its size is the macro count.
    return root["MacroInfo"].size() >= kMaxMacros;
}

}  // namespace

std::string AddMacro(const fs::path& folder) {
    Json::Value root;
    // A full list returns an empty name and writes nothing; a corrupt list may already have been
    // kept aside by then.
    if (!OpenListForChange(folder, root) || ListIsFull(root)) return {};
    const MacroListEntry entry = AppendEntry(folder, root);
    return StoreList(folder, root) ? entry.name : std::string();
}

RenameResult RenameMacro(const fs::path& folder, int index, const std::string& newName) {
    // An empty name is refused before the list file is touched.
    if (newName.empty()) return RenameResult::EmptyName;
    Json::Value root;
    if (!OpenListForChange(folder, root)) return RenameResult::Failed;
    Json::Value& list = root["MacroInfo"];
    if (index < 0 || static_cast<Json::ArrayIndex>(index) >= list.size()) {
        return RenameResult::Failed;
    }
    // The entry being renamed is checked too, so changing only the case of its own name returns
    // NameTaken.
    if (NameTaken(MacroListEntries(root), newName)) return RenameResult::NameTaken;
    Json::Value& element = list[static_cast<Json::ArrayIndex>(index)];
    // A non-object element becomes an empty object, so the new name can be stored at the same
    // index.
    if (!element.isObject()) element = Json::Value(Json::objectValue);
    element["MacroName"] = newName;
    return StoreList(folder, root) ? RenameResult::Done : RenameResult::Failed;
}

bool DeleteMacro(const fs::path& folder, int index) {
    Json::Value root;
    if (!OpenListForChange(folder, root)) return false;
    Json::Value& list = root["MacroInfo"];
    if (index < 0 || static_cast<Json::ArrayIndex>(index) >= list.size()) return false;
    // The entry is copied before removal, because removeIndex shifts the later elements down.
    const MacroListEntry entry = MacroListEntries(root)[static_cast<size_t>(index)];
    Json::Value removed;
    list.removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    // The list is stored before the file is removed; a failed store leaves both the list and the
    // file in place.
    if (!StoreList(folder, root)) return false;
    // The list no longer names the file; a file left behind is harmless.
    const fs::path file = MacroFilePath(folder, entry.guid);
    std::error_code error;
    // remove returns false without an error for a file that was never saved, so only a real
    // failure is traced.
    if (!file.empty() && !fs::remove(file, error) && error) {
        Trace("macro file %s not removed: %s\n", file.c_str(), error.message().c_str());
    }
    return true;
}

bool UsesMacro(const std::vector<KeyAssignmentRecord>& keys, int index) {
    return std::any_of(keys.begin(), keys.end(), [&](const KeyAssignmentRecord& key) {
        // key.high is a byte, so a negative index never matches.
        return IsMacroAssignment(key) && key.high == index;
    });
}

bool RenumberMacroAssignments(std::vector<KeyAssignmentRecord>& keys, int deleted) {
    if (deleted < 0) return false;
    // Its own keys first, before the higher indexes move onto its index.
    bool changed =
        ResetMacroAssignments(keys, [deleted](uint8_t macro) { return macro == deleted; });
    for (KeyAssignmentRecord& key : keys) {
        if (IsMacroAssignment(key) && key.high > deleted) {
            --key.high;
            changed = true;
        }
    }
    return changed;
}

bool ResetMissingMacroAssignments(std::vector<KeyAssignmentRecord>& keys, size_t macroCount) {
    // With macroCount 4, assignments to indexes 4 through 255 return to their defaults.
    return ResetMacroAssignments(keys, [macroCount](uint8_t macro) { return macro >= macroCount; });
}

std::string ImportMacro(const fs::path& folder, const fs::path& source) {
    // The source is read with a size limit and checked before the list is opened, so a non-macro
    // file changes nothing.
    const std::string text = readjsonFile(source, kMaxImportBytes);
    if (ParseStoredJson(text, HasEventsArray).state != StoredJsonState::Valid) {
        Trace("%s is not a macro file; not imported\n", source.c_str());
        return {};
    }
    Json::Value root;
    if (!OpenListForChange(folder, root) || ListIsFull(root)) return {};
    const MacroListEntry entry = AppendEntry(folder, root);
    const fs::path file = MacroFilePath(folder, entry.guid);
    // The text is copied unchanged, so the file's own "Guid" and "MacroName" keep the source's
    // values; the list entry is what names the file.
    if (!WriteFileAtomic(file, text)) return {};
    if (StoreList(folder, root)) return entry.name;
    std::error_code ignored;
    // If the list cannot be stored, the new file is removed so that no file is left which the list
    // does not name.
    fs::remove(file, ignored);
    return {};
}

bool ExportMacro(const fs::path& folder, int index, const fs::path& target) {
    const std::vector<MacroListEntry> list = LoadMacroList(folder);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
    const MacroListEntry& entry = list[static_cast<size_t>(index)];
    const fs::path file = MacroFilePath(folder, entry.guid);
    if (file.empty()) return false;
    std::string text;
    std::error_code error;
    if (!fs::exists(file, error)) {
        // A macro that was never saved has no file; its export is the text of a macro with this
        // entry and no events.
        text = MacroFileText(entry, {});
    } else if (!ReadWholeFile(file, text)) {
        return false;
    }
    return WriteFileAtomic(target, text);
}

}  // namespace warden
