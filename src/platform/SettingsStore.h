#pragma once
// Per-user program settings (what Windows keeps in the registry under the
// product's key), stored as one JSON object in settings.json of the config
// folder. Every Set writes the file atomically; a file that holds no JSON
// object reads as empty and is kept aside as "settings.json.corrupt-<time>"
// by the first Set, never overwritten.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace warden {

class SettingsStore {
public:
    // The store in ConfigFolder()/settings.json.
    static SettingsStore& User();

    explicit SettingsStore(std::filesystem::path file);

    // Nothing when the value is absent, of another type or the file unreadable.
    std::optional<std::string> GetString(const std::string& name) const;
    std::optional<int64_t> GetInt(const std::string& name) const;
    // The string members of the object `name`; members of other types are
    // left out. nullopt when `name` is missing or not an object.
    std::optional<std::map<std::string, std::string>> GetStringMap(const std::string& name) const;
    // False when the file could not be written (or a corrupt one could not be
    // moved aside); the value is not kept then.
    bool SetString(const std::string& name, const std::string& value);
    bool SetInt(const std::string& name, int64_t value);
    bool Remove(const std::string& name);

    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
};

// Points SettingsStore::User() at `file` for the guard's scope (tests: the
// user's store is made once per process from the environment). Not for use
// while other threads read the settings.
class ScopedUserSettings {
public:
    explicit ScopedUserSettings(std::filesystem::path file);
    ~ScopedUserSettings();
    ScopedUserSettings(const ScopedUserSettings&) = delete;
    ScopedUserSettings& operator=(const ScopedUserSettings&) = delete;

private:
    SettingsStore m_store;
    SettingsStore* m_previous;
};

}  // namespace warden
