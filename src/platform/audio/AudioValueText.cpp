/*
 * Turns the text a chip answers into checked numbers with std::from_chars, so no locale applies.
 * Every parser goes through ParseWhole, which trims blanks and accepts only a string that is
 * consumed in full. ParseAudioFeatureWords first splits the text on commas and then runs each
 * chosen field through it.
 */
#include "platform/audio/AudioValueText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace warden {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = Trimmed(text);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Refuses a parse error, an overflow or a stop before the end, so "12x" and "" both give none;
    // from_chars also rejects a leading plus, and a minus for the unsigned words.
    if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> ParseAudioInt(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<float> ParseAudioFloat(std::string_view text) {
    // Parsed as double so that a value such as 1e39 is seen and refused, instead of rounding to a
    // float infinity.
    const std::optional<double> value = ParseWhole<double>(text);
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<std::array<uint32_t, 3>> ParseAudioFeatureWords(std::string_view text) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() < 7) return std::nullopt;
    std::array<uint32_t, 3> words{};
    // For "1,2,3,4,5,6,7" these indices pick 1, 5 and 7.
    constexpr std::array<size_t, 3> kFields{0, 4, 6};
    for (size_t i = 0; i < kFields.size(); ++i) {
        const std::optional<uint32_t> word = ParseWhole<uint32_t>(fields[kFields[i]]);
        if (!word) return std::nullopt;
        words[i] = *word;
    }
    return words;
}

}  // namespace warden
