/*
 * Reads and writes the macro files of one device folder: the JSON list of entries and one event
 * file per entry. The parsers turn text into list entries or event records. Event parsing tries a
 * quick reader first and falls back to the full JSON tree. The loaders build the paths, read the
 * files and discard the success flag, so a failure reaches the caller as an empty result. Both
 * save paths share PrepareSave, which reloads the list to resolve the index, sets aside a corrupt
 * existing file and renders the new text. SaveMacroEvents then writes that text on the calling
 * thread, while QueueMacroEvents passes it to FileWrites.
 */
#include "macros/MacroFiles.h"

#include <optional>

#include "macros/QuickEventReader.h"
#include "macros/StoredJson.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/QueuedFileWriter.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// A missing member and a non-string value both give an empty string, so a numeric "Guid" reads as
// "".
std::string TextOf(const Json::Value* value) {
    return value != nullptr && value->isString() ? value->asString() : std::string();
}

// Missing or non-string members leave empty fields, but the element still produces an entry, so
// later entries keep their indexes.
MacroListEntry EntryFromJson(const Json::Value& element) {
    return {TextOf(FindMember(element, "Guid")), TextOf(FindMember(element, "MacroName"))};
}

// Events are read straight from the array: a recording holds thousands of
// rows, far more than the indexed profile lookups allow.
MacroRecord EventsOf(const Json::Value& root) {
    MacroRecord events;
    const Json::Value* list = FindMember(root, "Events");
    // A missing or non-array "Events" gives an empty record; whether the text was valid is
    // reported separately, through the parse state.
    if (list == nullptr || !list->isArray()) return events;
    events.reserve(list->size());
    for (const Json::Value& element : *list) events.push_back(EventFromJson(element));
    return events;
}

}  // namespace

std::vector<MacroListEntry> MacroListEntries(const Json::Value& root) {
    std::vector<MacroListEntry> entries;
    const Json::Value* list = FindMember(root, "MacroInfo");
    if (list == nullptr || !list->isArray()) return entries;
    entries.reserve(list->size());
    for (const Json::Value& element : *list) entries.push_back(EntryFromJson(element));
    return entries;
}

bool ParseMacroList(const std::string& text, std::vector<MacroListEntry>& out) {
    const StoredJson stored = ParseStoredJson(text, IsMacroListShape);
    // `out` is filled from whatever root the parse produced; only the return value says whether
    // the text was valid.
    out = MacroListEntries(stored.root);
    return stored.state == StoredJsonState::Valid;
}

bool ParseMacroEvents(const std::string& text, MacroRecord& out) {
    // The quick reader returns a value only for text it can handle; nullopt falls through to the
    // tree parser, which then also decides the return value.
    if (std::optional<MacroRecord> events = ReadEventsQuickly(text)) {
        out = std::move(*events);
        return true;
    }
    return ParseMacroEventsTree(text, out);
}

bool ParseMacroEventsTree(const std::string& text, MacroRecord& out) {
    const StoredJson stored = ParseStoredJson(text, HasEventsArray);
    out = EventsOf(stored.root);
    return stored.state == StoredJsonState::Valid;
}

bool ParseGunFile(const std::string& text, MacroRecord& out) {
    // A gun file is a macro file without identifier and name.
    return ParseMacroEvents(text, out);
}

fs::path MacroFilePath(const fs::path& folder, std::string_view guid) {
    // Callers treat an empty path as "cannot be saved or loaded". For example, folder "D" and guid
    // "abc" give "D/abc.mac".
    if (folder.empty() || !folders::IsSafeFileNameComponent(guid)) return {};
    return folder / (std::string(guid) + std::string(kMacroFileExtension));
}

fs::path MacroListPath(const fs::path& folder) {
    return folder.empty() ? fs::path() : folder / kMacroListFileName;
}

std::vector<MacroListEntry> LoadMacroList(const fs::path& folder) {
    std::vector<MacroListEntry> list;
    // The parse result is discarded, so a caller cannot tell a missing or corrupt list from an
    // empty one.
    ParseMacroList(readjsonFile(MacroListPath(folder)), list);
    return list;
}

MacroRecord LoadMacroEvents(const fs::path& folder, std::string_view guid) {
    const fs::path path = MacroFilePath(folder, guid);
    if (path.empty()) return {};
    MacroRecord events;
    ParseMacroEvents(readjsonFile(path), events);
    return events;
}

std::string MacroFileText(const MacroListEntry& entry, const MacroRecord& events) {
    Json::Value root(Json::objectValue);
    Json::Value& list = root["Events"] = Json::Value(Json::arrayValue);
    // Delays are written in DelayForm::Text; the other keys follow the events array.
    for (const MacroEvent& event : events) list.append(EventToJson(event, DelayForm::Text));
    root["Guid"] = entry.guid;
    root["MacroName"] = entry.name;
    root["Version"] = kMacroFileVersion;
    return StyledJsonText(root);
}

namespace {

// Carries the resolved path and the rendered text from PrepareSave to whichever write the caller
// chose.
struct MacroSave {
    fs::path path;
    std::string text;
};

// The file of macro `index` and its new content; nullopt (traced) when the
// macro cannot be saved.
std::optional<MacroSave> PrepareSave(const fs::path& folder, int index, const MacroRecord& events) {
    // The list is reread on every save, so `index` resolves against the file as it is now, not
    // against an earlier copy.
    const std::vector<MacroListEntry> list = LoadMacroList(folder);
    // The negative test comes first, which keeps the size_t cast from wrapping a negative index
    // into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
    const MacroListEntry& entry = list[static_cast<size_t>(index)];
    const fs::path path = MacroFilePath(folder, entry.guid);
    if (path.empty()) {
        Trace("macro %d has no usable identifier; not saved\n", index);
        return std::nullopt;
    }
    // The existing file must be kept aside before it is overwritten; when that fails, nothing is
    // written.
    if (!SetAsideIfCorrupt(ReadStoredJson(path, HasEventsArray), path)) return std::nullopt;
    std::string text = MacroFileText(entry, events);
    // Empty rendered text counts as failure, so an empty file never replaces a macro.
    if (text.empty()) return std::nullopt;
    return MacroSave{path, std::move(text)};
}

}  // namespace

bool SaveMacroEvents(const fs::path& folder, int index, const MacroRecord& events) {
    const std::optional<MacroSave> save = PrepareSave(folder, index, events);
    // The atomic write runs only when PrepareSave succeeded.
    return save && WriteFileAtomic(save->path, save->text);
}

bool QueueMacroEvents(const fs::path& folder, int index, const MacroRecord& events) {
    std::optional<MacroSave> save = PrepareSave(folder, index, events);
    if (!save) return false;
    // The text is moved into the queue; true means queued, and the write itself may still fail
    // later.
    FileWrites().Queue(save->path, std::move(save->text));
    return true;
}

}  // namespace warden
