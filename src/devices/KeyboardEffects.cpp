/*
 * Draws the keyboard light effects one step at a time. Prepare resets all per-key state and seeds
 * what the chosen effect needs. Each Step then asks the engine for the step's settings and
 * dispatches on their selectItem to one effect routine. The routines work on the engine's per-key
 * intensities, the per-key colour indices and the private phase, plane and trail state, and write
 * each key's colour and level through m_engine.SetZone. Waves walk the constant grids and key
 * orders of the lighting tables with a phase the engine advances each step, while the fading
 * effects light keys high and let FadeAndRender draw them as they decay.
 */
#include "devices/KeyboardEffects.h"

#include <algorithm>

namespace warden {
using lighting::Rgb;

namespace {

// Intensity a trail key is lit to, just under full.
constexpr uint8_t kTrailLit = 254;
// Amount each tornado step takes off every key's intensity: a key lit to 255 holds 250 after its
// own step and reaches 0 after 51 steps.
constexpr uint8_t kTornadoFade = 5;
// Tornado colour indices move 3 wheel places per step.
constexpr uint8_t kTornadoIndexStep = 3;
constexpr uint8_t kUnmovedIndex = 255;  // a tornado colour index that stays
// Phase distance between neighbouring lines of the column and row waves, and between rings.
constexpr int kWaveSpacing = 7;
// Phase distance between neighbouring keys of the snake wave.
constexpr int kSnakeSpacing = 5;
// Random picks Stars makes per step; the same key may be picked twice.
constexpr size_t kStarsPerStep = 6;

// Which UI keys the snake passes.
constexpr std::array<bool, lighting::kKeyboardKeys + 1> kInSnake = [] {
    std::array<bool, lighting::kKeyboardKeys + 1> in{};
    for (size_t i = 0; i < lighting::kSnakeLength; ++i) in[lighting::kSnakeOrder[i]] = true;
    return in;
}();

// The first grid place of each UI key as column * 6 + row, -1 when none.
constexpr std::array<int16_t, lighting::kKeyboardKeys> kGridPlaces = [] {
    std::array<int16_t, lighting::kKeyboardKeys> places{};
    places.fill(-1);
    // Columns and rows are walked backwards, so the smallest column holding a key, and within it
    // the smallest row, is written last and kept. Grid entries not below kKeyboardKeys are
    // skipped.
    for (size_t c = lighting::kGridColumns; c-- > 0;) {
        for (size_t r = lighting::kGridRows; r-- > 0;) {
            const uint8_t key = lighting::kKeyGrid[c][r];
            if (key < lighting::kKeyboardKeys) {
                places[key] = static_cast<int16_t>(c * lighting::kGridRows + r);
            }
        }
    }
    return places;
}();
// Key 51 first appears at column 10, row 2, which is place 62; key 16 is on no grid place.
static_assert(kGridPlaces[51] == 10 * 6 + 2 && kGridPlaces[16] == -1);

// Adds `step` and wraps below `limit`.
unsigned Wrap(unsigned value, unsigned limit) {
    // Takes off the limit at most once, so a value of twice the limit or more stays out of range;
    // with a limit of 192, 195 becomes 3.
    return value >= limit ? value - limit : value;
}

}  // namespace

bool KeyboardEffects::InSnake(size_t key) {
    // Keys outside the table are not in the snake.
    return key < kInSnake.size() && kInSnake[key];
}

std::optional<KeyboardEffects::Place> KeyboardEffects::GridPlace(size_t key) {
    if (key >= kGridPlaces.size() || kGridPlaces[key] < 0) return std::nullopt;
    // Splits the stored place back up: place 62 gives column 10, row 2.
    return Place{kGridPlaces[key] / lighting::kGridRows, kGridPlaces[key] % lighting::kGridRows};
}

uint8_t KeyboardEffects::GridKey(int column, int row) {
    if (column < 0 || row < 0 || column >= static_cast<int>(lighting::kGridColumns) ||
        row >= static_cast<int>(lighting::kGridRows)) {
        // Any place off the grid reads as no key, so callers can look up neighbours without their
        // own bounds checks.
        return lighting::kNoKey;
    }
    return lighting::kKeyGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

bool KeyboardEffects::IsStill(uint8_t effect) {
    return effect == static_cast<uint8_t>(KeyboardEffect::Static) ||
           effect == static_cast<uint8_t>(KeyboardEffect::CustomColours) ||
           effect == static_cast<uint8_t>(KeyboardEffect::Off);
}

void KeyboardEffects::Reset() {
    // Clears the engine phase, stage, trail position, key intensities, ripple planes and press
    // tracking. Colour indices and m_secondPhase are not cleared here; Prepare seeds them.
    m_engine.ResetPhase();
    m_stage = 0;
    // The show reads groups by the trail position: start it inside them.
    m_trail = 0;
    m_engine.KeyIntensities().fill(0);
    for (auto& plane : m_planes) plane.fill(0);
    ReleaseAll();
}

void KeyboardEffects::ReleaseAll() {
    // Every key goes back to idle with no held count, so press effects start with nothing pressed.
    m_pressState.fill(kIdle);
    m_held.fill(0);
}

void KeyboardEffects::Prepare(uint8_t effect) {
    // Reset runs first, so each effect starts from zero intensities and empty planes before its
    // own state is seeded.
    Reset();
    switch (static_cast<KeyboardEffect>(effect)) {
        case KeyboardEffect::CentreRipple:
            // Centre ripple starts from bit 0x40 in column 9 of every plane; edge ripple starts
            // from bit 0x01 in column 1.
            SeedPlanes(9, 0x40);
            break;
        case KeyboardEffect::CustomColours:
            // Seeds nothing, so the colour indices keep their earlier values.
            break;
        case KeyboardEffect::GlitterA:
            SeedPhasesA();
            break;
        case KeyboardEffect::EdgeRipple:
            SeedPlanes(1, 0x01);
            break;
        case KeyboardEffect::GlitterB:
            SeedPhasesB();
            break;
        default:
            // Every other effect gets spread-out rainbow colour indices.
            RainbowOffsets();
            break;
    }
}

void KeyboardEffects::Step() {
    // BeginStep gives the settings for this step. A selectItem that is no KeyboardEffect value
    // matches no case and draws nothing.
    const LightInfoRecord& s = m_engine.BeginStep();
    switch (static_cast<KeyboardEffect>(s.selectItem)) {
        case KeyboardEffect::ColumnWave:
            return ColumnOrRowWave(false);
        case KeyboardEffect::Spectrum:
            return m_engine.StepSpectrum();
        case KeyboardEffect::Breathing:
            return m_engine.StepBreathing();
        case KeyboardEffect::Static:
            return m_engine.StepStatic();
        case KeyboardEffect::KeyRainbow:
            return KeyRainbow();
        case KeyboardEffect::CentreRipple:
            return CentreRipple();
        case KeyboardEffect::Show:
            return Show();
        case KeyboardEffect::SnakeWave:
            return SnakeWave();
        case KeyboardEffect::CustomColours:
            return CustomColours();
        case KeyboardEffect::Stars:
            return Stars();
        case KeyboardEffect::RowWave:
            return ColumnOrRowWave(true);
        case KeyboardEffect::GlitterA:
            return Glitter(false);
        case KeyboardEffect::Trail:
            return Trail();
        case KeyboardEffect::Rings:
            return Rings();
        case KeyboardEffect::ColumnFlow:
            return ColumnFlow();
        case KeyboardEffect::EdgeRipple:
            return EdgeRipple();
        case KeyboardEffect::GlitterB:
            return Glitter(true);
        case KeyboardEffect::Flash:
            return m_engine.StepFlash();
        case KeyboardEffect::Tornado:
            return Tornado();
        case KeyboardEffect::PressRipple:
            return PressRipple();
        case KeyboardEffect::PressGlow:
        // Both press effects share PressSteps.
        case KeyboardEffect::PressFade:
            return PressSteps();
        case KeyboardEffect::BreathingFour:
            return m_engine.StepBreathingFour();
        case KeyboardEffect::FlashFour:
            return m_engine.StepFlashFour();
        case KeyboardEffect::Off:
            return m_engine.StepOff();
    }
}

// --- Rendering -------------------------------------------------------------

void KeyboardEffects::Render(size_t key) {
    // The level is the brightness scaled by the key's intensity out of 256: brightness 200 at
    // intensity 128 gives 100, and intensity 0 gives 0.
    const LightInfoRecord& s = m_engine.StepSettings();
    const Rgb colour =
        s.multiColor != 0 ? lighting::WheelAt(ColourIndex(key)) : Rgb{s.red, s.green, s.blue};
    m_engine.SetZone(key, colour,
                     static_cast<uint8_t>(m_engine.BrightnessLevel() * Intensity(key) / 256));
}

void KeyboardEffects::FadeAndRender(size_t key, uint8_t effect) {
    // The fade runs before the render, so the level drawn comes from the intensity as FadeKey
    // leaves it; the flag is false only for effect 0.
    m_engine.FadeKey(key, effect != 0);
    Render(key);
}

void KeyboardEffects::FadeAndRenderAll(uint8_t effect) {
    for (size_t key = 0; key < kKeys; ++key) FadeAndRender(key, effect);
}

void KeyboardEffects::FadeAndRenderSnake(uint8_t effect) {
    // Only snake keys are faded and drawn; other keys keep their last zone values.
    for (size_t i = 0; i < lighting::kSnakeLength; ++i) {
        FadeAndRender(lighting::kSnakeOrder[i], effect);
    }
}

void KeyboardEffects::Light(size_t key) {
    // Keys past kKeys are ignored. A lit key takes full intensity and, in multicolour mode, a
    // random wheel place.
    if (key >= kKeys) return;
    m_engine.KeyIntensities()[key] = 255;
    if (m_engine.StepSettings().multiColor != 0) {
        ColourIndex(key) = static_cast<uint8_t>(m_engine.Random() % lighting::kWheelSteps);
    }
}

// --- Initialisers ----------------------------------------------------------

void KeyboardEffects::RainbowOffsets() {
    uint8_t a = 0;
    for (size_t key = 0; key < kKeys; ++key) {
        // Steps 33 places per key and skips 97 more when past 192, wrapping in 8 bits. The offsets
        // run 33, 66, 99, 132, 165, then 198 becomes 39, so every offset stays at most 192.
        a = static_cast<uint8_t>(a + 33);
        if (a > 192) a = static_cast<uint8_t>(a + 97);
        ColourIndex(key) = a;
    }
}

void KeyboardEffects::SeedPhasesA() {
    for (size_t c = 0; c < lighting::kGridColumns; ++c) {
        // Each column starts 8 places further back, so the columns are out of phase; each column's
        // colour index is 7 times its number.
        auto a = static_cast<uint8_t>(192 - 8 * c);
        for (size_t p = 0; p < lighting::kSeedPlaces; ++p) {
            // Subtracts 35 per place. A result of 192 or more, including one that wrapped below 0,
            // loses 63 more: column 0 gives 157, 122, 87, 52, 17, then -18 wraps to 238 and
            // becomes 175. A no-place entry still advances the value.
            a = static_cast<uint8_t>(a - 35);
            if (a >= 192) a = static_cast<uint8_t>(a - 63);
            const uint8_t key = lighting::kSeedGrid[c][p];
            if (key == lighting::kNoPlace) continue;
            m_secondPhase[key] = a;
            ColourIndex(key) = static_cast<uint8_t>(7 * c);
        }
    }
}

void KeyboardEffects::SeedPhasesB() {
    for (size_t c = 0; c < lighting::kGridColumns; ++c) {
        for (size_t p = 0; p < lighting::kSeedPlaces; ++p) {
            const uint8_t key = lighting::kSeedGrid[c][p];
            if (key == lighting::kNoPlace) continue;
            // Intensities come from kSeedValues at 6 * column + place, so that table holds six
            // values per column; colour indices are set as in SeedPhasesA.
            m_engine.KeyIntensities()[key] = lighting::kSeedValues[6 * c + p];
            ColourIndex(key) = static_cast<uint8_t>(7 * c);
        }
    }
}

void KeyboardEffects::SeedPlanes(size_t column, uint8_t bit) {
    // ORs the bit into the same column of every plane, leaving the other bits set.
    for (auto& plane : m_planes) plane[column] |= bit;
}

// --- Waves and colour effects ----------------------------------------------

void KeyboardEffects::ColumnOrRowWave(bool rows) {
    const LightInfoRecord& s = m_engine.StepSettings();
    const bool multi = s.multiColor != 0;
    const unsigned limit = multi ? lighting::kWheelSteps : lighting::kWaveCurve.size();
    // The phase is advanced within the limit, and the first line starts one place after it.
    // Multicolour runs over the wheel; single colour runs over the wave curve's levels.
    unsigned j = Wrap(m_engine.AdvancePhase(static_cast<uint8_t>(limit)) + 1u, limit);
    const size_t lines = rows ? lighting::kGridRows : lighting::kGridColumns;
    const size_t across = rows ? lighting::kGridColumns : lighting::kGridRows;
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (size_t line = 0; line < lines; ++line) {
        const Rgb colour = multi ? lighting::kColourWheel[j] : Rgb{s.red, s.green, s.blue};
        const auto level =
            multi ? brightness : static_cast<uint8_t>(brightness * lighting::kWaveCurve[j] / 256);
        for (size_t i = 0; i < across; ++i) {
            // For rows, i runs over the columns at a fixed row; for columns, it runs over the rows
            // at a fixed column. No-key places are skipped.
            const uint8_t key = rows ? lighting::kKeyGrid[i][line] : lighting::kKeyGrid[line][i];
            if (key != lighting::kNoKey) m_engine.SetZone(key, colour, level);
        }
        // Each next line sits 7 places further on, wrapped: with a limit of 192, j = 190 is
        // followed by 5.
        j = Wrap(j + kWaveSpacing, limit);
    }
}

void KeyboardEffects::SnakeWave() {
    const LightInfoRecord& s = m_engine.StepSettings();
    const bool multi = s.multiColor != 0;
    const unsigned limit = multi ? lighting::kWheelSteps : lighting::kWaveCurve.size();
    // Unlike the line waves, the first snake key takes the phase itself, and each next key is 5
    // places on.
    unsigned j = m_engine.AdvancePhase(static_cast<uint8_t>(limit));
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (uint8_t key : lighting::kSnakeOrder) {
        if (key == lighting::kNoKey) continue;
        if (multi) {
            m_engine.SetZone(key, lighting::kColourWheel[j], brightness);
        } else {
            m_engine.SetZone(key, {s.red, s.green, s.blue},
                             static_cast<uint8_t>(brightness * lighting::kWaveCurve[j] / 256));
        }
        j = Wrap(j + kSnakeSpacing, limit);
    }
}

void KeyboardEffects::ColumnFlow() {
    const LightInfoRecord& s = m_engine.StepSettings();
    const bool multi = s.multiColor != 0;
    const unsigned limit = multi ? lighting::kWheelSteps : lighting::kWaveCurve.size();
    unsigned j = m_engine.AdvancePhase(static_cast<uint8_t>(limit));
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (const auto& column : lighting::kKeyGrid) {
        const Rgb colour = multi ? lighting::kColourWheel[j] : Rgb{s.red, s.green, s.blue};
        // In single colour the level comes from kFlashCurve at j, with j kept below
        // kWaveCurve.size().
        const auto level =
            multi ? brightness : static_cast<uint8_t>(brightness * lighting::kFlashCurve[j] / 256);
        for (uint8_t key : column) {
            if (key != lighting::kNoKey) m_engine.SetZone(key, colour, level);
        }
        // Columns are 2 wheel places apart in multicolour and 1 curve place apart otherwise.
        j = Wrap(j + (multi ? 2 : 1), limit);
    }
}

void KeyboardEffects::Rings() {
    // Rings always use wheel colours, whatever multiColor says. j moves 7 places before the first
    // ring, so that ring starts 7 past the phase, and only keys on the snake are drawn.
    unsigned j = m_engine.AdvancePhase(lighting::kWheelSteps);
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (const auto& ring : lighting::kRings) {
        j = Wrap(j + kWaveSpacing, lighting::kWheelSteps);
        for (uint8_t key : ring) {
            if (InSnake(key)) m_engine.SetZone(key, lighting::kColourWheel[j], brightness);
        }
    }
}

void KeyboardEffects::KeyRainbow() {
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (size_t key = 0; key < kKeys; ++key) {
        uint8_t& index = ColourIndex(key);
        // Each key's own index moves one place per step and goes back to 0 past 191, so the spread
        // set by RainbowOffsets keeps keys apart. Colours come from the wheel even in single
        // colour mode.
        index = static_cast<uint8_t>(index + 1);
        if (index > 191) index = 0;
        m_engine.SetZone(key, lighting::kColourWheel[index], brightness);
    }
}

void KeyboardEffects::CustomColours() {
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (size_t key = 0; key < kKeys; ++key) {
        // Re-sends each key's stored zone colour at the current brightness, so a brightness change
        // reaches the custom colours.
        const ZoneColour zone = m_engine.Zone(key);
        m_engine.SetZone(key, {zone.red, zone.green, zone.blue}, brightness);
    }
}

void KeyboardEffects::Stars() {
    for (size_t i = 0; i < kStarsPerStep; ++i) {
        // kStarOrder holds positions in the snake order, not keys; the key is looked up through
        // kSnakeOrder.
        const uint8_t star = lighting::kStarOrder[m_engine.Random() % lighting::kStarOrder.size()];
        const uint8_t key = lighting::kSnakeOrder[star];
        ColourIndex(key) = static_cast<uint8_t>(m_engine.Random() % lighting::kWheelSteps);
        m_engine.KeyIntensities()[key] = 255;
    }
    FadeAndRenderAll(static_cast<uint8_t>(KeyboardEffect::Stars));
}

void KeyboardEffects::Glitter(bool secondPhase) {
    const LightInfoRecord& s = m_engine.StepSettings();
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (uint8_t key : lighting::kSnakeOrder) {
        if (key == lighting::kNoKey) continue;
        // GlitterB counts in m_secondPhase by 1 per step, and GlitterA counts in the key
        // intensities by 2. The counter indexes kFlashCurve for the level.
        uint8_t& value = secondPhase ? m_secondPhase[key] : m_engine.KeyIntensities()[key];
        value = static_cast<uint8_t>(value + (secondPhase ? 1 : 2));
        // Past 191 the counter restarts at 0 with a new random colour index, so kFlashCurve is
        // read only at 0 to 191.
        if (value > 191) {
            value = 0;
            ColourIndex(key) = static_cast<uint8_t>(m_engine.Random() % lighting::kWheelSteps);
        }
        const Rgb colour =
            s.multiColor != 0 ? lighting::WheelAt(ColourIndex(key)) : Rgb{s.red, s.green, s.blue};
        m_engine.SetZone(key, colour,
                         static_cast<uint8_t>(brightness * lighting::kFlashCurve[value] / 256));
    }
}

void KeyboardEffects::Trail() {
    // m_trail counts the entries lit so far. At the end of the path, one step lights nothing and
    // sets it back to 0, and then the path starts again.
    if (m_trail < lighting::kTrailPath.size()) {
        // Fx set runs the path forwards, clear backwards.
        const size_t entry =
            m_engine.StepSettings().fx != 0 ? m_trail : lighting::kTrailPath.size() - 1 - m_trail;
        const uint8_t key = lighting::kTrailPath[entry];
        // The key is lit to 254 and then left to fade; a no-key path entry just uses up a step.
        if (key != lighting::kNoKey) m_engine.KeyIntensities()[key] = kTrailLit;
        ++m_trail;
    } else {
        m_trail = 0;
    }
    FadeAndRenderSnake(static_cast<uint8_t>(KeyboardEffect::Trail));
}

void KeyboardEffects::Tornado() {
    const LightInfoRecord& s = m_engine.StepSettings();
    // The engine phase chooses the frame; the frame's keys go to full intensity with colour index
    // 0.
    const uint8_t frame = m_engine.AdvancePhase(lighting::kTornadoFrameCount);
    for (uint8_t key : lighting::kTornadoFrames[frame]) {
        if (key == lighting::kNoKey) continue;
        m_engine.KeyIntensities()[key] = 255;
        ColourIndex(key) = 0;
    }
    const uint8_t brightness = m_engine.BrightnessLevel();
    for (size_t key = 0; key < kKeys; ++key) {
        uint8_t& intensity = m_engine.KeyIntensities()[key];
        // The fade stops at 0. Keys lit this step fade in the same step, so they hold 250.
        intensity = intensity > kTornadoFade ? intensity - kTornadoFade : 0;
        uint8_t& index = ColourIndex(key);
        // Kept on the wheel: the index goes round instead of running past it.
        if (index != kUnmovedIndex) {
            index = static_cast<uint8_t>(Wrap(index + kTornadoIndexStep, lighting::kWheelSteps));
        }
        // In multicolour the intensity does not affect the level: every key shows its wheel colour
        // at full brightness.
        if (s.multiColor != 0) {
            m_engine.SetZone(key, lighting::WheelAt(index), brightness);
        } else {
            m_engine.SetZone(key, {s.red, s.green, s.blue},
                             static_cast<uint8_t>(brightness * intensity / 256));
        }
    }
}

}  // namespace warden
