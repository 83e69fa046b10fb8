/*
 * Reads and writes the gun files. Reads go through readjsonFile and ParseGunFile, so a missing or
 * broken file reads as no events. Every write first classifies the existing file with
 * ReadStoredJson and HasEventsArray, moves a corrupt one aside with SetAsideIfCorrupt, and only
 * then replaces it. Bullet b maps to events 6b to 6b+5.
 */
#include "macros/ShootPatterns.h"

#include "macros/MacroFiles.h"
#include "macros/StoredJson.h"
#include "platform/AtomicFile.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

bool IsGun(int gun) {
    return gun >= 0 && gun < kGunCount;
}

// A gun of a folder that exists as a name; an empty folder is no folder.
bool IsGunOf(const fs::path& folder, int gun) {
    // The folder is checked only for being empty, not for existing on disk.
    return IsGun(gun) && !folder.empty();
}

// Replaces the gun's file with `text`, keeping a corrupt one aside first.
bool ReplaceGunFile(const fs::path& folder, int gun, const std::string& text) {
    const fs::path path = GunFilePath(folder, gun);
    // A missing or valid file passes; a corrupt one that cannot be moved aside stops the write.
    if (!SetAsideIfCorrupt(ReadStoredJson(path, HasEventsArray), path)) return false;
    return WriteFileAtomic(path, text);
}

}  // namespace

std::string GunFileName(int gun) {
    return Format("ShootData_%d.Shoot", gun);
}

fs::path GunFilePath(const fs::path& folder, int gun) {
    return folder.empty() ? fs::path() : folder / GunFileName(gun);
}

MacroRecord LoadGunEvents(const fs::path& folder, int gun) {
    MacroRecord events;
    if (IsGun(gun)) ParseGunFile(readjsonFile(GunFilePath(folder, gun)), events);
    return events;
}

bool IsGunFileUsable(const fs::path& folder, int gun) {
    return IsGun(gun) &&
           ReadStoredJson(GunFilePath(folder, gun), HasEventsArray).state == StoredJsonState::Valid;
}

BulletSettings LoadBullet(const fs::path& folder, int gun, int bullet) {
    BulletSettings settings;
    // An out-of-range bullet returns default settings without reading the file.
    if (bullet < 0 || bullet >= kBulletCount) return settings;
    const MacroRecord events = LoadGunEvents(folder, gun);
    // Bullet 2 starts at event 12, so its x move is event 14 and its y move event 15; a file of
    // only 15 events leaves y as a default event.
    const size_t first = static_cast<size_t>(bullet) * kEventsPerBullet;
    const MacroEvent x = first + 2 < events.size() ? events[first + 2] : MacroEvent{};
    const MacroEvent y = first + 3 < events.size() ? events[first + 3] : MacroEvent{};
    settings.left = x.down;
    settings.x = x.button;
    settings.up = y.down;
    settings.y = y.button;
    // The delay comes from the packed form of the y move.
    settings.delay = PackEvent(y).delay;
    return settings;
}

MacroRecord BulletEvents(const BulletSettings& settings) {
    // Follows the six-event layout of a bullet; only the moves at 6b+2 and 6b+3 carry the
    // settings.
    return {
        {kEventMouseButton, true, 1, 10},
        {kEventMouseButton, false, 1, 0},
        {kEventMoveX, settings.left, settings.x, 5},
        {kEventMoveY, settings.up, settings.y, settings.delay},
        {kEventMoveX, settings.left, 0, 0},
        {kEventMoveY, settings.up, 0, 0},
    };
}

bool SaveBullet(const fs::path& folder, int gun, int bullet, const BulletSettings& settings) {
    if (!IsGunOf(folder, gun) || bullet < 0 || bullet >= kBulletCount) return false;
    const fs::path path = GunFilePath(folder, gun);
    StoredJson stored = ReadStoredJson(path, HasEventsArray);
    if (!SetAsideIfCorrupt(stored, path)) return false;
    // A missing or corrupt file starts from an empty object, while a valid file keeps its other
    // members.
    Json::Value root = stored.state == StoredJsonState::Valid ? std::move(stored.root)
                                                              : Json::Value(Json::objectValue);
    Json::Value& list = root["Events"];
    // An "Events" member that is not an array is replaced, dropping whatever it held.
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    const MacroRecord events = BulletEvents(settings);
    // Bullet 29 writes elements 174 to 179; assigning past the end of a Json array grows it.
    const auto first = static_cast<Json::ArrayIndex>(bullet * kEventsPerBullet);
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        list[first + i] = EventToJson(events[i], DelayForm::Number);
    }
    return StoreJsonFile(path, root);
}

bool ResetGun(const fs::path& userFolder, const fs::path& defaultFolder, int gun) {
    std::string text;
    // The default's text is copied as it is, without a shape check.
    if (!IsGunOf(userFolder, gun) || !ReadWholeFile(GunFilePath(defaultFolder, gun), text)) {
        Trace("default gun %d not readable; %s left as it is\n", gun, userFolder.c_str());
        return false;
    }
    return ReplaceGunFile(userFolder, gun, text);
}

bool ImportGun(const fs::path& folder, int gun, const fs::path& source) {
    // The source is read with the kMaxImportBytes cap and must then pass the same shape check as a
    // stored gun file.
    const std::string text = readjsonFile(source, kMaxImportBytes);
    if (!IsGunOf(folder, gun) ||
        ParseStoredJson(text, HasEventsArray).state != StoredJsonState::Valid) {
        Trace("%s is not a gun file; not imported\n", source.c_str());
        return false;
    }
    return ReplaceGunFile(folder, gun, text);
}

bool ExportGun(const fs::path& folder, int gun, const fs::path& target) {
    std::string text;
    // A raw copy of the file's bytes; the user's file is not parsed first.
    return IsGun(gun) && ReadWholeFile(GunFilePath(folder, gun), text) &&
           WriteFileAtomic(target, text);
}

}  // namespace warden
