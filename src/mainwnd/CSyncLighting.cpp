/*
 * Holds the synchronised-lighting effect as one packed atomic word: SetEffect clamps and stores
 * it, and Effect unpacks it, so a reader on the other thread sees a whole effect. Tick counts 2 ms
 * ticks from the caller's clock. Once the speed's period from kStepPeriods is reached, it calls
 * Step. Step sends the effect to its breathing, steady, flashing or colour-wheel code, which
 * returns a colour word. The remaining members are step state that persists between calls, and
 * MsUntilStep reads the same counters to tell the caller how long it may sleep.
 */
#include "mainwnd/CSyncLighting.h"

#include <algorithm>

#include "devices/LightingTables.h"
#include "mainwnd/SyncLightingTables.h"

namespace warden {

namespace {

using namespace synclight;

// The thread's tick: the effect steps after a speed's number of them.
constexpr uint32_t kSyncTickMs = 2;
// A thread that slept long (a suspended machine) catches up one step, not
// thousands of ticks' worth of counting.
constexpr uint32_t kMaxCountedTicks = 1024;

uint32_t Word(uint8_t red, uint8_t green, uint8_t blue, uint32_t intensity) {
    // Only the low byte of intensity is kept, so an intensity above 255 wraps rather than
    // saturating: 300 becomes 300 & 0xFF = 44.
    return red | (uint32_t{green} << 8) | (uint32_t{blue} << 16) | ((intensity & 0xFF) << 24);
}

uint32_t Word(const lighting::Rgb& rgb, uint32_t intensity) {
    return Word(rgb.red, rgb.green, rgb.blue, intensity);
}

// Each int field is cut to its low byte, so a field only survives the round trip through Unpack
// when it is in 0-255.
uint64_t Pack(const SyncEffect& e) {
    return uint64_t(uint8_t(e.effect)) | uint64_t(uint8_t(e.brightness)) << 8 |
           uint64_t(uint8_t(e.speed)) << 16 | uint64_t(e.direction ? 1 : 0) << 24 |
           uint64_t(e.sevenColour ? 1 : 0) << 25 | uint64_t(e.red) << 32 | uint64_t(e.green) << 40 |
           uint64_t(e.blue) << 48;
}

SyncEffect Unpack(uint64_t bits) {
    SyncEffect e;
    e.effect = static_cast<int>(bits & 0xFF);
    e.brightness = static_cast<int>((bits >> 8) & 0xFF);
    e.speed = static_cast<int>((bits >> 16) & 0xFF);
    e.direction = ((bits >> 24) & 1) != 0;
    e.sevenColour = ((bits >> 25) & 1) != 0;
    e.red = static_cast<uint8_t>(bits >> 32);
    e.green = static_cast<uint8_t>(bits >> 40);
    e.blue = static_cast<uint8_t>(bits >> 48);
    return e;
}

}  // namespace

void CSyncLighting::SetEffect(const SyncEffect& effect) {
    SyncEffect clamped = effect;
    // Brightness and speed later index lookup tables and effect chooses the step, so each is held
    // to 0-4: a speed of 9 is stored as 4 and -1 as 0.
    clamped.brightness = std::clamp(effect.brightness, 0, 4);
    clamped.speed = std::clamp(effect.speed, 0, 4);
    clamped.effect = std::clamp(effect.effect, 0, 4);
    // A single store means Effect on the stepping thread reads either the old effect or the new
    // one, never a mix of fields.
    m_effect.store(Pack(clamped));
}

SyncEffect CSyncLighting::Effect() const {
    return Unpack(m_effect.load());
}

std::optional<uint32_t> CSyncLighting::Tick(uint32_t nowMs) {
    // The first pass after construction or Restart anchors the count at nowMs, so it counts zero
    // ticks instead of every millisecond since 0.
    if (!m_ticking) {
        m_ticking = true;
        m_lastTick = nowMs;
    }
    // Unsigned subtraction stays right across a wrap of the millisecond counter. With m_lastTick
    // 10 and nowMs 17 there are 3 ticks, and m_lastTick moves to 16, so the leftover 1 ms counts
    // on the next pass.
    const uint32_t ticks = (nowMs - m_lastTick) / kSyncTickMs;
    m_ticks += static_cast<int>(std::min<uint32_t>(ticks, kMaxCountedTicks));
    // m_lastTick moves over the whole span even when the count was capped, so the skipped time is
    // dropped rather than owed.
    m_lastTick += ticks * kSyncTickMs;
    if (m_ticks < StepTicks()) return std::nullopt;
    m_ticks = 0;
    return Step(nowMs);
}

uint32_t CSyncLighting::MsUntilStep(uint32_t nowMs) const {
    if (!m_ticking) return 1;
    // Even when the count has already reached the period, at least one tick is awaited. With a
    // period of 5, 3 ticks counted, m_lastTick 100 and nowMs 101, the step is due at 104 and the
    // wait is 3.
    const int left = std::max(StepTicks() - m_ticks, 1);
    const uint32_t due = m_lastTick + static_cast<uint32_t>(left) * kSyncTickMs;
    // The signed difference turns a due time already past, or one just across a counter wrap, into
    // a non-positive wait, which returns the minimum of 1.
    const int32_t wait = static_cast<int32_t>(due - nowMs);
    return wait > 0 ? static_cast<uint32_t>(wait) : 1;
}

int CSyncLighting::StepTicks() const {
    return lighting::kStepPeriods[static_cast<size_t>(Effect().speed)];
}

uint32_t CSyncLighting::Step(uint32_t nowMs) {
    const SyncEffect e = Effect();
    const uint32_t level = lighting::kBrightnessLevels[static_cast<size_t>(e.brightness)];
    // An effect value outside the four cases gives word 0: no colour and zero intensity.
    switch (e.effect) {
        case kBreathing:
            return StepBreathing(e);
        case kSteady:
            return Word(e.red, e.green, e.blue, level);
        case kFlashing:
            return StepFlashing(e, nowMs);
        case kColourWheel:
            return StepWheel(e);
        default:
            return 0;
    }
}

uint32_t CSyncLighting::StepBreathing(const SyncEffect& e) {
    // With direction set, the level climbs 0 to 127 and then wraps to 0; without it, the level
    // falls and wraps from 0 to 127.
    if (e.direction) {
        m_breathLevel = m_breathLevel >= 127 ? 0 : m_breathLevel + 1;
    } else {
        m_breathLevel = m_breathLevel <= 0 ? 127 : m_breathLevel - 1;
    }
    const uint32_t level = lighting::kBrightnessLevels[static_cast<size_t>(e.brightness)];
    // The curve scales the brightness level by curve/256. A level of 200 with a curve value of 128
    // gives an intensity of 100.
    const uint32_t intensity =
        level * lighting::kBreathingCurve[static_cast<size_t>(m_breathLevel)] / 256;
    if (!e.sevenColour) return Word(e.red, e.green, e.blue, intensity);
    // Levels 0 and 1 both pass this test in each 128-step cycle, so the colour moves on twice per
    // cycle, each time by kBreathingColourStep around the wheel.
    if (m_breathLevel < 2) m_breathColour = (m_breathColour + kBreathingColourStep) % kWheelSize;
    return Word(lighting::kColourWheel[static_cast<size_t>(m_breathColour)], intensity);
}

uint32_t CSyncLighting::StepFlashing(const SyncEffect& e, uint32_t nowMs) {
    const uint32_t threshold = lighting::kStepPeriods[static_cast<size_t>(e.speed)];
    // Flashing toggles on elapsed milliseconds, not on the tick count: speed's period times
    // kFlashMsPerThreshold since the last toggle, compared as an unsigned difference.
    if (nowMs - m_lastFlash >= threshold * kFlashMsPerThreshold) {
        m_flashOn = !m_flashOn;
        // The index moves on at every toggle, both on and off, so successive lit phases show
        // colours two steps apart.
        m_flashIndex += kFlashColourStep;
        // The wheel has 192 entries: an index past its end starts over.
        if (m_flashIndex >= kWheelSize) m_flashIndex = 0;
        m_lastFlash = nowMs;
    }
    // The dark half of a flash gives word 0 whatever the colour settings.
    if (!m_flashOn) return 0;
    const uint32_t level = lighting::kBrightnessLevels[static_cast<size_t>(e.brightness)];
    if (e.sevenColour) {
        return Word(lighting::kColourWheel[static_cast<size_t>(m_flashIndex)], level);
    }
    return Word(e.red, e.green, e.blue, level);
}

uint32_t CSyncLighting::StepWheel(const SyncEffect& e) {
    // The index moves before it is read, so the first step after start shows entry 1, and entry
    // kWheelSize - 1 is followed by 0.
    m_wheelIndex = m_wheelIndex >= kWheelSize - 1 ? 0 : m_wheelIndex + 1;
    const uint32_t level = lighting::kBrightnessLevels[static_cast<size_t>(e.brightness)];
    return Word(lighting::kColourWheel[static_cast<size_t>(m_wheelIndex)], level);
}

}  // namespace warden
