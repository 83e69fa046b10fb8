#include "devices/LightingEngine.h"

#include <algorithm>
#include <atomic>

#include "platform/Clock.h"

namespace warden {
using lighting::Rgb;

namespace {

// Profile values come from files the user can edit: clamp them to the tables.
size_t TableIndex(uint8_t setting, size_t size) {
    return std::min<size_t>(setting, size - 1);
}

// The frame has no lock: the lighting thread writes it while the UI shows it
// and the synchronised lighting sets zones. Each zone is one relaxed word, so
// a reader sees a whole old or new zone and no store waits for another.
static_assert(std::atomic_ref<ZoneColour>::is_always_lock_free);

void StoreZone(ZoneColour& zone, ZoneColour value) {
    std::atomic_ref(zone).store(value, std::memory_order_relaxed);
}

ZoneColour LoadZone(const ZoneColour& zone) {
    return std::atomic_ref(const_cast<ZoneColour&>(zone)).load(std::memory_order_relaxed);
}

}  // namespace

void LightingEngine::SetZoneCount(size_t count) {
    m_zones.assign(count, ZoneColour{});
    m_zoneState.assign(count, ZoneState{});
}

// The settings are a sequence lock: a writer makes the sequence odd while it
// stores the three words, and a reader that saw it odd or changed reads again,
// so a record is never put together from two publications. A reader whose
// acquire load takes a word of a newer writer therefore also sees that
// writer's odd sequence when it checks (no fences: ThreadSanitizer has none).
void LightingEngine::SetSettings(const LightInfoRecord& settings) {
    std::lock_guard writers(m_publishLock);
    const uint32_t sequence = m_sequence.fetch_add(1, std::memory_order_acq_rel);
    m_published[0].store(settings.Word1(), std::memory_order_release);
    m_published[1].store(settings.Word2(), std::memory_order_release);
    m_published[2].store(settings.Word3(), std::memory_order_release);
    m_sequence.store(sequence + 2, std::memory_order_release);
}

LightInfoRecord LightingEngine::Settings() const {
    for (;;) {
        const uint32_t before = m_sequence.load(std::memory_order_acquire);
        const uint32_t word1 = m_published[0].load(std::memory_order_acquire);
        const uint32_t word2 = m_published[1].load(std::memory_order_acquire);
        const uint32_t word3 = m_published[2].load(std::memory_order_acquire);
        if ((before & 1) == 0 && m_sequence.load(std::memory_order_acquire) == before) {
            return LightInfoRecord::FromWords(word1, word2, word3);
        }
    }
}

void LightingEngine::SetZoneColour(size_t zone, uint32_t packed) {
    if (zone < m_zones.size()) StoreZone(m_zones[zone], ZoneColour::FromPacked(packed));
}

uint32_t LightingEngine::GetZoneColour(size_t zone) const {
    return Zone(zone).Packed();
}

ZoneColour LightingEngine::Zone(size_t zone) const {
    return zone < m_zones.size() ? LoadZone(m_zones[zone]) : ZoneColour{};
}

void LightingEngine::SetZone(size_t zone, Rgb colour, uint8_t level) {
    if (zone < m_zones.size())
        StoreZone(m_zones[zone], {colour.red, colour.green, colour.blue, level});
}

uint32_t LightingEngine::StepPeriod() const {
    return lighting::kStepPeriods[TableIndex(Settings().speed, lighting::kStepPeriods.size())];
}

uint8_t LightingEngine::BrightnessLevel() const {
    return lighting::kBrightnessLevels[TableIndex(m_step.light,
                                                  lighting::kBrightnessLevels.size())];
}

void LightingEngine::Fill(Rgb colour, uint8_t level) {
    for (ZoneColour& zone : m_zones) {
        StoreZone(zone, {colour.red, colour.green, colour.blue, level});
    }
}

uint8_t LightingEngine::AdvancePhase(uint8_t limit) {
    if (m_step.fx != 0) {
        m_phase = static_cast<uint8_t>(m_phase + 1);
        if (m_phase >= limit) m_phase = 0;
    } else {
        m_phase = static_cast<uint8_t>(m_phase - 1);
        if (m_phase >= limit) m_phase = static_cast<uint8_t>(limit - 1);
    }
    return m_phase;
}

Rgb LightingEngine::CurrentColour(bool fixedColours) const {
    if (fixedColours)
        return lighting::kFixedColours[m_colourIndex % lighting::kFixedColours.size()];
    if (m_step.multiColor != 0) return lighting::WheelAt(m_colourIndex);
    return {m_step.red, m_step.green, m_step.blue};
}

void LightingEngine::Breathe(uint8_t indexStep, uint8_t indexLimit, bool fixedColours) {
    BeginStep();
    AdvancePhase(128);
    if (m_phase == 0) {
        m_colourIndex = static_cast<uint8_t>(m_colourIndex + indexStep);
        if (m_colourIndex > indexLimit) m_colourIndex = 0;
    }
    const auto level =
        static_cast<uint8_t>(lighting::kBreathingCurve[m_phase] * BrightnessLevel() / 256);
    Fill(CurrentColour(fixedColours), level);
}

void LightingEngine::Flash(uint8_t indexStep, uint8_t indexLimit, bool fixedColours) {
    BeginStep();
    const uint32_t now = GetTickCount();
    const uint32_t period =
        lighting::kStepPeriods[TableIndex(m_step.speed, lighting::kStepPeriods.size())];
    if (now - m_lastBlinkTime >= 200u * period) {
        m_blinkState = m_blinkState != 0 ? 0 : 1;
        m_lastBlinkTime = now;
        m_colourIndex = static_cast<uint8_t>(m_colourIndex + indexStep);
        if (m_colourIndex > indexLimit) m_colourIndex = 0;
    }
    if (m_blinkState != 0) {
        Fill(CurrentColour(fixedColours), BrightnessLevel());
    } else {
        Fill({0, 0, 0}, 0);
    }
}

void LightingEngine::StepBreathing() {
    Breathe(16, 192, false);
}
void LightingEngine::StepBreathingFour() {
    Breathe(1, 3, true);
}
void LightingEngine::StepStatic() {
    BeginStep();
    Fill({m_step.red, m_step.green, m_step.blue}, BrightnessLevel());
}
void LightingEngine::StepSpectrum() {
    BeginStep();
    AdvancePhase(192);
    Fill(lighting::kColourWheel[m_phase], BrightnessLevel());
}
void LightingEngine::StepFlash() {
    Flash(16, 191, false);
}
void LightingEngine::StepFlashFour() {
    Flash(1, 3, true);
}
void LightingEngine::StepOff() {
    Fill({0, 0, 0}, 0);
}

void LightingEngine::SetRandomSource(RandomSource source) {
    m_random = std::move(source);
}

uint32_t LightingEngine::Random() {
    if (m_random) return m_random();
    // xorshift32: cheap, allocation-free and good enough for sparkles.
    m_randomState ^= m_randomState << 13;
    m_randomState ^= m_randomState >> 17;
    m_randomState ^= m_randomState << 5;
    return m_randomState;
}

void LightingEngine::FadeKey(size_t key, bool modeFlag) {
    if (key >= kReactiveKeys) return;
    const uint8_t c = m_keyIntensity[key];
    uint8_t next = 0;
    if (c & 0x80) {
        next = c - 40;
    } else if (c & 0x40) {
        next = c - 30;
    } else if (c & 0x20) {
        next = c - 10;
    } else if (c > 16) {
        next = c - 8;
    } else if (c > 0) {
        next = modeFlag ? c - 1 : (c > 4 ? c - 4 : 0);
    }
    m_keyIntensity[key] = next;
}

void LightingEngine::LightPressedKeys() {
    for (size_t i = 0; i < 9; ++i) {
        if (m_ripple[i] != 0) m_keyIntensity[i] = 255;
    }
}

void LightingEngine::ShiftRipple(bool direction) {
    if (direction) {
        std::rotate(m_ripple.rbegin(), m_ripple.rbegin() + 1, m_ripple.rend());
    } else {
        std::rotate(m_ripple.begin(), m_ripple.begin() + 1, m_ripple.end());
    }
}

void LightingEngine::ClearReactive() {
    m_keyIntensity.fill(0);
    m_ripple.fill(0);
}

}  // namespace warden
