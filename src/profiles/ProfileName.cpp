/*
 * Normalises, folds and fits profile names by decoding UTF-8 into code points, working on those
 * and encoding back. Every public function decodes with DecodeOne, so bad bytes become U+FFFD
 * before any other rule runs. FitProfileName cuts by code points and then passes through
 * NormaliseProfileName, so a fitted name obeys the same rules as a typed one. Case folding uses a
 * C.UTF-8 locale built once on first use.
 */
#include "profiles/ProfileName.h"

#include <locale.h>
#include <wctype.h>

#include <vector>

namespace warden {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`; an invalid or overlong sequence, a
// surrogate or a value above U+10FFFF gives U+FFFD and consumes one byte.
char32_t DecodeOne(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    // Example: C3 A4 has the two-byte lead pattern, so value starts at 3 and the loop makes (3 <<
    // 6) | 0x24 = U+00E4, advancing i by two.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives one replacement per remaining byte rather
    // than reading past the end.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms fail the lowest test: C0 80 decodes to 0, below 0x80, so C0 becomes U+FFFD
    // and the lone 80 then gives a second one.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return value;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> points;
    points.reserve(text.size());
    for (size_t i = 0; i < text.size();) points.push_back(DecodeOne(text, i));
    return points;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// glibc's tables under C.UTF-8 give the simple case mappings; lower(upper(c))
// reaches the fold of letters whose lower case is not their fold (final
// sigma, long s). The Turkic dotted and dotless i have no simple fold.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

char32_t FoldOne(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    const locale_t locale = CaseLocale();
    // Without the locale, non-ASCII points stay unfolded; U+0130 and U+0131 are always returned as
    // they are.
    if (locale == nullptr || c == 0x130 || c == 0x131) return c;
    const auto wide = static_cast<wint_t>(c);
    return static_cast<char32_t>(towlower_l(towupper_l(towlower_l(wide, locale), locale), locale));
}

size_t CountPoints(std::string_view text) {
    size_t count = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), which equals the code point
    // count for valid UTF-8.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The first `points` code points of valid UTF-8 `text`.
std::string_view FirstPoints(std::string_view text, size_t points) {
    size_t i = 0;
    for (size_t seen = 0; i < text.size(); ++i) {
        // The break happens at the lead byte of point number `points`, so the cut ends before it:
        // for "äb" and 1 point, i stops at 2, giving "ä".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == points) break;
    }
    return text.substr(0, i);
}

}  // namespace

std::string NormaliseProfileName(std::string_view text) {
    std::vector<char32_t> points = Decode(text);
    std::erase_if(points, IsControl);
    size_t begin = 0;
    size_t end = points.size();
    while (begin < end && IsBlank(points[begin])) ++begin;
    while (end > begin && IsBlank(points[end - 1])) --end;
    // The cut counts the code points left after controls are dropped and both ends are trimmed.
    if (end - begin > kMaxProfileNameChars) end = begin + kMaxProfileNameChars;
    // Cutting may expose blanks again.
    while (end > begin && IsBlank(points[end - 1])) --end;
    std::string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) Encode(points[i], out);
    return out;
}

std::string FoldProfileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) Encode(FoldOne(DecodeOne(name, i)), out);
    return out;
}

std::string FitProfileName(std::string_view base, std::string_view suffix) {
    const size_t suffixPoints = CountPoints(suffix);
    const size_t room =
        suffixPoints >= kMaxProfileNameChars ? 0 : kMaxProfileNameChars - suffixPoints;
    // Example: a 62-point base with " copy" (5 points) keeps 59 base points, giving 64; a suffix
    // of 64 points or more leaves no room and is then cut by NormaliseProfileName.
    std::string out(FirstPoints(base, room));
    out.append(suffix);
    return NormaliseProfileName(out);
}

}  // namespace warden
