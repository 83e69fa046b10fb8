#pragma once
// Small text helpers. Case folding is ASCII-only: names compared this way
// (paths, control names, file names) are ASCII, and bytes above 0x7F compare
// as they stand.

#include <cstdarg>
#include <string>
#include <string_view>

namespace warden {

int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when `haystack` contains `needle`, ignoring ASCII case.
bool ContainsNoCase(std::string_view haystack, std::string_view needle);
std::string ToLowerAscii(std::string_view text);

// The number an edit holds: leading blanks skipped, leading digits with an
// optional sign; 0 for anything else, INT32_MAX / INT32_MIN past the range.
int ParseEditNumber(std::string_view text);

// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// `text` with its first "%d" replaced by `value`; everything else, any other
// "%" included, stays as written. For a translated text carrying one number:
// such a text is never used as a printf format.
std::string FillCount(std::string_view text, int value);

}  // namespace warden
