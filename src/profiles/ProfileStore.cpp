/*
 * Keeps a device's profile list in memory (name and uuid entries, the selected position and the
 * list JSON last written) and stores each profile as "<uuid>.Json" in the user folder. Adding or
 * renaming writes the profile file first and then commits the list through CommitList, which
 * changes memory only after the list file is stored; a failed commit removes the new file or
 * writes the old content back. Clashes are judged on FoldProfileName keys, and FreeName appends
 * copy or import suffixes until a name is free.
 */
#include "profiles/ProfileStore.h"

#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/FileSteps.h"
#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "profiles/JsonAccess.h"
#include "profiles/ProfileKinds.h"
#include "profiles/ProfileName.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

constexpr ProfileOutcome kDone{};

// Example: k = 2 gives " copy copy", k = 7 gives " copy(7)".
std::string CopySuffix(int k) {
    // " copy", " copy copy", ... while that stays short; numbered after.
    if (k > 6) return Format(" copy(%d)", k);
    std::string suffix;
    for (int i = 0; i < k; ++i) suffix += " copy";
    return suffix;
}

// Example: k = 3 gives "(1)(2)(3)", k = 7 gives "(7)".
std::string ImportSuffix(int k) {
    // "(1)", "(1)(2)", ... while that stays short; numbered after.
    if (k > 6) return Format("(%d)", k);
    std::string suffix;
    for (int i = 1; i <= k; ++i) suffix += Format("(%d)", i);
    return suffix;
}

// Every entry is written as unlinked with an empty link name; only names, uuids and the selection
// come from memory.
Json::Value ListValue(const std::vector<ProfileEntry>& entries, int selected) {
    Json::Value root(Json::objectValue);
    Json::Value& list = root["profilelist"] = Json::Value(Json::arrayValue);
    for (const ProfileEntry& entry : entries) {
        Json::Value item(Json::objectValue);
        item["profilename"] = entry.name;
        item["profileUUID"] = entry.uuid;
        item["profileislink"] = 0;
        item["profilelinkmame"] = "";
        list.append(std::move(item));
    }
    root["profileselect"] = selected;
    return root;
}

// Null unless "Device" is a non-empty array; the element returned may still be any JSON type, so
// callers check isObject.
const Json::Value* DeviceEntry(const Json::Value& profile) {
    if (!profile.isObject()) return nullptr;
    const Json::Value* device = FindMember(profile, "Device");
    if (device == nullptr || !device->isArray() || device->empty()) return nullptr;
    return &(*device)[0];
}

}  // namespace

void ProfileStore::SetFolders(const fs::path& userFolder, const fs::path& defaultFile) {
    m_folder = userFolder;
    m_defaultFile = defaultFile;
}

std::string ProfileStore::SelectedUUID() const {
    return (m_selected >= 0 && m_selected < Count()) ? m_entries[m_selected].uuid : std::string();
}

fs::path ProfileStore::ProfileFile(int position) const {
    return (position >= 0 && position < Count()) ? FileOf(m_entries[position].uuid) : fs::path();
}

fs::path ProfileStore::FileOf(const std::string& uuid) const {
    return m_folder / (uuid + ".Json");
}

bool ProfileStore::IsSafeUUID(std::string_view uuid) {
    return folders::IsSafeFileNameComponent(uuid, kMaxUUIDBytes);
}

bool ProfileStore::IsProfileOfKind(const Json::Value& profile, int deviceKind) {
    const Json::Value* entry = DeviceEntry(profile);
    const auto own = ProfileMembersOf(deviceKind);
    if (entry == nullptr || !entry->isObject() || own.empty()) return false;
    // Example: an entry with the seven mouse members holds all three mouse pad members, but
    // "DPIStages" is not in the pad set, so it is no mouse pad profile; shared members such as
    // "KeyList" pass because they are in the kind's own set.
    for (const std::string_view member : own) {
        if (FindMember(*entry, member) == nullptr) return false;
    }
    for (const ProfileKindRow& row : kProfileKinds) {
        for (const std::string_view member : row.members) {
            const bool ours = std::find(own.begin(), own.end(), member) != own.end();
            if (!ours && FindMember(*entry, member) != nullptr) {
                return false;
            }
        }
    }
    return true;
}

bool ProfileStore::NameTaken(std::string_view name, int except) const {
    const std::string folded = FoldProfileName(name);
    for (int i = 0; i < Count(); ++i) {
        // `except` skips the entry being renamed, so it may change only the case of its own name.
        if (i != except && FoldProfileName(m_entries[i].name) == folded) return true;
    }
    return false;
}

