#pragma once
// Control names with an index: "DPI_edit_3" is the prefix "DPI_edit_" and
// index 3.

#include <string_view>

namespace warden {

struct IndexedName {
    std::string_view prefix;  // through the last "_"; empty without one
    int index = 0;            // -1 when the digits are too many for any table
};

// Splits `name` at its last "_": the index is the leading decimal digits
// after it, 0 without digits. A name without "_" has no prefix.
constexpr IndexedName SplitIndexedName(std::string_view name) {
    constexpr size_t kMaxDigits = 6;
    const size_t cut = name.rfind('_');
    if (cut == std::string_view::npos) return {};
    IndexedName split{name.substr(0, cut + 1), 0};
    size_t digits = 0;
    for (size_t i = cut + 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        if (++digits > kMaxDigits) return {split.prefix, -1};
        split.index = split.index * 10 + (name[i] - '0');
    }
    return split;
}

}  // namespace warden
