// Arbitrary text as macro list, macro file and gun file: each is parsed, the
// events are packed and the image decoded again. The round trip must give
// back exactly the packed events, and the quick event reader must read what
// the general JSON reader reads; nothing may crash or throw.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "macros/MacroFiles.h"
#include "macros/MacroImage.h"
#include "platform/Folders.h"

namespace {

void CheckRoundTrip(const std::vector<warden::MacroRecord>& records) {
    const auto image = warden::PackMacroImage(records);
    if (!image) {
        if (warden::MacroImageSize(records) <= warden::kMaxMacroImageBytes) std::abort();
        return;
    }
    const warden::DecodedMacroImage decoded = warden::DecodeMacroImage(*image);
    if (decoded.error != warden::MacroImageError::None) std::abort();
    if (decoded.records.size() != records.size()) std::abort();
    for (size_t r = 0; r < records.size(); ++r) {
        if (decoded.records[r] != warden::PackRecord(records[r])) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<warden::MacroListEntry> list;
    warden::ParseMacroList(text, list);
    for (const warden::MacroListEntry& entry : list)
        warden::folders::IsSafeFileNameComponent(entry.guid);

    warden::MacroRecord events;
    const bool valid = warden::ParseMacroEvents(text, events);
    warden::MacroRecord general;
    if (warden::ParseMacroEventsTree(text, general) != valid || general != events) std::abort();
    warden::MacroRecord gun;
    warden::ParseGunFile(text, gun);
    // One macro per list entry, the file's events in each; and four guns.
    std::vector<warden::MacroRecord> macros(list.size() % 64, events);
    macros.push_back(events);
    CheckRoundTrip(macros);
    CheckRoundTrip({gun, gun, gun, gun});
    return 0;
}
