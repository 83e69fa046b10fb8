#pragma once
// "updatetime.config": the date of the last update check, shown by the
// settings window. {"updatelasttime": {"value": "2026-3-7"}}.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace warden {

inline constexpr const char* kUpdateTimeFileName = "updatetime.config";

// "%d-%d-%d" of the date's year, month and day (no leading zeros).
std::string DateText(const std::tm& date);
// DateText of today, local time.
std::string TodayText();

// The date stored in the text of such a file; nullopt when the text is not
// that object or the date is not digits as DateText makes them.
std::optional<std::string> ParseLastCheckDate(std::string_view text);

// The stored date of the file at `file`; when it has none (missing, broken,
// no such member), `today` is stored and returned.
std::string LastCheckDate(const std::filesystem::path& file, const std::string& today);

// Queues the file's replacement by one holding `date` on the file writer
// (atomic; the UI thread does not wait for the disk). False when nothing
// could be queued.
bool StoreLastCheckDate(const std::filesystem::path& file, const std::string& date);

}  // namespace warden
