#include "platform/StartClock.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace warden {

std::optional<long long> StartTicksOfStatLine(std::string_view stat) {
    // Fields count from after the command name, which may itself hold spaces
    // and parentheses: the last ')' ends it, field 3 follows.
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = stat.substr(close + 1);
    std::string_view field;
    for (int i = 3; i <= 22; ++i) {
        const size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(begin);
        const size_t end = std::min(rest.find(' '), rest.size());
        field = rest.substr(0, end);
        rest.remove_prefix(end);
    }
    long long ticks = 0;
    const auto [last, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    if (error != std::errc() || last != field.data() + field.size() || ticks < 0) {
        return std::nullopt;
    }
    return ticks;
}

long long MillisecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat;
    if (!std::getline(file, stat)) return -1;
    const std::optional<long long> startTicks = StartTicksOfStatLine(stat);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!startTicks || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    // Ticks since boot fit easily; the bound only keeps a forged value from
    // overflowing the product.
    if (*startTicks > (1LL << 52)) return -1;
    const long long startMs = *startTicks * 1000 / ticksPerSecond;
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000 - startMs;
}

}  // namespace warden
