// Arbitrary bytes as a card's usbid file in a card list: the scan takes the
// card exactly when the text parses to the headset's ids, and a parsed id
// prints back to the text.

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AlsaCardScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace warden;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseAsoundUsbId(text);
    if (parsed) {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%04x:%04x", parsed->first, parsed->second);
        std::string lower = text.substr(0, 9);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != printed) std::abort();
    }
    // Never destroyed, so that the clean-up at exit can still use it.
    static const std::filesystem::path* const tree = [] {
        auto* made = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("fuzz-asound-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*made / "card1" / "pcm0c");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*tree, ignored);
        });
        return made;
    }();
    const std::filesystem::path& root = *tree;
    std::ofstream(root / "card1" / "usbid", std::ios::binary | std::ios::trunc) << text;
    const auto cards = ScanAsoundCards(root, {{0x0d8c, 0x0014}});
    const bool headset = parsed && *parsed == std::pair<uint16_t, uint16_t>{0x0d8c, 0x0014};
    // The scan reads the file's first 64 bytes only.
    if (size <= 64 && cards.size() != (headset ? 1u : 0u)) std::abort();
    if (!cards.empty() && (!cards[0].capture || cards[0].playback)) std::abort();
    return 0;
}
