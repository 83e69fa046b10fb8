/*
 * Walks the card list and keeps each entry named "card" plus a non-negative number that is a
 * folder whose usbid file parses and matches one of the wanted pairs. For each kept card it scans
 * the card's own folder for stream entries to set the playback and capture flags. The error_code
 * overloads keep the walk from throwing: a failure ends a loop early, and the cards found so far
 * are returned. Helpers in the unnamed namespace are pure string checks.
 */
#include "platform/audio/AlsaCardScan.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace warden {

namespace {

// The whole rest after `prefix` must be a decimal number: "card12" gives 12, while "card", "cards"
// and "card1x" give none. from_chars for int accepts a leading '-', so the sign test is what
// rejects "card-1".
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + prefix.size(), end, number);
    if (error != std::errc{} || stop != end || number < 0) return std::nullopt;
    return number;
}

// Exactly four hex digits with no sign or "0x" prefix: "1a2b" gives 0x1a2b. Four digits cannot
// overflow uint16_t.
std::optional<uint16_t> Hex4(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    uint16_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + 4, value, 16);
    if (error != std::errc{} || stop != text.data() + 4) return std::nullopt;
    return value;
}

// The first 64 bytes of a small kernel file; none when it cannot be read.
std::optional<std::string> ReadShortFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(64, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than 64 bytes leaves the stream failed, but gcount still holds the bytes
    // read, so "1a2b:3c4d\n" comes back as its 10 bytes.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

}  // namespace

std::optional<std::pair<uint16_t, uint16_t>> ParseAsoundUsbId(std::string_view text) {
    // Only one trailing newline is dropped, so "1a2b:3c4d\r\n" fails while "1a2b:3c4d\n" gives
    // (0x1a2b, 0x3c4d).
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.size() != 9 || text[4] != ':') return std::nullopt;
    const auto vendor = Hex4(text.substr(0, 4));
    const auto product = Hex4(text.substr(5, 4));
    if (!vendor || !product) return std::nullopt;
    return std::pair{*vendor, *product};
}

std::vector<AsoundCard> ScanAsoundCards(const std::filesystem::path& root,
                                        const std::vector<std::pair<uint16_t, uint16_t>>& ids) {
    std::vector<AsoundCard> cards;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const std::optional<int> number = NumberAfter(it->path().filename().string(), "card");
        if (!number || !it->is_directory(error)) continue;
        const auto text = ReadShortFile(it->path() / "usbid");
        const auto usbId = text ? ParseAsoundUsbId(*text) : std::nullopt;
        // An empty `ids` keeps no card.
        if (!usbId || std::find(ids.begin(), ids.end(), *usbId) == ids.end()) continue;
        AsoundCard card{*number, usbId->first, usbId->second, false, false};
        std::error_code inner;
        // A separate error code, so a failure inside one card's folder only ends that card's
        // stream scan; the card is still listed with the flags found so far.
        for (std::filesystem::directory_iterator pcm(it->path(), inner), last;
             !inner && pcm != last; pcm.increment(inner)) {
            const std::string name = pcm->path().filename().string();
            // Stream entries look like "pcm0p" or "pcm10c": "pcm", a device number, then one
            // letter. Any final letter passes this check, but only 'p' and 'c' set a flag, and the
            // or-ing means one device per direction is enough.
            if (name.size() < 5 || !name.starts_with("pcm")) continue;
            if (!NumberAfter(name.substr(0, name.size() - 1), "pcm")) continue;
            card.playback |= name.back() == 'p';
            card.capture |= name.back() == 'c';
        }
        cards.push_back(card);
    }
    // Directory order is unspecified, so the list is put in card-number order here.
    std::sort(cards.begin(), cards.end(),
              [](const AsoundCard& a, const AsoundCard& b) { return a.number < b.number; });
    return cards;
}

}  // namespace warden
