/*
 * Uploads macro and shoot images over a command channel. An upload first refreshes the information
 * block, then loads the records from the folder and packs them. SendImage then wraps the image
 * command in BeginConfig and EndConfig. CanReach is checked before every frame, so a wireless link
 * that drops part-way ends the sequence with a failure instead of a send.
 */
#include "macros/ImageUpload.h"

#include "macros/MacroFiles.h"
#include "macros/MacroImage.h"
#include "macros/ShootPatterns.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

using ImageCommand = int (CCommandChannel::*)(std::span<const uint8_t>);

// Refreshes `info`; false (traced) when the device did not answer with it.
bool RefreshInfo(CCommandChannel& channel, DeviceInfoBlock& info, const char* what) {
    // The block is read into a local, so `info` keeps its old contents when the read fails.
    DeviceInfoBlock fresh;
    const int result = channel.ReadInfo(fresh);
    if (result != kResultOk) {
        Trace("%s: information block not read (%d); nothing sent\n", what, result);
        return false;
    }
    info = fresh;
    return true;
}

int SendImage(CCommandChannel& channel, ImageCommand command, std::span<const uint8_t> image,
              const char* what) {
    if (!CanReach(channel)) return kUploadFailed;
    int result = channel.BeginConfig();
    if (result == kResultOk) {
        // The link is checked again after BeginConfig, because it can drop between frames.
        result = CanReach(channel) ? (channel.*command)(image) : kResultNoReply;
        if (result != kResultOk) Trace("%s: image not stored (%d)\n", what, result);
    } else {
        Trace("%s: BeginConfig failed (%d)\n", what, result);
    }
    // The device leaves configuration mode even after a failed transfer.
    const int end = CanReach(channel) ? channel.EndConfig() : kResultNoReply;
    if (end != kResultOk) Trace("%s: EndConfig failed (%d)\n", what, end);
    // Success needs both the image command and EndConfig. A failed BeginConfig never reaches the
    // image command.
    return result == kResultOk && end == kResultOk ? kUploadDone : kUploadFailed;
}

}  // namespace

bool CanReach(CCommandChannel& channel) {
    return !channel.IsWireless() || channel.IsLinkUp();
}

std::vector<MacroRecord> LoadMacroRecords(const fs::path& folder) {
    std::vector<MacroRecord> records;
    const std::vector<MacroListEntry> list = LoadMacroList(folder);
    records.reserve(list.size());
    // Each list entry yields one record, in list order, so indexes match the list.
    for (const MacroListEntry& entry : list) records.push_back(LoadMacroEvents(folder, entry.guid));
    return records;
}

std::vector<MacroRecord> LoadGunRecords(const fs::path& folder) {
    std::vector<MacroRecord> records;
    for (int gun = 0; gun < kGunCount; ++gun) {
        // Always exactly kGunCount records, whatever each gun's file yields.
        MacroRecord& events = records.emplace_back(LoadGunEvents(folder, gun));
        if (events.size() > kGunEvents) {
            Trace("gun %d: %zu events, the first %zu are sent\n", gun, events.size(), kGunEvents);
            events.resize(kGunEvents);
        }
    }
    return records;
}

int WriteMacros(CCommandChannel& channel, DeviceInfoBlock& info, const fs::path& folder) {
    constexpr const char* kWhat = "WriteMacros";
    if (!channel.IsOpen()) return kUploadDone;
    if (!CanReach(channel)) return kUploadDone;
    if (!RefreshInfo(channel, info, kWhat)) return kUploadFailed;
    const std::vector<MacroRecord> records = LoadMacroRecords(folder);
    // With no macros, nothing is sent, not even an empty image.
    if (records.empty()) return kUploadDone;
    const size_t total = MacroImageSize(records);
    const size_t capacity = size_t{info.MacroUnits()} * DeviceInfoBlock::kMacroUnitBytes;
    if (total > capacity) {
        Trace("%s: %zu bytes for %zu of memory\n", kWhat, total, capacity);
        // Gives the number of events to remove. With 4-byte events, 1000 bytes against 896 leaves
        // 104 over, and 104 / 4 + 1 = 27.
        return static_cast<int>((total - capacity) / kPackedEventBytes + 1);
    }
    const std::optional<std::vector<uint8_t>> image = PackMacroImage(records);
    if (!image) return kUploadFailed;
    return SendImage(channel, &CCommandChannel::WriteMacroImage, *image, kWhat);
}

int WriteShootPatterns(CCommandChannel& channel, DeviceInfoBlock& info, const fs::path& folder) {
    constexpr const char* kWhat = "WriteShootPatterns";
    if (!channel.IsOpen()) return kUploadDone;
    if (!CanReach(channel)) return kUploadDone;
    if (!RefreshInfo(channel, info, kWhat)) return kUploadFailed;
    const std::optional<std::vector<uint8_t>> image = PackMacroImage(LoadGunRecords(folder));
    if (!image) return kUploadFailed;
    return SendImage(channel, &CCommandChannel::WriteShootImage, *image, kWhat);
}

}  // namespace warden
