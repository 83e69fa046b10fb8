#pragma once
// The command line's requests to a running instance and their answers, as
// single lines on the instance socket: the request "cli\t<arguments as a
// JSON array>", the answer {"exit": N, "stdout": "...", "stderr": "..."}.
// JSON escapes tabs and newlines and keeps UTF-8 as it is, so any argument
// travels intact in one line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace warden {

inline constexpr std::string_view kCliRequestName = "cli";

// What a command line run gives: its exit code and what it prints.
struct CliAnswer {
    int exitCode = 1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// A failed run (exit 1) that says `message` on standard error.
CliAnswer CliFailure(std::string_view message);

// The JSON array of `args`, one line (no newline at the end).
std::string EncodeCliArguments(const std::vector<std::string>& args);
// Null when `json` is not an array of strings.
std::optional<std::vector<std::string>> DecodeCliArguments(std::string_view json);

// The answer as one line (no newline at the end).
std::string EncodeCliAnswer(const CliAnswer& answer);
// Null when `json` is not an answer object with an exit code 0-255.
std::optional<CliAnswer> DecodeCliAnswer(std::string_view json);

}  // namespace warden
