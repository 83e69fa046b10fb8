/*
 * Builds and sends the update request. The service address comes from the command line or settings
 * and must pass IsAllowedAddress. The form body carries the percent-encoded key and the version.
 * The collected answer goes to ReadUpdateAnswer, or becomes an unread result whose name depends on
 * how the request ended.
 */
#include "update/UpdateCheck.h"

#include <cstdio>

#include "platform/SettingsStore.h"
#include "platform/Trace.h"

namespace warden {
namespace {

std::string PercentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reading as unsigned char keeps c >> 4 within 0..15 for bytes of 0x80 and up. Example: "a b"
    // becomes "a%20b".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string UpdateRequestBody(const std::string& applicationKey, int localVersion, bool hex) {
    char version[16];
    // No leading zeros here, unlike LocalVersionText: 258 becomes "102" for a device and "258"
    // otherwise.
    std::snprintf(version, sizeof version, hex ? "%x" : "%d", localVersion);
    return "app_key=" + PercentEncoded(applicationKey) + "&version=" + version;
}

std::string UpdateServerAddress(const SettingsStore& settings, const std::string& commandLine) {
    const std::string address =
        !commandLine.empty() ? commandLine : settings.GetString("updateServer").value_or("");
    if (address.empty()) return {};
    // A refused address is traced and then treated like no address at all.
    if (!IsAllowedAddress(address)) {
        Trace("update server '%s' refused: only https, or http on this machine\n", address.c_str());
        return {};
    }
    return address;
}

UpdateResult CheckForUpdate(HttpClient& client, const std::string& endpoint,
                            const std::string& applicationKey, int localVersion, bool hex) {
    UpdateResult unread;
    unread.localVersionText = LocalVersionText(localVersion, hex);
    if (endpoint.empty()) {
        unread.name = kNoLinkServer;
        return unread;
    }
    std::string answer;
    const std::string address = endpoint + (endpoint.back() == '/' ? "updates" : "/updates");
    const HttpResult sent =
        client.Request("POST", address, UpdateRequestBody(applicationKey, localVersion, hex),
                       [&answer](std::string_view piece, int64_t) {
                           // A piece that would take the total past the cap is refused and not
                           // appended, so answer never exceeds kUpdateAnswerCap.
                           if (answer.size() + piece.size() > kUpdateAnswerCap) return false;
                           answer.append(piece);
                           return true;
                       });
    switch (sent.outcome) {
        case HttpOutcome::Done:
            return ReadUpdateAnswer(answer, localVersion, hex);
        case HttpOutcome::BadMethod:
        case HttpOutcome::BadAddress:
        case HttpOutcome::NotConnected:
        case HttpOutcome::Cancelled:
            unread.name = kNoLinkServer;
            return unread;
        // These outcomes reach the final return: status kUpdateUnread and an empty name rather
        // than kNoLinkServer.
        case HttpOutcome::BadStatus:
        case HttpOutcome::Failed:
        case HttpOutcome::Refused:
            break;
    }
    return unread;
}

}  // namespace warden
