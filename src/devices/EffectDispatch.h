#pragma once
// The built-in effects 0-8 of the mouse, the mousepad and the headset: each
// kind names the step of every effect number in a table, and one dispatch
// runs it on the lighting thread.

#include <array>
#include <cstdint>

#include "devices/ChaseSteps.h"

namespace warden {

class COrmandelUSBDevice;

namespace effects {

enum class Step : uint8_t {
    None,  // played elsewhere: the custom effect runs in every pass
    Wave,
    Spectrum,
    Breathing,
    Static,
    Flash,
    GroupChase,
    ChaseAll,
    ChasePairs,
    BreathingFour,
    FlashFour,
    Off,
};

using StepTable = std::array<Step, 9>;

inline constexpr StepTable kMouseSteps{Step::Wave,          Step::Spectrum,  Step::Breathing,
                                       Step::Static,        Step::Flash,     Step::GroupChase,
                                       Step::BreathingFour, Step::FlashFour, Step::Off};
// Mousepad and headset: effect 5 is the custom effect.
inline constexpr StepTable kPadSteps{Step::Wave,     Step::Spectrum,   Step::Breathing,
                                     Step::Static,   Step::Flash,      Step::None,
                                     Step::ChaseAll, Step::ChasePairs, Step::Off};

// The step of `effect`; None past the table (custom effects).
constexpr Step StepOf(const StepTable& table, uint8_t effect) {
    return effect < table.size() ? table[effect] : Step::None;
}

// Static colours and off change nothing until the lighting changes.
constexpr bool IsStill(Step step) {
    return step == Step::Static || step == Step::Off;
}

// Runs `step` on `device`: the wave in the kind's `shapes`, the chases on
// `chase`. Lighting thread.
void RunStep(COrmandelUSBDevice& device, Step step, ChaseState& chase, const WaveShapes& shapes);

}  // namespace effects
}  // namespace warden
