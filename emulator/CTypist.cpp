#include "emulator/CTypist.h"

#include "emulator/CVirtualDevice.h"

namespace warden {

namespace {

// Steps through the positions so that presses wander over the keyboard
// rather than run along one row; coprime with any count below it.
constexpr uint32_t kPositionStride = 37;

}  // namespace

CTypist::CTypist(CVirtualDevice& keyboard, uint8_t positions)
    : m_keyboard(keyboard), m_positions(positions) {
    if (m_positions > 0) m_thread.Start(this, [this](WorkerContext c) { Run(*c.stop); });
}

CTypist::~CTypist() {
    m_thread.Stop();
}

void CTypist::Run(Event& stop) {
    uint32_t next = 0;
    while (true) {
        const auto position = static_cast<uint8_t>(next % m_positions);
        next += kPositionStride;
        m_keyboard.NotifyKey(position, 1);
        const bool stopped = SleepUnlessStopped(stop, kHoldMs);
        m_keyboard.NotifyKey(position, 2);
        if (stopped || SleepUnlessStopped(stop, kPressIntervalMs - kHoldMs)) return;
    }
}

}  // namespace warden
