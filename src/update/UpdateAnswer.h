#pragma once
// What the update service said about one product, read from its answer.

#include <string>
#include <string_view>

namespace warden {

inline constexpr int kUpdateNewer = 1;    // the service has a newer version
inline constexpr int kUpdateCurrent = 7;  // it has nothing newer
inline constexpr int kUpdateUnread = 0;   // no usable answer

struct UpdateResult {
    int status = kUpdateUnread;
    int deviceId = 0;
    // The answer's "name"; "NO_LINK_SERVER" when no answer came; empty when
    // the answer could not be read (the caller goes on to the next product).
    std::string name;
    std::string localVersionText;    // "V%04x" (device) or "V%d" (application)
    std::string versionName;         // "version_name"
    std::string serviceVersionText;  // "V" + "version"; the version name for the application
    std::string path;                // address of the file to download
    std::string sha256;              // optional hex digest of that file
};

// Reads an answer body for a product at `localVersion` (`hex`: a device,
// whose "version" is hexadecimal, at most 16 bits; else decimal, an int).
// Text that is not a JSON object, a missing or non-string "name", or a
// "version" that is present but not such a digit string gives status
// kUpdateUnread with an empty name. A missing "version" reads as 0. Members
// of the wrong type read as empty (0 for "device_id").
UpdateResult ReadUpdateAnswer(std::string_view body, int localVersion, bool hex);

// "V%04x" or "V%d" of `localVersion`.
std::string LocalVersionText(int localVersion, bool hex);

}  // namespace warden
