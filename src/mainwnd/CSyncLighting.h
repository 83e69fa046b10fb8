#pragma once
// The state and the steps of synchronised lighting: one device's effect,
// driven in software and sent to every device as one colour word. The UI
// thread sets the effect (SetEffect); the synchronised-lighting thread
// counts ticks (Tick) and sends what a step gives. Values cross the two
// threads as whole atomic words.

#include <atomic>
#include <cstdint>
#include <optional>

namespace warden {

struct SyncEffect {
    int effect = 0;      // synclight::EffectType
    int brightness = 0;  // 0-4
    int speed = 0;       // 0-4
    bool direction = false;
    bool sevenColour = false;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class CSyncLighting {
public:
    // UI thread. Out-of-range brightness and speed are clamped to 0-4.
    void SetEffect(const SyncEffect& effect);
    SyncEffect Effect() const;

    // One pass of the thread at tick count `nowMs`: every 2 ms since the
    // last counted tick count as a tick; when the counted ticks reach the
    // speed's threshold they restart and one step runs. Returns the colour
    // word of that step, nullopt when none ran.
    std::optional<uint32_t> Tick(uint32_t nowMs);
    // Milliseconds from `nowMs` until a pass would run the next step (at
    // least 1), so that the thread sleeps instead of polling.
    uint32_t MsUntilStep(uint32_t nowMs) const;
    // Forgets the counted ticks: the next pass starts counting afresh.
    void Restart() { m_ticking = false; }
    // One step of the current effect at `nowMs`: red in bits 0-7, green
    // 8-15, blue 16-23, intensity 24-31.
    uint32_t Step(uint32_t nowMs);

    // Step state, for tests.
    int FlashColourIndex() const { return m_flashIndex; }
    void SetFlashColourIndex(int index) { m_flashIndex = index; }
    int WheelIndex() const { return m_wheelIndex; }
    int BreathingLevel() const { return m_breathLevel; }

private:
    int StepTicks() const;
    uint32_t StepBreathing(const SyncEffect& e);
    uint32_t StepFlashing(const SyncEffect& e, uint32_t nowMs);
    uint32_t StepWheel(const SyncEffect& e);

    // Packed SyncEffect: effect, brightness, speed, flags, red, green, blue.
    std::atomic<uint64_t> m_effect{0};
    // Thread-side step state.
    uint32_t m_lastTick = 0;
    bool m_ticking = false;
    int m_ticks = 0;
    int m_wheelIndex = 0;
    int m_breathLevel = 0;
    int m_breathColour = 0;
    bool m_flashOn = false;
    int m_flashIndex = 0;
    uint32_t m_lastFlash = 0;
};

}  // namespace warden
