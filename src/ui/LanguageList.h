#pragma once
// The language list ("Language.config" in the program's DefaultData folder)
// and the rules that pick a language from it: the stored choice, else the
// user's locale. The position in the list is the language index that the
// main window applies and the settings window offers.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace warden {

// The settings.json member holding the stored choice: the decimal
// "Language_ID" as text.
inline constexpr const char* kLanguageSetting = "LANGUAGE";

// One element of the list's "Language" array.
struct LanguageEntry {
    std::string name;     // "Language_name": the resource manager's language name
    std::string file;     // "Language_file": the skin's language file, a bare file name
    std::string textKey;  // "Language_text": the language key the settings window lists
    int64_t id = 0;       // "Language_ID": the identifier kept as the stored choice
};

// DataFolder()/DefaultData/Language.config.
std::filesystem::path LanguageListPath();

// The list in `file` (read through readjsonFile: a FIFO, device or folder is
// refused at once). nullopt when the file is unreadable, does not parse, has
// no non-empty "Language" array, or any element lacks a string name, text
// key or file (a bare file name), or an integer ID.
std::optional<std::vector<LanguageEntry>> ReadLanguageList(const std::filesystem::path& file);
// The same rules applied to the file's text.
std::optional<std::vector<LanguageEntry>> ParseLanguageList(const std::string& text);

// The language index the locale asks for: 0 (Simplified Chinese) when the
// first non-empty of LC_ALL, LC_MESSAGES and LANG starts with "zh", else 1
// (English); never past the end of a list of `listSize` (> 0) entries.
size_t LocaleLanguageIndex(size_t listSize);
// As LocaleLanguageIndex, for a given locale name ("" for none).
size_t LocaleLanguageIndex(std::string_view locale, size_t listSize);

// The leading decimal number of a stored choice ("1", " 1 ", "1abc" give 1);
// nullopt when it starts with no number.
std::optional<int64_t> LeadingNumber(std::string_view text);

// The index to start with: the entry whose ID is the stored choice's leading
// number, else (no stored value, no number, unknown ID) the locale's.
// `list` must not be empty; the result is always a valid index into it.
size_t ChooseLanguageIndex(const std::vector<LanguageEntry>& list,
                           const std::optional<std::string>& stored, std::string_view locale);

// The first non-empty of LC_ALL, LC_MESSAGES and LANG; "" when none is set.
std::string MessagesLocale();

}  // namespace warden
