/*
 * Keeps the last update check date as text. DateText formats the date, and IsDateText checks that
 * stored text has the same shape. LastCheckDate stores and returns today when the file gives no
 * valid date.
 */
#include "update/UpdateTimeFile.h"

#include <cstdio>

#include "platform/JsonFile.h"

namespace warden {
namespace {

// Year, month and day as DateText writes them: 1-4, 1-2 and 1-2 digits.
bool IsDateText(std::string_view text) {
    constexpr size_t kMaxDigits[] = {4, 2, 2};
    for (size_t part = 0; part < 3; ++part) {
        // The first two parts end at a '-', the last at the end of the text. So "123-45-6" passes,
        // while "1-2-3-4" fails because its last part "3-4" contains a '-'.
        const size_t end = part < 2 ? text.find('-') : text.size();
        if (end == std::string_view::npos || end == 0 || end > kMaxDigits[part]) return false;
        for (char c : text.substr(0, end)) {
            if (c < '0' || c > '9') return false;
        }
        text.remove_prefix(part < 2 ? end + 1 : end);
    }
    return true;
}

}  // namespace

std::string DateText(const std::tm& date) {
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(text, sizeof text, "%d-%d-%d", date.tm_year + 1900, date.tm_mon + 1,
                  date.tm_mday);
    return text;
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateText(local);
}

std::optional<std::string> ParseLastCheckDate(std::string_view text) {
    Json::Value parsed;
    if (!ParseJsonText(std::string(text), parsed) || !parsed.isObject()) return std::nullopt;
    // A const view, so looking members up does not add them.
    const Json::Value& root = parsed;
    const Json::Value& last = root["updatelasttime"];
    if (!last.isObject() || !last["value"].isString()) return std::nullopt;
    std::string date = last["value"].asString();
    if (!IsDateText(date)) return std::nullopt;
    return date;
}

std::string LastCheckDate(const std::filesystem::path& file, const std::string& today) {
    if (std::optional<std::string> stored = ParseLastCheckDate(readjsonFile(file))) return *stored;
    // Whether storing succeeded is not checked; today is returned either way.
    StoreLastCheckDate(file, today);
    return today;
}

bool StoreLastCheckDate(const std::filesystem::path& file, const std::string& date) {
    Json::Value root(Json::objectValue);
    root["updatelasttime"]["value"] = date;
    // The whole file is replaced by one holding only this member.
    return !QueueJsonFile(file, root).empty();
}

}  // namespace warden
