/*
 * Maps each effect step to the routine that advances it. The wave and chase steps run as
 * chasesteps functions on the device's lighting engine with the caller's chase state, and every
 * other step is one of the device's own step methods.
 */
#include "devices/EffectDispatch.h"

#include "devices/COrmandelUSBDevice.h"

namespace warden::effects {

void RunStep(COrmandelUSBDevice& device, Step step, ChaseState& chase, const WaveShapes& shapes) {
    // Only the wave and chase steps use the engine and the chase state. The device's step methods
    // take no arguments.
    LightingEngine& engine = device.Engine();
    switch (step) {
        case Step::Wave:
            chasesteps::StepWave(engine, chase, shapes);
            break;
        case Step::Spectrum:
            device.StepSpectrum();
            break;
        case Step::Breathing:
            device.StepBreathing();
            break;
        case Step::Static:
            device.StepStatic();
            break;
        case Step::Flash:
            device.StepFlash();
            break;
        case Step::GroupChase:
            chasesteps::StepGroupChase(engine, chase);
            break;
        case Step::ChaseAll:
            chasesteps::StepChaseAll(engine, chase);
            break;
        case Step::ChasePairs:
            chasesteps::StepChasePairs(engine, chase);
            break;
        case Step::BreathingFour:
            device.StepBreathingFour();
            break;
        case Step::FlashFour:
            device.StepFlashFour();
            break;
        case Step::Off:
            device.StepOff();
            break;
        // No step runs for None, so nothing in the lighting changes on this pass.
        case Step::None:
            break;
    }
}

}  // namespace warden::effects