std::string ProfileStore::FreeName(std::string_view base, std::string (*suffix)(int)) const {
    std::unordered_set<std::string> taken;
    for (const ProfileEntry& entry : m_entries) taken.insert(FoldProfileName(entry.name));
    std::string name = NormaliseProfileName(base);
    // The plain normalised base is tried first; k counts up from 1 until the folded name is not
    // among the folded list names.
    for (int k = 1; taken.count(FoldProfileName(name)) != 0; ++k) {
        name = FitProfileName(base, suffix(k));
    }
    return name;
}

std::string ProfileStore::NewUUID() const {
    std::string uuid = MakeTimeStampName();
    std::error_code error;
    while (fs::exists(FileOf(uuid), error)) uuid = MakeTimeStampName();
    return uuid;
}

Json::Value ProfileStore::ReadProfile(const fs::path& path) {
    Json::Value value = ReadJsonValue(path);
    return value.isObject() ? value : Json::Value();
}

bool ProfileStore::CommitList(std::vector<ProfileEntry> entries, int selected) {
    Json::Value list = ListValue(entries, selected);
    // The list file is written before memory changes, so a failed write leaves entries, selection
    // and the held list as they were.
    if (!StoreJsonFile(ListPath(), list)) return false;
    m_entries = std::move(entries);
    m_selected = selected;
    m_list = std::move(list);
    m_listStale = false;
    return true;
}

ProfileOutcome ProfileStore::AddProfile(Json::Value content, ProfileEntry entry) {
    content["profilename"] = entry.name;
    content["profileUUID"] = entry.uuid;
    const fs::path file = FileOf(entry.uuid);
    if (!StoreJsonFile(file, content)) return {kWriteFailed};
    std::vector<ProfileEntry> entries = m_entries;
    entries.push_back(std::move(entry));
    if (!CommitList(std::move(entries), m_selected)) {
        // A failed list commit removes the profile file just written, so it does not linger
        // outside the list.
        RemoveFile(file);
        return {kWriteFailed};
    }
    return kDone;
}

ProfileOutcome ProfileStore::Select(int position) {
    if (position < 0 || position >= Count()) return {kNotAProfile};
    // The list file already says so: nothing to write.
    if (position == m_selected && !m_listStale) return kDone;
    // Only the selection changes: the list held since the last commit is
    // written again with the new position rather than built anew.
    if (m_list.isNull()) m_list = ListValue(m_entries, m_selected);
    m_list["profileselect"] = position;
    if (!StoreJsonFile(ListPath(), m_list)) {
        // The held list is put back to the old selection so it matches the file still on disk.
        m_list["profileselect"] = m_selected;
        return {kWriteFailed};
    }
    m_selected = position;
    m_listStale = false;
    return kDone;
}

ProfileOutcome ProfileStore::New() {
    if (Count() >= kMaxNewProfiles) return {kTooMany};
    std::unordered_set<std::string> taken;
    for (const ProfileEntry& entry : m_entries) taken.insert(FoldProfileName(entry.name));
    int n = 1;
    while (taken.count(Format("profile%d", n)) != 0) ++n;
    Json::Value content = ReadProfile(m_defaultFile);
    if (content.isNull()) content = Json::Value(Json::objectValue);
    return AddProfile(std::move(content), {Format("profile%d", n), NewUUID()});
}

ProfileOutcome ProfileStore::Copy() {
    if (m_selected < 0) return {kNotAProfile};
    Json::Value content = ReadProfile(FileOf(m_entries[m_selected].uuid));
    if (content.isNull()) return {kUnreadable};
    return AddProfile(std::move(content),
                      {FreeName(m_entries[m_selected].name, CopySuffix), NewUUID()});
}

ProfileOutcome ProfileStore::Rename(std::string_view text) {
    if (m_selected < 0) return {kNotAProfile};
    const std::string name = NormaliseProfileName(text);
    if (name.empty()) return {kNameInvalid};
    if (NameTaken(name, m_selected)) return {kNameTaken};
    const fs::path file = FileOf(m_entries[m_selected].uuid);
    // The name inside the file mirrors the list, which is the commit: Copy
    // and Export take the list's name. A file that is missing or unreadable
    // keeps its old mirror rather than be replaced.
    const Json::Value old = ReadProfile(file);
    if (old.isObject()) {
        Json::Value content = old;
        content["profilename"] = name;
        if (!StoreJsonFile(file, content)) return {kWriteFailed};
    }
    std::vector<ProfileEntry> entries = m_entries;
    entries[m_selected].name = name;
    if (!CommitList(std::move(entries), m_selected)) {
        // The profile file gets its old content back so it mirrors the list that stayed.
        if (old.isObject()) StoreJsonFile(file, old);
        return {kWriteFailed};
    }
    return kDone;
}

