// The start's language choice from untrusted bytes: the stored settings
// value and Language.config. Input: one byte choosing the locale, the stored
// value up to the first newline, then the list's text. Whatever the bytes,
// a list that is taken has only bare file names, and the index chosen lies
// inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Folders.h"
#include "ui/LanguageList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view locale = (data[0] & 1) != 0 ? "zh_CN.UTF-8" : "C";
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t newline = rest.find('\n');
    std::optional<std::string> stored;
    if (newline != std::string_view::npos) {
        stored = std::string(rest.substr(0, newline));
        rest.remove_prefix(newline + 1);
    }
    const auto list = warden::ParseLanguageList(std::string(rest));
    if (!list) return 0;
    if (list->empty()) std::abort();
    for (const warden::LanguageEntry& entry : *list) {
        if (!warden::folders::IsSafeFileNameComponent(entry.file)) std::abort();
    }
    if (warden::ChooseLanguageIndex(*list, stored, locale) >= list->size()) std::abort();
    return 0;
}
