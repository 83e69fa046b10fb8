#pragma once
// The keyboard's 25 per-key effects on top of a device's lighting engine:
// the initialisers, the step of each effect, the press handlers of the
// reactive ones and their per-key state. Runs on the lighting thread only;
// the keyboard posts effect changes and key events to it.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "devices/KeyboardLightingTables.h"
#include "devices/LightingEngine.h"

namespace warden {

enum class KeyboardEffect : uint8_t {
    ColumnWave = 0,
    Spectrum = 1,
    Breathing = 2,
    Static = 3,
    KeyRainbow = 4,
    CentreRipple = 5,
    Show = 6,
    SnakeWave = 7,
    CustomColours = 8,
    Stars = 9,
    RowWave = 10,
    GlitterA = 11,
    Trail = 12,
    Rings = 13,
    ColumnFlow = 14,
    EdgeRipple = 15,
    GlitterB = 16,
    Flash = 17,
    Tornado = 18,
    PressRipple = 19,
    PressGlow = 20,
    PressFade = 21,
    BreathingFour = 22,
    FlashFour = 23,
    Off = 24,
};
inline constexpr uint8_t kLastBuiltInEffect = 24;

class KeyboardEffects {
public:
    static constexpr size_t kKeys = lighting::kKeyboardKeys;
    static constexpr size_t kPlanes = 4;
    enum PressState : uint8_t { kIdle = 0, kRising = 1, kFalling = 2 };

    explicit KeyboardEffects(LightingEngine& engine) : m_engine(engine) {}

    // Reset, then the initialiser of `effect`. Custom colours (8) are loaded
    // by the keyboard, which owns the profile; here they only reset.
    void Prepare(uint8_t effect);
    // Effect phase, stage counter, trail position, intensities, press
    // states and ripple planes back to 0.
    void Reset();
    // No key is held or fading any more (the keyboard went away).
    void ReleaseAll();
    // One step of the effect the engine's settings select; above 24 nothing
    // (the custom player runs per tick instead).
    void Step();
    // A key event for UI key `key` (kind 1 press, 2 release); only the press
    // effects 19, 20 and 21 react. Keys outside the 126 are ignored.
    void OnKeyEvent(int key, int kind);
    // True for the effects that OnKeyEvent changes.
    static bool ReactsToKeys(uint8_t effect);

    // True when a step of `effect` changes nothing until it is told to.
    static bool IsStill(uint8_t effect);

    // State, for inspection.
    uint8_t Intensity(size_t key) const { return m_engine.KeyIntensities()[key]; }
    uint8_t& ColourIndex(size_t key) { return m_engine.KeyColourIndices()[key]; }
    uint8_t SecondPhase(size_t key) const { return m_secondPhase[key]; }
    uint8_t PressStateOf(size_t key) const { return m_pressState[key]; }
    uint8_t StageCounter() const { return m_stage; }
    uint8_t TrailPosition() const { return m_trail; }
    const std::array<uint8_t, lighting::kGridColumns>& Plane(size_t plane) const {
        return m_planes[plane];
    }

private:
    using Place = std::pair<int, int>;  // column, row

    // Common rendering of key `key` with its intensity.
    void Render(size_t key);
    void FadeAndRender(size_t key, uint8_t effect);
    void FadeAndRenderAll(uint8_t effect);
    void FadeAndRenderSnake(uint8_t effect);
    void Light(size_t key);

    // Initialisers.
    void RainbowOffsets();
    void SeedPhasesA();
    void SeedPhasesB();
    void SeedPlanes(size_t column, uint8_t bit);

    // Effects, one step each (KeyboardEffects.cpp and KeyboardRipples.cpp).
    void ColumnOrRowWave(bool rows);
    void SnakeWave();
    void ColumnFlow();
    void Rings();
    void KeyRainbow();
    void CustomColours();
    void Stars();
    void Glitter(bool secondPhase);
    void Trail();
    void Tornado();
    void CentreRipple();
    void EdgeRipple();
    void PressRipple();
    void PressSteps();
    void Show();

    // Ripple planes.
    void LightFromPlanes();
    void PropagatePlanes();
    uint8_t PlanesAt(size_t column) const;
    void PressRippleAt(size_t key);
    void PressGlow(size_t key, int kind);
    bool HeldNear(Place place, size_t except) const;

    static std::optional<Place> GridPlace(size_t key);
    static uint8_t GridKey(int column, int row);
    static bool InSnake(size_t key);

    LightingEngine& m_engine;
    std::array<uint8_t, kKeys> m_secondPhase{};
    std::array<uint8_t, kKeys> m_pressState{};
    std::array<uint8_t, kKeys> m_held{};
    std::array<std::array<uint8_t, lighting::kGridColumns>, kPlanes> m_planes{};
    uint8_t m_stage = 0;
    uint8_t m_trail = 0;
};

}  // namespace warden
