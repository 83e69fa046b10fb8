#pragma once
// What an emulated device received, kept within a fixed size however long
// it runs: the most recent frames in a ring, and counters for all of them.
// Not locked: the firmware that owns it locks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "transport/CommandFrame.h"

namespace warden {

class CFrameLog {
public:
    // Frames kept: a whole macro image (583 frames) with room to spare.
    static constexpr size_t kCapacity = 4096;

    void Add(const Frame& frame);

    // Frames received since the device was made.
    size_t Total() const { return m_total; }
    // Frames received with `command` since the device was made.
    size_t CountOf(uint8_t command) const { return m_perCommand[command]; }
    // The kept frames, oldest first (the last kCapacity at most).
    std::vector<Frame> Recent() const { return Since(0); }
    // The kept frames received after the first `total` ones, oldest first.
    std::vector<Frame> Since(size_t total) const;

private:
    std::vector<Frame> m_ring;  // grows to kCapacity, then wraps
    size_t m_total = 0;
    std::array<size_t, 256> m_perCommand{};
};

}  // namespace warden
