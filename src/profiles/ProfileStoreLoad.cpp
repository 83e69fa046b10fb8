// Loading and repairing the list: first use, crash leftovers, damaged lists.

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "platform/FileSteps.h"
#include "platform/JsonFile.h"
#include "platform/Trace.h"
#include "profiles/JsonAccess.h"
#include "profiles/ProfileName.h"
#include "profiles/ProfileStore.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// ".<name>.XXXXXX": what WriteFileAtomic leaves when the process dies before
// its rename.
bool IsCrashTemporary(const std::string& file) {
    // Matches ".<target>.XXXXXX", where <target> is the list file or a ".Json" file: the dot sits
    // seven bytes from the end, and the target is what lies between the leading dot and that dot.
    // For ".a.Json.Ab12Cd" (14 bytes), byte 7 is '.' and the target is "a.Json".
    if (file.size() < 9 || file[0] != '.' || file[file.size() - 7] != '.') return false;
    const std::string target = file.substr(1, file.size() - 8);
    return target == ProfileStore::kListFileName ||
           (target.size() > 5 && target.compare(target.size() - 5, 5, ".Json") == 0);
}

// `name` (empty counts as "Profile1"), with "(k)" appended until no name in
// `taken` folds alike; the result is added to `taken`.
std::string ClaimName(std::unordered_set<std::string>& taken, const std::string& name) {
    // An empty name falls back to "Profile1". Each retry builds a new suffix on `base` rather than
    // on the previous attempt, so a taken "Work" becomes "Work(1)", then "Work(2)", never
    // "Work(1)(2)".
    const std::string base = name.empty() ? std::string("Profile1") : name;
    std::string unique = base;
    for (int k = 1; taken.count(FoldProfileName(unique)) != 0; ++k) {
        unique = FitProfileName(base, "(" + std::to_string(k) + ")");
    }
    // The folded form is stored, so a later claim that differs from this one only by folding also
    // gets a suffix.
    taken.insert(FoldProfileName(unique));
    return unique;
}

// Only "<safe UUID>.Json" counts, with the extension matched exactly. The leading-dot test
// excludes crash temporaries, which also end in a dot and six characters after ".Json".
bool IsProfileFileName(const fs::path& file) {
    return file.extension() == ".Json" && ProfileStore::IsSafeUUID(file.stem().string()) &&
           file.filename().string()[0] != '.';
}

}  // namespace

// Iteration errors go into `error` and simply end the loop, so a folder that cannot be listed
// leaves its temporaries in place without failing Load.
void ProfileStore::RemoveCrashTemporaries() const {
    std::error_code error;
    for (const auto& item : fs::directory_iterator(m_folder, error)) {
        if (IsCrashTemporary(item.path().filename().string())) {
            Trace("removing the leftover %s\n", item.path().c_str());
            RemoveFile(item.path());
        }
    }
}

std::vector<ProfileEntry> ProfileStore::EntriesFromFolder() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(m_folder, error)) {
        if (item.is_regular_file(error) && IsProfileFileName(item.path().filename())) {
            files.push_back(item.path());
        }
    }
    // Time-stamp UUIDs sort by age.
    std::sort(files.begin(), files.end());
    std::vector<ProfileEntry> entries;
    std::unordered_set<std::string> taken;
    for (const fs::path& file : files) {
        const Json::Value content = ReadProfile(file);
        // A file that does not parse gets no entry, but it stays on disk.
        if (content.isNull()) continue;
        const std::string name = NormaliseProfileName(ReadText(FindMember(content, "profilename")));
        entries.push_back({ClaimName(taken, name), file.stem().string()});
    }
    return entries;
}

