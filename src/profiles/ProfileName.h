#pragma once
// The one rule for profile names, applied to every name that enters a list:
// typed, copied, imported or read from a list file. Names are display text,
// never paths: "a/b" and ".." are fine names.

#include <string>
#include <string_view>

namespace warden {

inline constexpr size_t kMaxProfileNameChars = 64;

// The name as it is stored: bad UTF-8 sequences become U+FFFD, control
// characters (C0, DEL, C1, line and paragraph separators) are dropped, blanks
// at both ends are trimmed and the rest is cut to kMaxProfileNameChars code
// points. Empty when nothing is left; such a name is refused.
std::string NormaliseProfileName(std::string_view text);

// The key under which two names count as the same: Unicode simple case
// folding of each code point ("ÄRGER" and "ärger" fold alike). Canonically
// equivalent spellings (NFC, NFD) stay different. Expects a normalised name.
std::string FoldProfileName(std::string_view name);

// `base` cut so that `base` + `suffix` keeps within kMaxProfileNameChars,
// then `suffix` appended. The suffix is kept whole when it fits at all.
std::string FitProfileName(std::string_view base, std::string_view suffix);

}  // namespace warden
