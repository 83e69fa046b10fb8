#pragma once
// The one call of the update service: is there something newer for a product?

#include <string>

#include "platform/http/HttpClient.h"
#include "update/UpdateAnswer.h"

namespace warden {

class SettingsStore;

// The name a result carries when the service could not be reached at all;
// the caller stops checking then.
inline constexpr const char* kNoLinkServer = "NO_LINK_SERVER";
// A longer answer is not read.
inline constexpr size_t kUpdateAnswerCap = 102400;

// The form body "app_key=KEY&version=V", V in hexadecimal digits for a
// device (`hex`), decimal otherwise; the key is UTF-8, percent-encoded.
std::string UpdateRequestBody(const std::string& applicationKey, int localVersion, bool hex);

// The service's address: `commandLine` (--update-server) when given, else
// settings.json "updateServer"; an empty text (never ask) when neither is set
// or the address is not https (nor http on loopback). "updates" is appended
// to it, so it normally ends with "/api/".
std::string UpdateServerAddress(const SettingsStore& settings, const std::string& commandLine);

// POSTs the body to `endpoint` + "updates" ("/updates" when the endpoint
// does not end with '/') and reads the answer. No answer at
// all (no connection, refused certificate, cancelled, no endpoint): name
// kNoLinkServer. An answer that is not 2xx, is longer than
// kUpdateAnswerCap or broke off: status kUpdateUnread, empty name.
UpdateResult CheckForUpdate(HttpClient& client, const std::string& endpoint,
                            const std::string& applicationKey, int localVersion, bool hex);

}  // namespace warden
