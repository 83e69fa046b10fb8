#pragma once
// Someone typing on an emulated keyboard: a key press about every 250 ms,
// released about 120 ms later, walking over the keyboard's key positions.
// Only the demo mode starts one; tests send their key events themselves.

#include <cstdint>

#include "platform/WorkerThread.h"

namespace warden {

class CVirtualDevice;

class CTypist {
public:
    static constexpr uint32_t kPressIntervalMs = 250;
    static constexpr uint32_t kHoldMs = 120;

    // Starts typing on `keyboard` (which must outlive the typist) over key
    // positions 0 .. positions - 1.
    CTypist(CVirtualDevice& keyboard, uint8_t positions);
    // Stops typing; a held key is released first.
    ~CTypist();
    CTypist(const CTypist&) = delete;
    CTypist& operator=(const CTypist&) = delete;

private:
    void Run(Event& stop);

    CVirtualDevice& m_keyboard;
    uint8_t m_positions;
    WorkerThread m_thread;
};

}  // namespace warden
