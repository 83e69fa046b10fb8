/*
 * Loads one device's entry from a profile file, converts its members to and from records, and
 * writes the file back by read-modify-write. ReadForUpdate is the only reader of the profile file:
 * it serves the cached root while the file is unchanged or holds exactly the queued text, and
 * otherwise reads, checks and if needed sets the file aside. LoadProfile and SaveEntry put the
 * entry at "Device"[device index] and hand the root to WriteFile, whose queued write refills the
 * cache through RememberFile. Getters and setters touch only m_entry.
 */
#include "profiles/BasicProfiledata.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "platform/JsonFile.h"
#include "platform/Trace.h"
#include "profiles/LightConfig.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// Keeps the low eight bits: 300 reads as 44 and -1 as 255.
uint8_t Byte(const Json::Value* value) {
    return static_cast<uint8_t>(ReadNumber(value));
}
uint8_t FlagByte(const Json::Value* value) {
    return ReadFlag(value) ? 1 : 0;
}

// A missing file, an empty one and a failed size query all give false; on error file_size returns
// a nonzero sentinel, which the error check rejects.
bool FileHasContent(const fs::path& path) {
    std::error_code error;
    return fs::file_size(path, error) > 0 && !error;
}

}  // namespace

void CBasicProfiledata::SetProfilePath(const fs::path& path) {
    if (!path.empty()) m_profilePath = path;
}

void CBasicProfiledata::SetDefaultPath(const fs::path& path) {
    if (!path.empty()) m_defaultPath = path;
}

void CBasicProfiledata::SetLightConfigPath(const fs::path& path) {
    if (!path.empty()) m_lightConfigPath = path;
}

void CBasicProfiledata::SetDeviceIndex(int index) {
    m_deviceIndex = (index < 0 || index > kMaxJsonListIndex) ? 0 : index;
}

Json::Value* CBasicProfiledata::EntryMember(const char* key) {
    return m_entry.isObject() ? FindOrAddMember(&m_entry, key) : nullptr;
}

// Leaves `stamp` untouched and returns false when stat fails, as for a file not yet created.
// Nanoseconds are compared too, so two writes within one second still differ.
bool CBasicProfiledata::StampOf(const fs::path& path, FileStamp& stamp) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    stamp = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
             static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(info.st_mtim.tv_sec),
             static_cast<uint64_t>(info.st_mtim.tv_nsec)};
    return true;
}

void CBasicProfiledata::RememberFile(const fs::path& path, Json::Value root, std::string text) {
    // Without a stamp the root could never be matched to the file, so the cache is dropped
    // instead.
    if (StampOf(path, m_cachedStamp)) {
        m_cachedPath = path;
        m_cachedRoot = std::move(root);
        m_cachedText = std::move(text);
    } else {
        m_cachedPath.clear();
    }
}

CBasicProfiledata::FileForUpdate CBasicProfiledata::ReadForUpdate(const fs::path& path) {
    FileForUpdate file;
    FileStamp stamp;
    const bool cached = !m_cachedPath.empty() && path == m_cachedPath;
    // The cache is given up at once: its root is either moved out below or stale, and only
    // RememberFile refills it.
    m_cachedPath.clear();
    const bool unchanged = cached && StampOf(path, stamp) && stamp == m_cachedStamp;
    // The text is needed both to compare with the queued text and to parse, so only an unchanged
    // file skips the read.
    const std::string text = unchanged ? std::string() : readjsonFile(path);
    // A file that changed only because what we queued for it landed holds
    // the same text: no parse either.
    if (unchanged || (cached && !m_cachedText.empty() && text == m_cachedText)) {
        // Taken, not copied: the caller hands the root back once written.
        file.root = std::move(m_cachedRoot);
        file.asOnDisk = true;
        return file;
    }
    Json::Value& root = file.root;
    // An empty read is usable only when the file is missing or zero-sized, leaving a null root; an
    // empty read of a file with content, like unparsable text, makes it unusable.
    bool usable = text.empty() ? !FileHasContent(path) : ParseJsonText(text, root);
    usable = usable && (root.isNull() || root.isObject());
    if (usable) {
        // The const lookups add nothing, so a usable root is exactly the file; an index past the
        // end of "Device" reads as null and passes. Example: {"Device":[{}]} with index 2 is
        // usable, {"Device":{}} is not.
        const Json::Value* device = root.isObject() ? &std::as_const(root)["Device"] : nullptr;
        if (device != nullptr && !device->isNull()) {
            const Json::Value* entry =
                device->isArray() ? &(*device)[static_cast<Json::ArrayIndex>(m_deviceIndex)]
                                  : nullptr;
            usable = entry != nullptr && (entry->isNull() || entry->isObject());
        }
    }
    if (usable) {
        file.asOnDisk = true;
        return file;
    }
    // Whatever the user had must survive our rewrite.
    file.writable = !KeepCorruptFile(path).empty();
    // An object root keeps its other members and only "Device" is replaced when written; any other
    // root starts over as null.
    if (!root.isObject()) root = Json::Value();
    return file;
}

