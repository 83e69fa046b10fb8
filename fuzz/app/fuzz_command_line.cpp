// Any arguments (the input split at zero bytes) through the command-line
// parser: nothing crashes, a refusal always says why, and an accepted
// command line holds only known kinds and a tab of 0 to 8.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace {

using namespace warden;

void Require(bool holds) {
    if (!holds) std::abort();
}

bool KnownOrEmpty(const std::string& kind) {
    if (kind.empty()) return true;
    for (std::string_view name : kDeviceKindNames) {
        if (name == kind) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const CommandLineResult result = ParseCommandLine(args);
    Require(result.ok == result.error.empty());
    if (!result.ok) return 0;
    const CommandLine& o = result.options;
    Require(KnownOrEmpty(o.page) && KnownOrEmpty(o.emulatePlug) && KnownOrEmpty(o.emulateUnplug));
    Require(o.pageTab >= 0 && o.pageTab <= 8);
    Require(o.pageTab == 0 || !o.page.empty());
    return 0;
}