std::vector<ProfileEntry> ProfileStore::EntriesFromList(const Json::Value& root,
                                                        bool& repaired) const {
    std::vector<ProfileEntry> entries;
    const Json::Value* list = FindMember(root, "profilelist");
    std::unordered_set<std::string> uuids;
    std::unordered_set<std::string> names;
    for (Json::ArrayIndex i = 0; list != nullptr && i < list->size(); ++i) {
        const Json::Value& item = (*list)[i];
        // A non-object item or a missing UUID is rejected by IsSafeUUID. A repeated UUID loses to
        // its first occurrence.
        const std::string uuid = item.isObject() ? ReadText(FindMember(item, "profileUUID")) : "";
        if (!IsSafeUUID(uuid) || !uuids.insert(uuid).second) {
            Trace("ProfileList.ini: entry %u dropped (no usable UUID)\n", i);
            repaired = true;
            continue;
        }
        const std::string stored = ReadText(FindMember(item, "profilename"));
        std::string unique = ClaimName(names, NormaliseProfileName(stored));
        // Any change to a name, from normalising or from the suffix, marks the list for rewriting.
        repaired = repaired || unique != stored;
        entries.push_back({std::move(unique), uuid});
    }
    return entries;
}

ProfileOutcome ProfileStore::CreateFirstProfile() {
    m_entries.clear();
    m_selected = -1;
    Json::Value content = ReadProfile(m_defaultFile);
    // An unreadable default file still yields a first profile with only a name and a UUID.
    if (content.isNull()) content = Json::Value(Json::objectValue);
    const ProfileEntry first{"Profile1", NewUUID()};
    content["profilename"] = first.name;
    content["profileUUID"] = first.uuid;
    const fs::path file = FileOf(first.uuid);
    // The profile file goes first and the list commits last. On a failed commit the new file is
    // removed, so no orphan profile remains.
    if (!StoreJsonFile(file, content)) return {kWriteFailed};
    if (!CommitList({first}, 0)) {
        RemoveFile(file);
        return {kWriteFailed};
    }
    return {};
}

ProfileOutcome ProfileStore::Load() {
    // The state is cleared first, so any failed path leaves Selected() at -1 unless a later step
    // sets it.
    m_entries.clear();
    m_selected = -1;
    m_list = Json::Value();
    m_listStale = false;
    std::error_code error;
    if (m_folder.empty() || !fs::is_directory(m_folder, error)) return {kUnreadable};
    RemoveCrashTemporaries();

    const fs::path listPath = ListPath();
    const bool exists = fs::exists(listPath, error);
    Json::Value root;
    // A parsed root lacking "profilelist" yields no entries, and Load then rebuilds them from the
    // folder.
    const bool parsed =
        exists && ParseJsonText(readjsonFile(listPath), root) && root.isObject() &&
        (FindMember(root, "profilelist") == nullptr || root["profilelist"].isArray());
    bool repaired = false;
    std::vector<ProfileEntry> entries;
    if (parsed) {
        entries = EntriesFromList(root, repaired);
    } else if (exists) {
        // Whatever the user had stays on disk; the profiles themselves are
        // found again from their files.
        if (KeepCorruptFile(listPath).empty()) return {kUnreadable};
        repaired = true;
    }
    // This also covers a list that parsed but held no usable entries.
    if (entries.empty()) {
        entries = EntriesFromFolder();
        repaired = true;
    }
    if (entries.empty()) return CreateFirstProfile();

    const Json::Value* select = parsed ? FindMember(root, "profileselect") : nullptr;
    const int64_t stored = ReadNumber(select);
    const int last = static_cast<int>(entries.size()) - 1;
    // For example, a stored 7 with 3 entries clamps to 2. Because 7 differs from 2, the list is
    // rewritten.
    const int selected = static_cast<int>(std::clamp<int64_t>(stored, 0, last));
    repaired = repaired || select == nullptr || !select->isInt() || stored != selected;
    // With nothing changed, no write happens and m_list stays null until first needed.
    if (!repaired) {
        m_entries = std::move(entries);
        m_selected = selected;
        return {};
    }
    // CommitList takes the entries by value and changes the state only on success, so a copy is
    // kept to set the state by hand when the write fails.
    const std::vector<ProfileEntry> fallback = entries;
    if (CommitList(std::move(entries), selected)) return {};
    // The repaired state is still the right one to show.
    m_entries = fallback;
    m_selected = selected;
    m_listStale = true;
    return {kWriteFailed};
}

}  // namespace warden
