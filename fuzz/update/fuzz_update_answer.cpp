// The update service's answer is text from the network, "updatetime.config"
// a file anyone may edit: whatever they hold, reading them gives one of the
// defined results, for a device and for the application row alike.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/UpdateAnswer.h"
#include "update/UpdateTimeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (const bool hex : {true, false}) {
        const warden::UpdateResult result = warden::ReadUpdateAnswer(body, 0x0102, hex);
        const bool defined = result.status == warden::kUpdateNewer ||
                             result.status == warden::kUpdateCurrent ||
                             (result.status == warden::kUpdateUnread && result.name.empty());
        if (!defined || result.localVersionText != (hex ? "V0102" : "V258")) std::abort();
    }
    // A stored date is shown as it stands: only digits and two dashes.
    if (const auto date = warden::ParseLastCheckDate(body)) {
        if (date->empty() || date->size() > 10 ||
            date->find_first_not_of("0123456789-") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
