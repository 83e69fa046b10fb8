#pragma once
// The light frame memory of an emulated device: lighting chunks land in a
// buffer of the frame's size (a chunk past its end is refused), and each
// time a chunk completes the frame's last bytes the whole frame is kept and
// counted. Not locked: the firmware that owns it locks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace warden {

class CLightFrameBuffer {
public:
    explicit CLightFrameBuffer(size_t size) : m_buffer(size, 0) {}

    // Writes `data` at `offset`; false (nothing written) when it does not
    // fit the frame.
    bool Write(size_t offset, std::span<const uint8_t> data);

    const std::vector<uint8_t>& Buffer() const { return m_buffer; }
    // The last frame completed whole (empty before the first).
    const std::vector<uint8_t>& LastFrame() const { return m_lastFrame; }
    size_t FrameCount() const { return m_frames; }

private:
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_lastFrame;
    size_t m_frames = 0;
};

}  // namespace warden
