/*
 * Turns the language list JSON into LanguageEntry records and picks the entry to start with.
 * Parsing is all-or-nothing, so a returned list is never empty and every element is complete.
 * Selection tries the stored setting's leading number as an ID first, then the locale from the
 * environment, which maps a "zh" prefix to index 0 and anything else to index 1.
 */
#include "ui/LanguageList.h"

#include <json/json.h>

#include <charconv>
#include <cstdlib>

#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/Trace.h"

namespace warden {
namespace {

// The locale fallback assumes Chinese first and English second in the list.
constexpr size_t kChineseIndex = 0;
constexpr size_t kEnglishIndex = 1;

bool IsText(const Json::Value& value) {
    // An empty string counts as missing, the same as a non-string.
    return value.isString() && !value.asString().empty();
}

std::optional<LanguageEntry> ParseEntry(const Json::Value& element) {
    if (!element.isObject()) return std::nullopt;
    const Json::Value& name = element["Language_name"];
    const Json::Value& file = element["Language_file"];
    const Json::Value& text = element["Language_text"];
    const Json::Value& id = element["Language_ID"];
    // A quoted ID such as "2" fails isInt64, and so the whole element fails.
    if (!IsText(name) || !IsText(file) || !IsText(text) || !id.isInt64()) return std::nullopt;
    // The file name is looked up in the skin folder: nothing may lead out of it.
    if (!folders::IsSafeFileNameComponent(file.asString())) return std::nullopt;
    return LanguageEntry{name.asString(), file.asString(), text.asString(), id.asInt64()};
}

}  // namespace

std::filesystem::path LanguageListPath() {
    return folders::DataFolder() / "DefaultData" / "Language.config";
}

std::optional<std::vector<LanguageEntry>> ParseLanguageList(const std::string& text) {
    Json::Value root;
    if (!ParseJsonText(text, root) || !root.isObject()) return std::nullopt;
    const Json::Value& array = root["Language"];
    if (!array.isArray() || array.empty()) return std::nullopt;
    std::vector<LanguageEntry> list;
    list.reserve(array.size());
    for (const Json::Value& element : array) {
        std::optional<LanguageEntry> entry = ParseEntry(element);
        // One bad element rejects the whole list instead of being skipped, so positions keep
        // matching the file's order.
        if (!entry) return std::nullopt;
        list.push_back(std::move(*entry));
    }
    return list;
}

std::optional<std::vector<LanguageEntry>> ReadLanguageList(const std::filesystem::path& file) {
    auto list = ParseLanguageList(readjsonFile(file));
    if (!list) Trace("language list %s unreadable\n", file.c_str());
    return list;
}

size_t LocaleLanguageIndex(std::string_view locale, size_t listSize) {
    const size_t index = locale.starts_with("zh") ? kChineseIndex : kEnglishIndex;
    // Clamped to 0 for a short list: a one-entry list with an English locale gives 0, not 1.
    return index < listSize ? index : 0;
}

size_t LocaleLanguageIndex(size_t listSize) {
    return LocaleLanguageIndex(MessagesLocale(), listSize);
}

std::string MessagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::optional<int64_t> LeadingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // from_chars accepts neither leading blanks nor '+', so both are stripped first; it stops at
    // the first non-digit, so " 1 " and "1abc" both give 1.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A non-digit start, an empty remainder or a number beyond int64 gives nullopt.
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return number;
}

size_t ChooseLanguageIndex(const std::vector<LanguageEntry>& list,
                           const std::optional<std::string>& stored, std::string_view locale) {
    if (stored) {
        // A stored ID that matches no entry falls through to the locale, the same as a missing
        // setting.
        if (const std::optional<int64_t> id = LeadingNumber(*stored)) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].id == *id) return i;
            }
        }
    }
    return LocaleLanguageIndex(locale, list.size());
}

}  // namespace warden
