#pragma once
// When the next display frame may be painted: at most 60 a second. Frames
// sit on slots at least 16 2/3 ms apart, and a slot is where its frame was
// asked for (or the first free slot after the last one), never where the
// paint happened to run: measured from the paint, a preview whose device
// steps every 18 ms found its last frame a little under one frame ago at
// nearly every step, and woke the UI thread a second time for each.

#include <cstdint>

namespace warden {

class FramePacer {
public:
    // Milliseconds (0 or more) from `now` until the frame asked for at
    // `now` may be painted, and that frame's slot taken: the next call
    // counts from it. A tick count that wrapped still counts right.
    uint32_t Schedule(uint32_t now);

private:
    // One frame is 50 thirds of a millisecond.
    static constexpr uint32_t kFrameThirds = 50;

    bool m_started = false;
    // The last slot: `m_slot` ms plus `m_thirds` thirds of one.
    uint32_t m_slot = 0;
    uint32_t m_thirds = 0;
};

}  // namespace warden
