#pragma once
// The macro files of one device folder: the list "macro.config" naming the
// macros in order, and one "<identifier>.mac" file of events per macro. A
// macro's index is its position in the list; key assignments count on it.

#include <json/json.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroEvent.h"

namespace warden {

inline constexpr size_t kMaxMacros = 50;
inline constexpr int kMacroFileVersion = 64;
inline constexpr std::string_view kMacroListFileName = "macro.config";
inline constexpr std::string_view kMacroFileExtension = ".mac";

struct MacroListEntry {
    std::string guid;  // the identifier naming the macro file; may be unusable
    std::string name;  // display name, UTF-8
    bool operator==(const MacroListEntry&) const = default;
};

// Text readers (the fuzzers drive them directly). Each returns false when
// the text does not parse or lacks its array; `out` is then empty.
// A list entry of the wrong type keeps its position with empty fields; an
// event element of the wrong type reads as zeros and a release.
bool ParseMacroList(const std::string& text, std::vector<MacroListEntry>& out);
bool ParseMacroEvents(const std::string& text, MacroRecord& out);
// ParseMacroEvents through the general JSON reader only; the same result,
// slower for long files (the fuzzers compare the two).
bool ParseMacroEventsTree(const std::string& text, MacroRecord& out);
bool ParseGunFile(const std::string& text, MacroRecord& out);

// The entries of a parsed list file's "MacroInfo" (none when it is not an
// array).
std::vector<MacroListEntry> MacroListEntries(const Json::Value& root);

// folder/<guid>.mac; an empty path when `guid` is not a plain name, so that
// a hand-edited list can never reach outside the folder. Both paths are
// empty for an empty folder (a device without a user folder), never
// relative to the working directory.
std::filesystem::path MacroFilePath(const std::filesystem::path& folder, std::string_view guid);
std::filesystem::path MacroListPath(const std::filesystem::path& folder);

// The list in order; empty when "macro.config" is missing or corrupt.
std::vector<MacroListEntry> LoadMacroList(const std::filesystem::path& folder);

// The events of the macro `guid`; empty when the identifier is not a plain
// name or the file is missing or corrupt.
MacroRecord LoadMacroEvents(const std::filesystem::path& folder, std::string_view guid);

// Rewrites the file of the macro at `index` with `events` ("Delay" as a
// decimal string, "Version" 64, "Guid" and "MacroName" from the list). A
// corrupt file there is kept aside first. False, with nothing written, when
// the index is out of range, the identifier is unusable or the write failed.
bool SaveMacroEvents(const std::filesystem::path& folder, int index, const MacroRecord& events);
// The same, written by the process's file writer (FileWrites) instead of
// the calling thread: every reader of the file sees the new content at
// once, a failed write is reported there. False, with nothing queued, when
// the macro cannot be saved.
bool QueueMacroEvents(const std::filesystem::path& folder, int index, const MacroRecord& events);

// The content of a macro file holding `events`.
std::string MacroFileText(const MacroListEntry& entry, const MacroRecord& events);

}  // namespace warden
