#pragma once
// The effect state of one device and the primitives that compute a frame of
// zone colours from it, with the per-zone pass and the custom effect player
// that every kind shares. Each device owns its engine; nothing is shared
// between instances. The lighting thread runs the steps; the UI thread
// publishes settings and reads the frame. The zone array is fixed in size
// after SetZoneCount and nothing is allocated per step.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "devices/LightingTables.h"
#include "profiles/ProfileRecords.h"

namespace warden {

// One zone's computed colour: three colour bytes and a level.
// Aligned as a word so that a zone moves between threads in one access.
struct alignas(4) ZoneColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t level = 0;

    // The four bytes as one word, red lowest.
    uint32_t Packed() const {
        return red | (uint32_t{green} << 8) | (uint32_t{blue} << 16) | (uint32_t{level} << 24);
    }
    static ZoneColour FromPacked(uint32_t word) {
        return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    }
};

// Where the effects draw their random numbers; tests install a fixed one.
using RandomSource = std::function<uint32_t()>;

class LightingEngine {
public:
    static constexpr size_t kReactiveKeys = 126;
    static constexpr size_t kRippleLength = 23;

    LightingEngine() = default;
    LightingEngine(const LightingEngine&) = delete;
    LightingEngine& operator=(const LightingEngine&) = delete;

    // Resizes the frame and the per-zone state and zeroes every zone colour.
    // Only while no step runs.
    void SetZoneCount(size_t count);
    size_t ZoneCount() const { return m_zones.size(); }

    // The light settings: any thread may set them while the lighting thread
    // steps, and every reader sees one whole record, never a mix of two.
    void SetSettings(const LightInfoRecord& settings);
    LightInfoRecord Settings() const;

    // Zone access, from any thread once the count is set; an index outside
    // the frame is ignored (Get gives 0, Zone all zeros).
    void SetZoneColour(size_t zone, uint32_t packed);
    uint32_t GetZoneColour(size_t zone) const;
    ZoneColour Zone(size_t zone) const;
    // Writes one zone's colour and level; outside the frame: ignored.
    void SetZone(size_t zone, lighting::Rgb colour, uint8_t level);

    // Lighting-thread ticks per step at the published speed.
    uint32_t StepPeriod() const;
    // Takes one whole copy of the published settings for the step that
    // begins; the primitives do it themselves.
    const LightInfoRecord& BeginStep() {
        m_step = Settings();
        return m_step;
    }
    const LightInfoRecord& StepSettings() const { return m_step; }
    // Brightness level of the step's Light setting.
    uint8_t BrightnessLevel() const;

    void StepBreathing();
    void StepBreathingFour();
    void StepStatic();
    void StepSpectrum();
    void StepFlash();
    void StepFlashFour();
    void StepOff();

    // Moves the effect phase one place in the Fx direction through
    // 0 .. limit - 1, wrapping; returns the new phase.
    uint8_t AdvancePhase(uint8_t limit);
    // Back to the start of an effect: phase 0.
    void ResetPhase() { m_phase = 0; }

    // --- Per-zone pass (one tick) -------------------------------------------
    // Lets each present zone record override its zone's colour: breathing,
    // static, flash, colour cycle or off. Zones beyond the frame are ignored.
    void RunZonePass(std::span<const LightZoneRecord> zones);
    // Restarts the per-zone phases, colour indices and timers.
    void RestartZonePass();
    // True when a present record animates (breathing, flash, colour cycle).
    static bool ZonesAnimate(std::span<const LightZoneRecord> zones);

    // --- Custom effect player (one tick) ------------------------------------
    // Plays `steps` (the caller holds the lock that guards them); with no
    // steps every zone is dark.
    void RunCustomPass(std::span<const LightEffectStep> steps);
    // The first step again, its start time taken at the next pass.
    void RestartCustomPlayer();
    size_t CustomStepIndex() const { return m_custom.step; }

    // --- Random numbers -----------------------------------------------------
    // An empty source restores the built-in generator.
    void SetRandomSource(RandomSource source);
    uint32_t Random();

    // Reactive state of the keyboard's key effects.
    void FadeKey(size_t key, bool modeFlag);
    void LightPressedKeys();
    void ShiftRipple(bool direction);
    void ClearReactive();

    uint8_t Phase() const { return m_phase; }
    uint8_t ColourIndex() const { return m_colourIndex; }
    bool BlinkOn() const { return m_blinkState != 0; }
    std::array<uint8_t, kReactiveKeys>& KeyIntensities() { return m_keyIntensity; }
    std::array<uint8_t, kReactiveKeys>& KeyColourIndices() { return m_keyColourIndex; }
    std::array<uint8_t, kRippleLength>& Ripple() { return m_ripple; }

private:
    struct ZoneState {
        uint8_t phase = 0;
        uint8_t colourIndex = 0;
        uint8_t counter = 0;
        bool on = false;
        uint32_t lastToggle = 0;
    };
    struct CustomState {
        size_t step = 0;
        uint8_t passes = 0;
        uint8_t phase = 0;
        bool flashOn = false;
        uint8_t flashIndex = 0;
        uint32_t lastToggle = 0;
        uint32_t stepStart = 0;
        bool started = false;
    };

    void Breathe(uint8_t indexStep, uint8_t indexLimit, bool fixedColours);
    void Flash(uint8_t indexStep, uint8_t indexLimit, bool fixedColours);
    lighting::Rgb CurrentColour(bool fixedColours) const;
    void Fill(lighting::Rgb colour, uint8_t level);
    void RenderCustomStep(const LightEffectStep& step, uint32_t now);

    std::array<std::atomic<uint32_t>, 3> m_published{};
    std::atomic<uint32_t> m_sequence{0};  // odd while a writer stores
    std::mutex m_publishLock;             // one writer at a time
    LightInfoRecord m_step;               // the settings of the running step
    std::vector<ZoneColour> m_zones;
    std::vector<ZoneState> m_zoneState;
    CustomState m_custom;
    RandomSource m_random;
    uint32_t m_randomState = 0x2545F491u;
    uint8_t m_phase = 0;
    uint8_t m_colourIndex = 0;
    uint8_t m_blinkState = 0;
    uint32_t m_lastBlinkTime = 0;
    std::array<uint8_t, kReactiveKeys> m_keyIntensity{};
    std::array<uint8_t, kReactiveKeys> m_keyColourIndex{};
    std::array<uint8_t, kRippleLength> m_ripple{};
};

}  // namespace warden
