/*
 * Case-insensitive comparison and search fold only A to Z through FoldAscii, so every other byte,
 * UTF-8 included, must match exactly. The rest formats printf-style text into strings, reads the
 * number an edit holds and fills one count into a translated text.
 */
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace warden {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Bytes compare as unsigned, so one above 0x7F sorts after every ASCII byte; "Ab" against
        // "aB" gives 0, and "ab" against "abc" gives -1 through the length rule below.
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
    // For an empty needle std::search returns the start, which equals the end when the haystack is
    // empty too; the second term makes that case true.
    return it != haystack.end() || needle.empty();
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), FoldAscii);
    return out;
}

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    // vsnprintf consumes the list it is given, so the sizing pass uses a copy and args stays
    // usable for the second pass.
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return {};
    // Text needing 300 characters misses the 256-byte buffer; the vector then gets 301 bytes for
    // the terminator and the string keeps 300.
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, needed);
    std::vector<char> large(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), needed);
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

int ParseEditNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int value = 0;
    // from_chars takes a leading '-' but not '+', so "+5" reads as 0 while "12abc" reads as 12.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return text.starts_with('-') ? INT32_MIN : INT32_MAX;
    return error == std::errc{} && end != text.data() ? value : 0;
}

std::string FillCount(std::string_view text, int value) {
    std::string filled(text);
    const size_t at = filled.find("%d");
    // Only the first "%d" is replaced: "%d of %d" filled with 3 becomes "3 of %d".
    if (at != std::string::npos) filled.replace(at, 2, std::to_string(value));
    return filled;
}

}  // namespace warden
