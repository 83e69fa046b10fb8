/*
 * Turns an update service answer body into an UpdateResult. The JSON must be an object with a
 * string "name" and a "version" that is absent or a digit string. Only then are the other members
 * copied in and the service version compared with the local one.
 */
#include "update/UpdateAnswer.h"

#include <cstdio>
#include <optional>

#include "platform/JsonFile.h"

namespace warden {
namespace {

std::string StringMember(const Json::Value& answer, const char* name) {
    const Json::Value& value = answer[name];
    return value.isString() ? value.asString() : std::string();
}

// The digits of "version" as a number no larger than `limit`; nullopt when
// they are no such number.
std::optional<long> VersionNumber(const std::string& text, bool hex) {
    // Ten characters at most, with the limit checked after every digit. Hex "1A2B" gives 6699,
    // while hex "10000" exceeds 0xFFFF and is refused.
    const long limit = hex ? 0xFFFF : 0x7FFFFFFF;
    const int base = hex ? 16 : 10;
    if (text.empty() || text.size() > 10) return std::nullopt;
    long value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    return value;
}

}  // namespace

std::string LocalVersionText(int localVersion, bool hex) {
    char text[16];
    std::snprintf(text, sizeof text, hex ? "V%04x" : "V%d", localVersion);
    return text;
}

UpdateResult ReadUpdateAnswer(std::string_view body, int localVersion, bool hex) {
    UpdateResult result;
    result.localVersionText = LocalVersionText(localVersion, hex);
    Json::Value parsed;
    if (!ParseJsonText(std::string(body), parsed) || !parsed.isObject()) return result;
    // Read through a const view: looking a member up must not add it.
    const Json::Value& answer = parsed;
    if (!answer["name"].isString()) {
        return result;
    }
    const Json::Value& version = answer["version"];
    // A missing or null "version" stays 0, so the service is never newer than a local version of 0
    // or more.
    std::optional<long> serviceVersion = 0;
    if (!version.isNull()) {
        serviceVersion = version.isString() ? VersionNumber(version.asString(), hex) : std::nullopt;
    }
    if (!serviceVersion) return result;
    // name is set only after every check has passed, so each early return leaves it empty.
    result.name = answer["name"].asString();
    result.path = StringMember(answer, "path");
    result.versionName = StringMember(answer, "version_name");
    result.sha256 = StringMember(answer, "sha256");
    result.serviceVersionText = "V";
    result.serviceVersionText += StringMember(answer, "version");
    // For the application, the shown service version is "version_name" instead of "V" plus the raw
    // text.
    if (!hex) result.serviceVersionText = result.versionName;
    const Json::Value& deviceId = answer["device_id"];
    result.deviceId = deviceId.isInt() ? deviceId.asInt() : 0;
    // The service counts as newer only when its number is strictly greater. For local 258, hex
    // "0103" (259) is newer and "0102" is current.
    result.status = localVersion < *serviceVersion ? kUpdateNewer : kUpdateCurrent;
    return result;
}

}  // namespace warden
