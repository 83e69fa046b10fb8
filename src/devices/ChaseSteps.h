#pragma once
// The preview steps of the mouse, mousepad and headset: the chases that run
// a lit place of the ripple row through groups of zones, and the wave.
// They work on a device's LightingEngine with a small state of their own;
// lighting thread only.

#include <atomic>
#include <cstdint>

#include "devices/LightingEngine.h"

namespace warden {

// How a wave runs along the zones: the phase moves by `phaseStep` each
// step, the first zone takes the entry `firstOffset` past the phase and
// each next zone the entry `spacing` further on.
struct WaveShape {
    uint8_t phaseStep = 1;
    uint8_t firstOffset = 1;
    uint8_t spacing = 7;
};

// The wave's shape with MultiColor set (along the colour wheel) and clear
// (the light colour at the levels of the wave curve).
struct WaveShapes {
    WaveShape colourful;
    WaveShape plain;
};

struct ChaseState {
    uint8_t phase = 0;
    uint8_t chaseCounter = 0;  // 0..2, shared by both chases
};

// A chase starts from one lit place of the ripple row: a new effect, noted
// on the UI thread, has the lighting thread seed the row again.
class ChaseRestart {
public:
    // UI thread. Only a change of effect asks for a restart.
    void NoteEffect(int effect) {
        if (effect == m_effect) return;
        m_effect = effect;
        m_pending.store(true);
    }
    // Lighting thread: once per noted change, clears the reactive state and
    // lights ripple place 0.
    void ApplyTo(LightingEngine& engine) {
        if (!m_pending.exchange(false)) return;
        engine.ClearReactive();
        engine.Ripple()[0] = 1;
    }

private:
    int m_effect = -1;  // the effect the ripple row was seeded for
    std::atomic<bool> m_pending{false};
};

namespace chasesteps {

inline constexpr uint8_t kWheelLength = 192;
inline constexpr uint8_t kPairCount = 7;
// The zone pairs of StepChasePairs, which light together.
inline constexpr uint8_t kPairs[kPairCount][2] = {{1, 14}, {2, 13}, {3, 12}, {4, 11},
                                                  {5, 10}, {6, 9},  {7, 8}};

// Intensity 255 for each zone below the zone count (and the 23 places of
// the ripple row) whose ripple byte is set.
void LightPressedZones(LightingEngine& engine);

// Effect 7: a lit place runs through the first 8 ripple places, lighting
// the zone pairs, which then fade; colours from the wheel when colourful.
void StepChasePairs(LightingEngine& engine, ChaseState& state);
// Effect 6: the same over all 23 ripple places and every zone.
void StepChaseAll(LightingEngine& engine, ChaseState& state);
// The mouse's effect 5: the lit place runs through the 23 ripple places;
// while it is at place g below 9, zone group g lights and then fades.
void StepGroupChase(LightingEngine& engine, ChaseState& state);
// Effect 0: with MultiColor the colour wheel runs along the zones; without,
// the light colour at the levels of the wave curve; each in its shape.
void StepWave(LightingEngine& engine, ChaseState& state, const WaveShapes& shapes);

}  // namespace chasesteps
}  // namespace warden
