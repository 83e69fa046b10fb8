#pragma once
// Finds the sound cards of a USB headset in the kernel's card list
// (/proc/asound: cardN/usbid holds "vvvv:pppp", cardN/pcmMp and pcmMc are
// its playback and capture streams).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace warden {

struct AsoundCard {
    int number = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool playback = false;
    bool capture = false;
    bool operator==(const AsoundCard&) const = default;
};

// "vvvv:pppp" (hex, a trailing newline allowed) as (vendor, product); none
// for anything else.
std::optional<std::pair<uint16_t, uint16_t>> ParseAsoundUsbId(std::string_view text);

// The cards under `root` whose usbid is one of `ids`, by card number.
// Entries that are not "card<number>" folders, cards without a readable,
// well-formed usbid and unreadable folders are skipped.
std::vector<AsoundCard> ScanAsoundCards(const std::filesystem::path& root,
                                        const std::vector<std::pair<uint16_t, uint16_t>>& ids);

}  // namespace warden