ProfileOutcome ProfileStore::Delete() {
    if (m_selected < 0) return {kNotAProfile};
    // Deleting is refused while fewer than two profiles are listed, so this call cannot empty the
    // list.
    if (Count() < 2) return {kLastProfile};
    const int position = m_selected;
    const fs::path file = FileOf(m_entries[position].uuid);
    std::vector<ProfileEntry> entries = m_entries;
    entries.erase(entries.begin() + position);
    // The selection moves to the previous position, or stays at 0: deleting position 2 selects 1,
    // deleting position 0 selects the former position 1, now at 0.
    if (!CommitList(std::move(entries), position > 0 ? position - 1 : 0)) return {kWriteFailed};
    // After the commit a failed unlink leaves only an unlisted file.
    RemoveFile(file);
    return kDone;
}

ProfileOutcome ProfileStore::Reset() {
    if (m_selected < 0) return {kNotAProfile};
    Json::Value content = ReadProfile(m_defaultFile);
    // The default file must carry a "Device" entry before the selected profile is overwritten.
    if (DeviceEntry(content) == nullptr) return {kUnreadable};
    const ProfileEntry& entry = m_entries[m_selected];
    const fs::path file = FileOf(entry.uuid);
    // A headset keeps its own custom EQ names and values from the old file; the rest comes from
    // the default.
    if (m_deviceKind == kKindHeadset) {
        const Json::Value old = ReadProfile(file);
        const Json::Value* oldEntry = DeviceEntry(old);
        Json::Value& newEntry = content["Device"][0];
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            if (oldEntry != nullptr && oldEntry->isObject() && oldEntry->isMember(key) &&
                newEntry.isObject()) {
                newEntry[key] = (*oldEntry)[key];
            }
        }
    }
    content["profilename"] = entry.name;
    content["profileUUID"] = entry.uuid;
    if (!StoreJsonFile(file, content)) return {kWriteFailed};
    return kDone;
}

ProfileOutcome ProfileStore::Import(const fs::path& source) {
    if (m_selected < 0) return {kNotAProfile};
    // Reading is capped at kMaxImportBytes; an empty result, including an empty file, counts as
    // unreadable.
    const std::string text = readjsonFile(source, kMaxImportBytes);
    if (text.empty()) return {kUnreadable};
    Json::Value content;
    if (!ParseJsonText(text, content) || !content.isObject()) return {kNotAProfile};
    const Json::Value* name = FindMember(content, "profilename");
    const Json::Value* uuid = FindMember(content, "profileUUID");
    // The file's own uuid only has to be present: AddProfile stores the import under a fresh uuid
    // from NewUUID.
    if (name == nullptr || !name->isString() || uuid == nullptr || uuid->isNull()) {
        return {kNotAProfile};
    }
    if (!IsProfileOfKind(content, m_deviceKind)) return {kOtherKind};
    std::string base = NormaliseProfileName(name->asString());
    // A name that normalises to nothing is imported as "Profile1", then suffixed "(1)", "(1)(2)"
    // and so on while taken.
    if (base.empty()) base = "Profile1";
    return AddProfile(std::move(content), {FreeName(base, ImportSuffix), NewUUID()});
}

ProfileOutcome ProfileStore::Export(const fs::path& destination) const {
    if (m_selected < 0) return {kNotAProfile};
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(m_folder, error);
    const fs::path target = fs::weakly_canonical(destination, error);
    if (error || target.empty()) return {kWriteFailed};
    // Walks up from the target's folder: with the profile folder /u/p, a target /u/p/sub/x.Json
    // meets /u/p and is refused, while /u/q.Json reaches the root and stops.
    for (fs::path up = target.parent_path(); !up.empty(); up = up.parent_path()) {
        if (up == folder) return {kExportInside};
        if (up == up.parent_path()) break;
    }
    const ProfileEntry& entry = m_entries[m_selected];
    Json::Value content = ReadProfile(FileOf(entry.uuid));
    if (content.isNull()) return {kUnreadable};
    // The list holds the names the user sees.
    content["profilename"] = entry.name;
    content["profileUUID"] = entry.uuid;
    if (!StoreJsonFile(target, content)) return {kWriteFailed};
    return kDone;
}

}  // namespace warden
