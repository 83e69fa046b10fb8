/*
 * Reads and writes named values of one JSON object file. Every Get loads the file afresh under
 * g_mutex, and every Set or Remove loads it, changes the object and stores the whole file again
 * under the same lock, so two updates in this process never interleave their read-modify-write.
 * User() hands out a process-wide store unless a ScopedUserSettings guard has swapped its own
 * store in through g_userOverride.
 */
#include "platform/SettingsStore.h"

#include <json/json.h>

#include <atomic>
#include <mutex>
#include <system_error>

#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/Trace.h"

namespace warden {
namespace {

// One lock for every store, whatever its file, so two SettingsStore objects on the same file still
// take turns.
std::mutex g_mutex;
std::atomic<SettingsStore*> g_userOverride{nullptr};

// The stored object; null when the file exists but holds no JSON object (or
// cannot be read), an empty object when there is no file or it is empty.
Json::Value Load(const std::filesystem::path& file) {
    std::error_code error;
    // A failed existence check (error set) does not count as "no file"; it falls through to the
    // reading path below.
    if (!std::filesystem::exists(file, error) && !error) return Json::Value(Json::objectValue);
    // A zero size reads as an empty object too; when the size cannot be read, ReadJsonValue gets
    // the file and decides.
    if (std::filesystem::file_size(file, error) == 0 && !error) {
        return Json::Value(Json::objectValue);
    }
    Json::Value parsed = ReadJsonValue(file);
    // A file holding valid JSON that is not an object, such as an array or a number, also ends as
    // null, which Update treats as corrupt.
    if (parsed.isObject()) return parsed;
    Trace("settings file %s is not a JSON object\n", file.c_str());
    return Json::Value();
}

template <typename Mutate>
bool Update(const std::filesystem::path& file, Mutate mutate) {
    std::lock_guard lock(g_mutex);
    Json::Value root = Load(file);
    if (root.isNull()) {
        // What the user had is kept beside the new file, never overwritten.
        if (KeepCorruptFile(file).empty()) return false;
        root = Json::Value(Json::objectValue);
    }
    mutate(root);
    return StoreJsonFile(file, root);
}

// The named member of the stored object; null when absent or unreadable.
Json::Value Lookup(const std::filesystem::path& file, const std::string& name) {
    std::lock_guard lock(g_mutex);
    const Json::Value root = Load(file);
    if (!root.isObject()) return Json::Value();
    // find takes a begin and end pointer, so the whole name is matched, embedded NUL characters
    // included.
    const Json::Value* member = root.find(name.data(), name.data() + name.size());
    return member != nullptr ? *member : Json::Value();
}

}  // namespace

SettingsStore& SettingsStore::User() {
    // Checked on every call, so a guard redirects only calls made after it is built; references
    // taken earlier keep the store they got.
    if (SettingsStore* redirected = g_userOverride.load()) return *redirected;
    static SettingsStore store(folders::ConfigFolder() / "settings.json");
    return store;
}

ScopedUserSettings::ScopedUserSettings(std::filesystem::path file)
    : m_store(std::move(file)), m_previous(g_userOverride.exchange(&m_store)) {}

ScopedUserSettings::~ScopedUserSettings() {
    // Puts back whatever was active before, null meaning the default store, so nested guards must
    // end in reverse order of creation.
    g_userOverride = m_previous;
}

SettingsStore::SettingsStore(std::filesystem::path file) : m_file(std::move(file)) {}

std::optional<std::string> SettingsStore::GetString(const std::string& name) const {
    const Json::Value value = Lookup(m_file, name);
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

std::optional<int64_t> SettingsStore::GetInt(const std::string& name) const {
    const Json::Value value = Lookup(m_file, name);
    if (!value.isInt64()) return std::nullopt;
    return value.asInt64();
}

std::optional<std::map<std::string, std::string>> SettingsStore::GetStringMap(
    const std::string& name) const {
    std::lock_guard lock(g_mutex);
    const Json::Value root = Load(m_file);
    // Load gives either an object or null here, and const indexing of either yields null for a
    // missing name, which the check below turns into nullopt.
    const Json::Value& value = root[name];
    if (!value.isObject()) return std::nullopt;
    std::map<std::string, std::string> members;
    for (const std::string& key : value.getMemberNames()) {
        if (value[key].isString()) members[key] = value[key].asString();
    }
    return members;
}

bool SettingsStore::SetString(const std::string& name, const std::string& value) {
    // Adds the member or replaces its value, whatever type it held before.
    return Update(m_file, [&](Json::Value& root) { root[name] = value; });
}

bool SettingsStore::SetInt(const std::string& name, int64_t value) {
    return Update(m_file, [&](Json::Value& root) { root[name] = Json::Int64(value); });
}

bool SettingsStore::Remove(const std::string& name) {
    // Removing an absent name changes nothing, yet the file is still stored again.
    return Update(m_file, [&](Json::Value& root) { root.removeMember(name); });
}

}  // namespace warden