Json::Value CBasicProfiledata::LoadProfile(const fs::path& path) {
    FileForUpdate file = ReadForUpdate(path);
    // These lookups may add "Device" and pad it with nulls up to the index, so the root can differ
    // from the disk; they give nullptr when "Device" is neither null nor a list.
    Json::Value* slot = FindOrAddElement(FindOrAddMember(&file.root, "Device"), m_deviceIndex);
    m_entry = (slot != nullptr && slot->isObject()) ? *slot : Json::Value();
    if (!m_entry.isNull()) {
        // The entry was there, so nothing was added: the root is the file.
        if (file.asOnDisk) RememberFile(path, std::move(file.root));
        return m_entry;
    }
    Json::Value defaults = ReadJsonValue(m_defaultPath);
    const Json::Value* defaultEntry =
        FindOrAddElement(FindOrAddMember(&defaults, "Device"), m_deviceIndex);
    if (defaultEntry != nullptr && defaultEntry->isObject()) m_entry = *defaultEntry;
    // A null or non-list "Device" becomes a list here; when the defaults gave nothing either, null
    // is written at the index.
    if (Json::Value* target = WritableElement(WritableMember(file.root, "Device"), m_deviceIndex)) {
        *target = m_entry;
    }
    // A completed entry is written at load time; a file that could not be set aside stays as it
    // is.
    if (file.writable) {
        WriteFile(std::move(file.root), path);
    } else {
        Trace("LoadProfile: %s left untouched\n", path.c_str());
    }
    return m_entry;
}

void CBasicProfiledata::SaveEntry(const Json::Value& entry, const fs::path& path) {
    if (path.empty()) {
        Trace("SaveEntry: no profile file\n");
        return;
    }
    FileForUpdate file = ReadForUpdate(path);
    if (!file.writable) {
        Trace("SaveEntry: %s left untouched\n", path.c_str());
        return;
    }
    if (Json::Value* target = WritableElement(WritableMember(file.root, "Device"), m_deviceIndex)) {
        *target = entry;
    }
    WriteFile(std::move(file.root), path);
}

void CBasicProfiledata::Save() {
    // Before a load there is nothing of the user's in memory: writing would
    // put null over the device entry on disk.
    if (m_entry.isNull()) {
        Trace("Save: no profile loaded, %s left untouched\n", m_profilePath.c_str());
        return;
    }
    SaveEntry(m_entry, m_profilePath);
}

void CBasicProfiledata::WriteJson(const Json::Value& value, const fs::path& path) {
    WriteFile(value, path);
}

void CBasicProfiledata::WriteFile(Json::Value value, const fs::path& path) {
    // The durable write runs on the file writer's thread; until it lands the
    // queued text is what every reader of the file sees. The stamp taken now
    // is the old file's, so the cache serves the root until the file
    // changes, and a changed file is read (queued or new) again.
    if (std::string text = QueueJsonFile(path, value); !text.empty()) {
        RememberFile(path, std::move(value), std::move(text));
    } else {
        // The root was never queued, so it must not be served as this file; the next read parses
        // the disk.
        if (path == m_cachedPath) m_cachedPath.clear();
        Trace("WriteJsonFile failed: %s\n", path.c_str());
    }
}

Json::Value CBasicProfiledata::LoadLightConfig(const fs::path& path) {
    SetLightConfigPath(path);
    m_lightConfig = ReadJsonValue(path);
    return m_lightConfig;
}

LightInfoRecord CBasicProfiledata::GetLightInfo() {
    Json::Value* info = EntryMember("LightInfo");
    // Each missing key is added to the entry as null and reads as 0.
    if (!IsObject(info)) return m_lightInfo;
    m_lightInfo.selectItem = Byte(FindOrAddMember(info, "SelectItem"));
    m_lightInfo.logoSelectItem = Byte(FindOrAddMember(info, "LogoSelectItem"));
    m_lightInfo.light = Byte(FindOrAddMember(info, "Light"));
    m_lightInfo.speed = Byte(FindOrAddMember(info, "Speed"));
    m_lightInfo.multiColor = FlagByte(FindOrAddMember(info, "MultiColor"));
    m_lightInfo.red = Byte(FindOrAddMember(info, "Red"));
    m_lightInfo.green = Byte(FindOrAddMember(info, "Green"));
    m_lightInfo.blue = Byte(FindOrAddMember(info, "Blue"));
    m_lightInfo.fx = Byte(FindOrAddMember(info, "Fx"));
    return m_lightInfo;
}

