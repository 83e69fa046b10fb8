// The per-zone pass and the custom effect player: both advance one tick per
// call and keep their state in the engine, so every device has its own.

#include <algorithm>

#include "devices/LightingEngine.h"
#include "platform/Clock.h"

namespace warden {
using lighting::Rgb;

namespace {

// Flash toggles after Period(speed) × 200 ms. For example, speed 0 gives 28 × 200 = 5600 ms
// between toggles and speed 4 gives 7 × 200 = 1400 ms.
constexpr uint32_t kFlashUnitMs = 200;  // flash half-period per step-period tick

// An out-of-range setting takes the last level, so setting 9 gives 255, the same as setting 4.
uint8_t Brightness(uint8_t setting) {
    return lighting::kBrightnessLevels[std::min<size_t>(setting,
                                                        lighting::kBrightnessLevels.size() - 1)];
}

// Speeds past the table take the last period, so any speed above 4 gives 7 ticks.
uint8_t Period(uint8_t speed) {
    return lighting::kStepPeriods[std::min<size_t>(speed, lighting::kStepPeriods.size() - 1)];
}

// Counts `value` up by `step` and back to 0 once it reaches `limit`.
uint8_t CountUp(uint8_t value, unsigned step, unsigned limit) {
    // This does not wrap modulo the limit: CountUp(182, 14, 192) gives 196, which is at least 192,
    // so the result is 0 rather than 4.
    const unsigned next = value + step;
    return static_cast<uint8_t>(next >= limit ? 0 : next);
}

enum ZoneMode : uint8_t { kZoneBreathing, kZoneStatic, kZoneFlash, kZoneCycle, kZoneOff };
enum CustomMode : uint8_t {
    kCustomBreathing,
    kCustomStatic,
    kCustomFlash,
    kCustomHold,
    kCustomWave,
    kCustomCycle
};

}  // namespace

// True only when some present zone is in breathing, flash or cycle mode, the modes whose output
// changes from pass to pass. Static, off and unknown modes look the same on every pass.
bool LightingEngine::ZonesAnimate(std::span<const LightZoneRecord> zones) {
    return std::any_of(zones.begin(), zones.end(), [](const LightZoneRecord& zone) {
        return zone.present != 0 &&
               (zone.mode == kZoneBreathing || zone.mode == kZoneFlash || zone.mode == kZoneCycle);
    });
}

// Every zone's state goes back to its default, so the next pass starts each zone's animation from
// the beginning.
void LightingEngine::RestartZonePass() {
    std::fill(m_zoneState.begin(), m_zoneState.end(), ZoneState{});
}

void LightingEngine::RunZonePass(std::span<const LightZoneRecord> zones) {
    // Only indices that have a record, an output slot and a state slot are drawn, and any extra
    // records are ignored.
    const size_t count = std::min({zones.size(), m_zones.size(), m_zoneState.size()});
    const uint32_t now = GetTickCount();
    for (size_t i = 0; i < count; ++i) {
        const LightZoneRecord& zone = zones[i];
        // An absent zone is not redrawn, and its state does not advance.
        if (zone.present == 0) continue;
        ZoneState& state = m_zoneState[i];
        const uint8_t brightness = Brightness(zone.brightness);
        // The lambda is evaluated at each use, so it reads the colour index after this pass has
        // advanced it. Multicolour zones take that wheel entry, and other zones take their own
        // RGB.
        auto colour = [&] {
            return zone.multiColor != 0 ? lighting::WheelAt(state.colourIndex)
                                        : Rgb{zone.red, zone.green, zone.blue};
        };
        switch (zone.mode) {
            case kZoneBreathing: {
                // The phase advances speed + 4 per pass. At speed 2 it runs 0, 6, …, 126, then 132
                // reaches 128, so it restarts at 0 and the wheel colour steps once per breath.
                const unsigned phase = unsigned{state.phase} + zone.speed + 4;
                state.phase = static_cast<uint8_t>(phase);
                if (phase >= 128) {
                    state.phase = 0;
                    // Wraps round the wheel rather than sticking at its end.
                    state.colourIndex = CountUp(state.colourIndex, 1, lighting::kWheelSteps);
                }
                // The curve entry scales the brightness: entry 255 at brightness 135 gives 255 ×
                // 135 / 256 = 134.
                SetZone(i, colour(),
                        static_cast<uint8_t>(lighting::kBreathingCurve[state.phase] * brightness /
                                             256));
                break;
            }
            case kZoneStatic:
                // Static mode ignores the multicolour flag and always shows the zone's own colour.
                SetZone(i, {zone.red, zone.green, zone.blue}, brightness);
                break;
            case kZoneFlash:
                // Unsigned subtraction keeps the elapsed time right even when the tick counter
                // wraps.
                if (now - state.lastToggle >= Period(zone.speed) * kFlashUnitMs) {
                    state.on = !state.on;
                    state.lastToggle = now;
                    // Each toggle moves the wheel 14 entries, whether the zone is turning on or
                    // off.
                    state.colourIndex = CountUp(state.colourIndex, 14, lighting::kWheelSteps);
                }
                SetZone(i, state.on ? colour() : Rgb{0, 0, 0}, state.on ? brightness : 0);
                break;
            case kZoneCycle:
                // The counter runs from 0 to period - 1, so at speed 4 (period 7) the colour steps
                // once every 7 passes.
                state.counter = CountUp(state.counter, 1, Period(zone.speed));
                if (state.counter == 0) {
                    state.colourIndex = CountUp(state.colourIndex, 1, lighting::kWheelSteps);
                }
                SetZone(i, lighting::WheelAt(state.colourIndex), brightness);
                break;
            case kZoneOff:
                SetZone(i, {0, 0, 0}, 0);
                break;
            default:
                break;  // unknown modes leave the effect's colour
        }
    }
}

void LightingEngine::RestartCustomPlayer() {
    m_custom = CustomState{};
}

// Each call draws the current step once. It moves on when more than step.time ticks have passed
// since that step began, and goes back to the first step after the last.
void LightingEngine::RunCustomPass(std::span<const LightEffectStep> steps) {
    BeginStep();
    // If the list shrank since the last call, the index could be past its end, so it restarts at
    // step 0 to keep the lookup in range.
    if (m_custom.step >= steps.size()) m_custom.step = 0;
    if (steps.empty()) {
        StepOff();
        return;
    }
    const uint32_t now = GetTickCount();
    // The first pass after a restart times the first step from now rather than from zero.
    if (!m_custom.started) {
        m_custom.started = true;
        m_custom.stepStart = now;
    }
    const LightEffectStep& step = steps[m_custom.step];
    // passes counts calls since the effect last advanced. RenderCustomStep compares it with the
    // step's period and clears it when the effect advances.
    m_custom.passes = static_cast<uint8_t>(m_custom.passes + 1);
    RenderCustomStep(step, now);
    if (m_custom.passes == 255) m_custom.passes = 0;
    // The test is strictly greater, so a step with time 0 still lasts until the tick count moves.
    // phase and passes carry over into the next step.
    if (now - m_custom.stepStart > step.time) {
        m_custom.step = m_custom.step + 1 < steps.size() ? m_custom.step + 1 : 0;
        m_custom.stepStart = now;
    }
}

void LightingEngine::RenderCustomStep(const LightEffectStep& step, uint32_t now) {
    CustomState& c = m_custom;
    const uint8_t brightness = Brightness(step.brightness);
    const Rgb own{step.red, step.green, step.blue};
    // The effect is due once passes reaches the period: at speed 0 it advances every 28th call,
    // and at speed 4 every 7th.
    const bool due = c.passes >= Period(step.speed);
    switch (step.mode) {
        case kCustomBreathing:
            if (!due) return;
            // Breathing walks the 128-entry curve one entry per due pass. Multicolour uses the
            // first wheel entry rather than cycling through the wheel.
            c.phase = CountUp(c.phase, 1, 128);
            c.passes = 0;
            Fill(step.multiColor != 0 ? lighting::kColourWheel[0] : own,
                 static_cast<uint8_t>(lighting::kBreathingCurve[c.phase] * brightness / 256));
            return;
        case kCustomStatic:
            if (!due) return;
            c.phase = CountUp(c.phase, 1, 9);
            c.passes = 0;
            Fill(own, brightness);
            return;
        case kCustomFlash:
            // Flash advances the phase on every call, not only when due. Because the phase stays
            // below 128, phase + 14 is at most 141 and always lies within the wheel.
            c.phase = CountUp(c.phase, 1, 128);
            if (due) c.passes = 0;
            if (now - c.lastToggle >= Period(m_step.speed) * kFlashUnitMs) {
                c.flashOn = !c.flashOn;
                c.lastToggle = now;
                c.flashIndex = static_cast<uint8_t>(c.phase + 14);
            }
            if (c.flashOn) {
                Fill(step.multiColor != 0 ? lighting::WheelAt(c.flashIndex) : own, brightness);
            } else {
                Fill({0, 0, 0}, 0);
            }
            return;
        case kCustomWave: {
            if (!due) return;
            c.phase = CountUp(c.phase, 1, lighting::kWheelSteps);
            c.passes = 0;
            // A forward wave starts one entry past the phase. A reverse wave starts at 192 -
            // phase, and phase 0 would give 192, so that value is pulled back to 191.
            unsigned d = step.direction == 0 ? CountUp(c.phase, 1, lighting::kWheelSteps)
                                             : lighting::kWheelSteps - c.phase;
            if (d == lighting::kWheelSteps) d = lighting::kWheelSteps - 1;
            // Each zone is offset 12 entries from the one before it. Multicolour zones step around
            // the 192-entry wheel, and single-colour zones step the 96-entry wave curve before
            // use; for example, d = 100 becomes 112 % 96 = 16.
            for (size_t zone = 0; zone < m_zones.size(); ++zone) {
                if (step.multiColor != 0) {
                    SetZone(zone, lighting::kColourWheel[d], brightness);
                    d = (d + 12) % lighting::kWheelSteps;
                } else {
                    d = (d + 12) % lighting::kWaveCurve.size();
                    SetZone(zone, own,
                            static_cast<uint8_t>(brightness * lighting::kWaveCurve[d] / 256));
                }
            }
            return;
        }
        case kCustomCycle:
            if (!due) return;
            c.phase = CountUp(c.phase, 1, lighting::kWheelSteps);
            c.passes = 0;
            Fill(lighting::kColourWheel[c.phase], brightness);
            return;
        default:
            return;  // a held step keeps the colours of the one before
    }
}

}  // namespace warden
