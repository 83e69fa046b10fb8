#pragma once
// Parsing of the text a chip answers. Locale-independent (std::from_chars):
// the UI toolkit may set a locale whose decimal mark is a comma.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace warden {

// A decimal integer, blanks around it allowed; none for anything else
// (empty, trailing characters, out of the 32-bit range).
std::optional<int32_t> ParseAudioInt(std::string_view text);
// A finite decimal number; none for NaN, infinities, garbage or a value
// out of float's range.
std::optional<float> ParseAudioFloat(std::string_view text);

// The three feature words of "GetSupportFeature": fields 0, 4 and 6 of the
// comma-separated list. None when there are fewer than 7 fields or one of
// the three is not an unsigned 32-bit decimal.
std::optional<std::array<uint32_t, 3>> ParseAudioFeatureWords(std::string_view text);

}  // namespace warden
