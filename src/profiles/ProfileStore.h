#pragma once
// The named profiles of one device in its user folder: the list file
// "ProfileList.ini" (JSON) and one "<UUID>.Json" per profile. Every operation
// builds the new state in memory, writes new files first and the list last
// (the commit), unlinks only after the commit, and changes the state held here
// only when it succeeded. A crash at any step leaves the folder naming the old
// or the new state; temporaries left by a crash go at the next Load. No UI;
// one thread at a time.

#include <json/json.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace warden {

// Why an operation did not happen: a language key for the message box, or
// nothing when it succeeded.
struct ProfileOutcome {
    const char* reason = nullptr;
    bool Ok() const { return reason == nullptr; }
};

struct ProfileEntry {
    std::string name;
    std::string uuid;
};

class ProfileStore {
public:
    // Language keys of the refusals.
    static constexpr const char* kNameTaken = "message_text_5";
    static constexpr const char* kNameInvalid = "profile_name_invalid_text";
    static constexpr const char* kNotAProfile = "profile_not_profile_text";
    static constexpr const char* kOtherKind = "profile_other_kind_text";
    static constexpr const char* kUnreadable = "profile_unreadable_text";
    static constexpr const char* kWriteFailed = "profile_write_failed_text";
    static constexpr const char* kTooMany = "profile_too_many_text";
    static constexpr const char* kLastProfile = "profile_last_text";
    static constexpr const char* kExportInside = "profile_export_inside_text";

    static constexpr int kMaxNewProfiles = 50;
    static constexpr size_t kMaxUUIDBytes = 200;
    static constexpr const char* kListFileName = "ProfileList.ini";

    void SetDeviceKind(int kind) { m_deviceKind = kind; }
    int GetDeviceKind() const { return m_deviceKind; }
    // The user folder and the kind's default profile file.
    void SetFolders(const std::filesystem::path& userFolder,
                    const std::filesystem::path& defaultFile);

    // Reads the list. Crash temporaries are removed first. A missing list
    // (first use) becomes "Profile1" made from the default file; a list that
    // does not parse is kept aside and rebuilt from the profile files in the
    // folder; entries with unsafe or repeated UUIDs are dropped, names are
    // normalised and made unique, and the selection is clamped; a repaired
    // list is written back. Fails with kWriteFailed when a needed write
    // failed (the state held is still usable) or kUnreadable without a folder.
    ProfileOutcome Load();

    const std::vector<ProfileEntry>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The selected position; -1 before a successful Load.
    int Selected() const { return m_selected; }
    // The selected profile's UUID; empty before Load.
    std::string SelectedUUID() const;
    // The file of the profile at `position`; empty when out of range.
    std::filesystem::path ProfileFile(int position) const;
    const std::filesystem::path& UserFolder() const { return m_folder; }

    // Records `position` as selected in the list (no write when the file
    // already says so). kNotAProfile when out of range; kWriteFailed leaves
    // the old selection.
    ProfileOutcome Select(int position);
    // A new profile "profile<n>" (lowest free n) from the default file,
    // appended; the selection stays. kTooMany at 50 profiles.
    ProfileOutcome New();
    // A copy of the selected profile named "<name> copy" (" copy" repeated
    // until free), appended. kUnreadable when its file is missing or does
    // not parse.
    ProfileOutcome Copy();
    // Renames the selected profile. kNameInvalid when nothing is left of
    // `name` after normalising; kNameTaken when another profile has it in
    // any case.
    ProfileOutcome Rename(std::string_view name);
    // Deletes the selected profile and selects the one before it (or the
    // first). kLastProfile when only one is left.
    ProfileOutcome Delete();
    // Replaces the selected profile's settings by the default file's; the
    // headset keeps its custom equalisers. kUnreadable without a usable
    // default file.
    ProfileOutcome Reset();
    // Adds the profile in `file` under its own name ("(n)" appended until
    // free). kUnreadable (missing, over 1 MB), kNotAProfile (no profile
    // name or UUID, wrong shape), kOtherKind (its "Device"[0] is not this
    // kind's).
    ProfileOutcome Import(const std::filesystem::path& file);
    // Writes the selected profile whole to `destination`. kExportInside for
    // a destination inside the user folder; kUnreadable when the profile's
    // file is missing or does not parse.
    ProfileOutcome Export(const std::filesystem::path& destination) const;

    // True when `uuid` can stand as one file-name component: 1 to 200 bytes,
    // no '/', no NUL or other control bytes, not "." or "..".
    static bool IsSafeUUID(std::string_view uuid);
    // True when the "Device"[0] of `profile` is an object with every member
    // of `deviceKind`'s profiles and none of other kinds only.
    static bool IsProfileOfKind(const Json::Value& profile, int deviceKind);

private:
    std::filesystem::path ListPath() const { return m_folder / kListFileName; }
    std::filesystem::path FileOf(const std::string& uuid) const;
    // True when some entry other than `except` has `name` in any case.
    bool NameTaken(std::string_view name, int except = -1) const;
    // `base` + suffix(k) for the first k from 1 whose name is free.
    std::string FreeName(std::string_view base, std::string (*suffix)(int)) const;
    // A time-stamp UUID with no file yet.
    std::string NewUUID() const;
    // Writes the list for `entries` and `selected`; on success they become
    // the state held.
    bool CommitList(std::vector<ProfileEntry> entries, int selected);
    // Writes `content` with `entry`'s name and UUID as the entry's file, then
    // commits the list with the entry appended. The file goes again when the
    // commit fails.
    ProfileOutcome AddProfile(Json::Value content, ProfileEntry entry);
    // Reads a profile file parsed as an object; null otherwise.
    static Json::Value ReadProfile(const std::filesystem::path& path);
    void RemoveCrashTemporaries() const;
    // Entries rebuilt from the profile files in the folder, oldest first.
    std::vector<ProfileEntry> EntriesFromFolder() const;
    // Entries of a parsed list, cleaned; `repaired` is set when anything
    // had to change.
    std::vector<ProfileEntry> EntriesFromList(const Json::Value& list, bool& repaired) const;
    ProfileOutcome CreateFirstProfile();

    int m_deviceKind = 0;
    std::filesystem::path m_folder;
    std::filesystem::path m_defaultFile;
    std::vector<ProfileEntry> m_entries;
    int m_selected = -1;
    // The list file's content for the entries and selection above, once
    // written or first needed; null before.
    Json::Value m_list;
    // True while the list file does not hold the state above (a repair
    // that could not be written).
    bool m_listStale = false;
};

}  // namespace warden