void CBasicProfiledata::SetLightInfo(uint32_t word1, uint32_t word2, uint32_t word3) {
    // The whole "LightInfo" object is replaced, dropping members other than these nine; a null
    // entry becomes an object.
    m_lightInfo = LightInfoRecord::FromWords(word1, word2, word3);
    Json::Value info(Json::objectValue);
    info["SelectItem"] = m_lightInfo.selectItem;
    info["LogoSelectItem"] = m_lightInfo.logoSelectItem;
    info["Light"] = m_lightInfo.light;
    info["Speed"] = m_lightInfo.speed;
    info["MultiColor"] = m_lightInfo.multiColor;
    info["Red"] = m_lightInfo.red;
    info["Green"] = m_lightInfo.green;
    info["Blue"] = m_lightInfo.blue;
    info["Fx"] = m_lightInfo.fx;
    WritableEntryMember("LightInfo") = info;
}

std::vector<LightZoneRecord> CBasicProfiledata::GetLightList() {
    std::vector<LightZoneRecord> zones;
    Json::Value* list = EntryMember("LightList");
    for (Json::ArrayIndex i = 0; i < ListSize(list); ++i) {
        Json::Value* element = &(*list)[i];
        LightZoneRecord zone;
        // A non-object element still yields a default-constructed record, so record i matches list
        // element i.
        if (IsObject(element)) {
            zone.mode = Byte(FindOrAddMember(element, "LEDREGMode"));
            zone.brightness = Byte(FindOrAddMember(element, "LEDBrightness"));
            zone.speed = Byte(FindOrAddMember(element, "LEDSpeed"));
            zone.direction = FlagByte(FindOrAddMember(element, "LEDDirection"));
            zone.multiColor = FlagByte(FindOrAddMember(element, "LEDMultiColor"));
            zone.red = Byte(FindOrAddMember(element, "red"));
            zone.green = Byte(FindOrAddMember(element, "green"));
            zone.blue = Byte(FindOrAddMember(element, "blue"));
            zone.present = 1;
        }
        zones.push_back(zone);
    }
    m_lightList = zones;
    return zones;
}

std::vector<LightEffectStep> CBasicProfiledata::GetEffectSteps() {
    // SelectItem comes from the record in memory, so GetLightInfo or SetLightInfo must run first,
    // and LoadLightConfig for the configuration and its folder. Example: 10 built-in effects and
    // SelectItem 12 ask for custom light 2; SelectItem 7 gives -3 and no steps.
    const int custom = m_lightInfo.selectItem - m_builtInEffectCount;
    m_effectSteps = custom < 0
                        ? std::vector<LightEffectStep>()
                        : ReadCustomLightSteps(m_lightConfig, m_lightConfigPath.parent_path(),
                                               m_pageIndex, custom);
    return m_effectSteps;
}

std::vector<KeyAssignmentRecord> CBasicProfiledata::GetKeyList() {
    std::vector<KeyAssignmentRecord> keys;
    Json::Value* list = EntryMember("KeyList");
    for (Json::ArrayIndex i = 0; i < ListSize(list); ++i) {
        Json::Value* element = &(*list)[i];
        const bool isObject = IsObject(element);
        // Three bytes are packed: 0x020104 gives kind 2, high 1, low 4; higher bits are dropped
        // and non-object elements read 0.
        const auto assignment = static_cast<uint32_t>(
            isObject ? ReadNumber(FindOrAddMember(element, "Assignment")) : 0);
        const auto defaults = static_cast<uint32_t>(
            isObject ? ReadNumber(FindOrAddMember(element, "DefaultAssignment")) : 0);
        KeyAssignmentRecord key;
        key.keyIndex = static_cast<uint16_t>(i);
        key.kind = static_cast<uint8_t>(assignment >> 16);
        key.high = static_cast<uint8_t>(assignment >> 8);
        key.low = static_cast<uint8_t>(assignment);
        key.defaultKeyIndex = key.keyIndex;
        key.defaultKind = static_cast<uint8_t>(defaults >> 16);
        key.defaultHigh = static_cast<uint8_t>(defaults >> 8);
        key.defaultLow = static_cast<uint8_t>(defaults);
        keys.push_back(key);
    }
    m_keyList = keys;
    return keys;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyAssignmentRecord>& list) {
    m_keyList = list;
    Json::Value& keys = WritableEntryMember("KeyList");
    for (size_t i = 0; i < list.size(); ++i) {
        // Filling stops at the first refused index; elements past the new list and their other
        // members stay, and a non-list "KeyList" becomes a list.
        Json::Value* element = WritableElement(keys, static_cast<int64_t>(i));
        if (element == nullptr) break;
        WritableMember(*element, "Assignment") = static_cast<int>(list[i].Assignment());
    }
}

}  // namespace warden
