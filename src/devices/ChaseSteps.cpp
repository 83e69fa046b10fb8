/*
 * Preview steps of the pad-like devices and the mouse. Each step takes its settings from BeginStep
 * and moves the phase in ChaseState, which persists between steps. The chases then move the lit
 * place of the ripple row, and each zone fades and takes a light or wheel colour. The wave instead
 * sets every zone from the phase directly. One ChaseState is shared by all steps of a device, so a
 * change of effect keeps the phase and counter.
 */
#include "devices/ChaseSteps.h"

#include <algorithm>

#include "devices/LightingTables.h"

namespace warden::chasesteps {

namespace {

// The pair chase rotates only the first 8 ripple places.
constexpr uint8_t kPairRippleLength = 8;
// The wheel advances by this much each time a colour is drawn, so the zones of one step get
// different wheel colours.
constexpr uint8_t kColourfulStep = 12;
// Marks an empty group entry; it is skipped by the zone-count test as long as the zone count is at
// most 255.
constexpr uint8_t kNoZone = 0xFF;
constexpr uint8_t kWaveCurveLength = lighting::kWaveCurve.size();

// The phase step shared by the effects: `width` forward with a direction,
// back without, wrapping within `limit` (8-bit arithmetic, as the devices
// count).
void AdvancePhase(uint8_t& phase, bool forward, uint8_t limit, uint8_t width = 1) {
    if (forward) {
        const auto next = static_cast<uint8_t>(phase + width);
        // It resets to 0 rather than carrying over: with limit 192 and width 7, phase 190 gives
        // 197 and becomes 0.
        phase = next >= limit ? 0 : next;
    } else {
        const auto back = static_cast<uint8_t>(phase - width);
        // Going back below 0 wraps in 8 bits and lands at or above the limit: phase 0 with width 1
        // gives 255, so it becomes 191.
        phase = back >= limit ? static_cast<uint8_t>(limit - width) : back;
    }
}

// Rotates the first `length` ripple bytes by one place: with `forward`
// byte i + 1 takes byte i and byte 0 the last one.
void Rotate(std::array<uint8_t, LightingEngine::kRippleLength>& ripple, size_t length,
            bool forward) {
    if (forward) {
        // Forward rotation puts the element at length - 1 first, so with length 8 a lit place 0
        // moves to place 1.
        std::rotate(ripple.begin(), ripple.begin() + static_cast<ptrdiff_t>(length - 1),
                    ripple.begin() + static_cast<ptrdiff_t>(length));
    } else {
        std::rotate(ripple.begin(), ripple.begin() + 1,
                    ripple.begin() + static_cast<ptrdiff_t>(length));
    }
}

// Counter, pressed zones and rotation, shared by both chases.
void MoveChase(LightingEngine& engine, ChaseState& state, size_t rippleLength, bool forward) {
    // The counter starts at 0, so the first rotation comes on the third call; after that the
    // counter goes 1, 2, and the row rotates every second call.
    if (state.chaseCounter >= 2) {
        state.chaseCounter = 0;
        // Zones are lit from the ripple before it rotates, so the place being left reaches full
        // intensity and then fades.
        LightPressedZones(engine);
        Rotate(engine.Ripple(), rippleLength, forward);
    }
    ++state.chaseCounter;
}

// The colour of the chase at this place: the light colour, or the next
// wheel colour; a zone keeps `ownZone`'s colour while the chase's lead
// place is lit.
lighting::Rgb ChaseColour(LightingEngine& engine, ChaseState& state, size_t ownZone) {
    const LightInfoRecord& light = engine.StepSettings();
    // A single-colour light returns at once and leaves the phase unchanged.
    if (light.multiColor == 0) return {light.red, light.green, light.blue};
    state.phase = static_cast<uint8_t>(state.phase + kColourfulStep);
    // One subtraction is enough because a uint8_t is below twice the wheel length: phase 186 plus
    // 12 gives 198, so k is 6.
    const uint8_t k = state.phase >= kWheelLength ? state.phase - kWheelLength : state.phase;
    const auto& intensity = engine.KeyIntensities();
    const size_t zones = engine.ZoneCount();
    // The lead place is zone 0 when fx is set, and otherwise the last zone.
    const size_t lead = light.fx != 0 ? 0 : (zones > 0 ? zones - 1 : 0);
    // While the lead zone is still lit, each zone keeps its current colour instead of taking the
    // next wheel colour.
    if (lead < intensity.size() && intensity[lead] != 0) {
        const ZoneColour own = engine.Zone(ownZone);
        return {own.red, own.green, own.blue};
    }
    return lighting::kColourWheel[k];
}

uint8_t FadedLevel(const LightingEngine& engine, uint8_t intensity) {
    // The brightness is scaled by intensity / 256: brightness 200 at intensity 255 gives 199, and
    // intensity 0 gives 0.
    return static_cast<uint8_t>(engine.BrightnessLevel() * intensity / 256);
}

}  // namespace

void LightPressedZones(LightingEngine& engine) {
    auto& ripple = engine.Ripple();
    auto& intensity = engine.KeyIntensities();
    // The loop is bounded by the ripple row as well, so a device with more zones than ripple
    // places lights only the first ones.
    const size_t count = std::min(engine.ZoneCount(), ripple.size());
    for (size_t i = 0; i < count; ++i) {
        if (ripple[i] != 0) intensity[i] = 255;
    }
}

void StepChasePairs(LightingEngine& engine, ChaseState& state) {
    const LightInfoRecord& light = engine.BeginStep();
    AdvancePhase(state.phase, light.fx != 0, kWheelLength);
    // The rotation direction is the reverse of StepChaseAll's: this chase moves forward when fx is
    // 0.
    MoveChase(engine, state, kPairRippleLength, light.fx == 0);
    const size_t zones = engine.ZoneCount();
    for (uint8_t p = 0; p < kPairCount; ++p) {
        engine.FadeKey(p, true);
        // The pair's colour comes from its first zone, while its intensity is indexed by the pair
        // number p, 0 to 6, and not by a zone.
        const lighting::Rgb colour = ChaseColour(engine, state, kPairs[p][0]);
        const uint8_t level = FadedLevel(engine, engine.KeyIntensities()[p]);
        for (uint8_t zone : kPairs[p]) {
            if (zone < zones) engine.SetZone(zone, colour, level);
        }
    }
}

void StepChaseAll(LightingEngine& engine, ChaseState& state) {
    const LightInfoRecord& light = engine.BeginStep();
    AdvancePhase(state.phase, light.fx != 0, kWheelLength);
    MoveChase(engine, state, LightingEngine::kRippleLength, light.fx != 0);
    // Only zones with a reactive intensity slot are drawn.
    const size_t zones = std::min(engine.ZoneCount(), LightingEngine::kReactiveKeys);
    for (size_t i = 0; i < zones; ++i) {
        engine.FadeKey(i, true);
        const lighting::Rgb colour = ChaseColour(engine, state, i);
        engine.SetZone(i, colour, FadedLevel(engine, engine.KeyIntensities()[i]));
    }
}

void StepGroupChase(LightingEngine& engine, ChaseState& state) {
    // Zone groups of the mouse picture; numbers past the zone count skip.
    static constexpr std::array<std::array<uint8_t, 3>, 9> kGroups{{
        {0, 18, kNoZone},
        {1, 17, kNoZone},
        {2, 16, kNoZone},
        {3, 15, kNoZone},
        {4, 14, kNoZone},
        {5, 13, kNoZone},
        {6, 12, kNoZone},
        {7, 9, 11},
        {8, 9, 10},
    }};
    const LightInfoRecord& light = engine.BeginStep();
    AdvancePhase(state.phase, light.fx != 0, kWheelLength);
    // This chase moves the ripple through the engine's own calls and does not use chaseCounter.
    engine.LightPressedKeys();
    engine.ShiftRipple(light.fx != 0);
    const size_t zones = engine.ZoneCount();
    for (size_t g = 0; g < kGroups.size(); ++g) {
        engine.FadeKey(g, true);
        lighting::Rgb colour{light.red, light.green, light.blue};
        if (light.multiColor != 0) {
            // The wheel steps once per group, and only when MultiColor is set.
            state.phase = static_cast<uint8_t>(state.phase + kColourfulStep);
            colour = lighting::kColourWheel[state.phase >= kWheelLength ? state.phase - kWheelLength
                                                                        : state.phase];
        }
        const uint8_t level = FadedLevel(engine, engine.KeyIntensities()[g]);
        for (uint8_t zone : kGroups[g]) {
            if (zone < zones) engine.SetZone(zone, colour, level);
        }
    }
}

void StepWave(LightingEngine& engine, ChaseState& state, const WaveShapes& shapes) {
    const LightInfoRecord& light = engine.BeginStep();
    const bool colourful = light.multiColor != 0;
    const WaveShape& shape = colourful ? shapes.colourful : shapes.plain;
    const uint8_t length = colourful ? kWheelLength : kWaveCurveLength;
    // Example with the default shape and MultiColor: phase 0 moves forward to 1, so k starts at 2
    // and zones 0, 1 and 2 take wheel colours 2, 9 and 16.
    AdvancePhase(state.phase, light.fx != 0, length, shape.phaseStep);
    // k is unsigned, so adding the offset and spacing cannot wrap at 8 bits before the modulo.
    unsigned k = state.phase + unsigned{shape.firstOffset};
    for (size_t i = 0; i < engine.ZoneCount(); ++i) {
        // The modulo comes before each use because k grows by spacing after every zone.
        k %= length;
        if (colourful) {
            engine.SetZone(i, lighting::kColourWheel[k], engine.BrightnessLevel());
        } else {
            const auto level =
                static_cast<uint8_t>(engine.BrightnessLevel() * lighting::kWaveCurve[k] / 256);
            engine.SetZone(i, {light.red, light.green, light.blue}, level);
        }
        k += shape.spacing;
    }
}

}  // namespace warden::chasesteps
