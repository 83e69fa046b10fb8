#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/qt/FramePacer.h"

namespace warden {
namespace {

// Each case asks for frames at the given tick counts, one after the other
// (a request comes only after the last frame was painted), and expects the
// delay each one gets.
TEST(FramePacer, KeepsFramesAtLeastASixtiethOfASecondApart) {
    const struct {
        const char* name;
        std::vector<uint32_t> requests;
        std::vector<uint32_t> delays;
    } cases[] = {
        {"the first frame at once", {500}, {0}},
        {"a device stepping every 18 ms never waits", {0, 18, 36, 54, 72}, {0, 0, 0, 0, 0}},
        {"17 ms apart is a frame's time", {0, 17, 34}, {0, 0, 0}},
        {"a request soon after waits for the slot", {0, 5}, {0, 12}},
        // Slots at 0, 16 2/3, 33 1/3, 50: sixty a second, not 58.8.
        {"slots keep thirds of a millisecond", {0, 1, 17, 34}, {0, 16, 17, 16}},
        {"a request late for its slot opens a new one", {0, 2, 60, 61}, {0, 15, 0, 16}},
        {"across the tick count's wrap", {0xFFFFFFF8u, 0xFFFFFFFAu, 30}, {0, 15, 0}},
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        std::vector<uint32_t> delays;
        uint32_t paintedAt = 0;
        for (uint32_t request : c.requests) {
            // A request while a frame is waiting would not reach the pacer.
            if (!delays.empty()) {
                ASSERT_GE(static_cast<int32_t>(request - paintedAt), 0) << c.name;
            }
            delays.push_back(pacer.Schedule(request));
            paintedAt = request + delays.back();
        }
        EXPECT_EQ(delays, c.delays) << c.name;
    }
}

}  // namespace
}  // namespace warden
