#pragma once
// The operations on a device's macro list. Each reads "macro.config", changes
// it and rewrites it whole and atomically; a corrupt list is kept aside before
// it is replaced. Identifiers that are not plain file names never name a file.

#include <filesystem>
#include <string>
#include <vector>

#include "profiles/ProfileRecords.h"

namespace warden {

// Kinds of a key assignment that plays a macro; the high byte is its index.
inline constexpr uint8_t kAssignMacroPlayMode = 0x70;
inline constexpr uint8_t kAssignMacroRepeat = 0x71;

// Appends "macro_<n>" (the smallest n whose name is not taken, ignoring
// case) with a new identifier used neither in the list nor by a file, and
// returns the name. Empty, with nothing changed, when the list holds 50
// macros or cannot be written. No macro file is written.
std::string AddMacro(const std::filesystem::path& folder);

enum class RenameResult {
    Done,
    EmptyName,  // refused: the name is empty
    NameTaken,  // refused: the list holds the name already (ignoring case)
    Failed,     // no such macro, or the list could not be written
};
RenameResult RenameMacro(const std::filesystem::path& folder, int index,
                         const std::string& newName);

// Removes entry `index` from the list, then its file. False, with nothing
// changed, when there is no such entry or the list cannot be written.
bool DeleteMacro(const std::filesystem::path& folder, int index);

// True when some assignment plays macro `index`.
bool UsesMacro(const std::vector<KeyAssignmentRecord>& keys, int index);
// After macro `deleted` is gone: its assignments return to the key's
// default, higher macro indexes move down by one. True when any changed.
bool RenumberMacroAssignments(std::vector<KeyAssignmentRecord>& keys, int deleted);
// Every assignment naming a macro at or beyond `macroCount` (the device
// does not hold it) returns to the key's default, key index included. True
// when any changed.
bool ResetMissingMacroAssignments(std::vector<KeyAssignmentRecord>& keys, size_t macroCount);

// Adds a macro whose file is a copy of `source` and returns its name. Empty,
// with no file or list entry changed, when `source` is not a macro file (it
// must parse and hold an "Events" array), the list is full or a write fails.
std::string ImportMacro(const std::filesystem::path& folder, const std::filesystem::path& source);

// Copies the file of macro `index` to `target`, atomically; a macro never
// saved is exported as a file without events. False when there is no such
// macro, its identifier is unusable or the copy failed.
bool ExportMacro(const std::filesystem::path& folder, int index,
                 const std::filesystem::path& target);

}  // namespace warden
