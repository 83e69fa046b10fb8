// The effects that move ripples over the key grid and the ones that answer
// key presses: centre, edge and press ripple, press glow and fade, the show.

#include <algorithm>

#include "devices/KeyboardEffects.h"

namespace warden {

namespace {

// Each plane holds one byte per grid column, with one bit per row.
constexpr size_t kColumns = lighting::kGridColumns;
// A rising key gains 15 per step and a falling key loses 5, so a released key at 255 is dark after
// 51 steps.
constexpr uint8_t kPressStep = 15;
constexpr uint8_t kReleaseStep = 5;
constexpr size_t kShowRippleKey = 52;
constexpr size_t kShowPairWait = 72;  // the pairs end once this key is dark
constexpr size_t kShowEndKey = 124;   // the ripple has crossed once it lit this
// Stage 1 of the show lights pairs for this many steps.
constexpr uint8_t kShowPairSteps = 31;

// The twelve places around a pressed key: what a press adds and a release
// takes away at each.
struct GlowOffset {
    int column;
    int row;
    uint8_t add;
    uint8_t remove;
};
// The offsets are column and row. The first four are direct neighbours, the next six lie two rows
// away or diagonal, and the last two lie two columns away. Direct neighbours lose only 15 of the
// 150 added at a release and then fade through their press state.
constexpr std::array<GlowOffset, 12> kGlowOffsets{{
    {0, -1, 150, 15},
    {0, 1, 150, 15},
    {-1, 0, 150, 15},
    {1, 0, 150, 15},
    {0, -2, 90, 90},
    {0, 2, 90, 90},
    {-1, -1, 90, 90},
    {-1, 1, 90, 90},
    {1, -1, 90, 90},
    {1, 1, 90, 90},
    {-2, 0, 60, 90},
    {2, 0, 60, 90},
}};

}  // namespace

// The four planes are ORed, so a row set in any plane counts.
uint8_t KeyboardEffects::PlanesAt(size_t column) const {
    uint8_t bits = 0;
    for (const auto& plane : m_planes) bits |= plane[column];
    return bits;
}

// Lights each grid key whose row bit is set in any plane, skipping empty grid cells.
void KeyboardEffects::LightFromPlanes() {
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t bits = PlanesAt(c);
        for (size_t r = 0; r < lighting::kGridRows; ++r) {
            const uint8_t key = lighting::kKeyGrid[c][r];
            if ((bits >> r) & 1 && key != lighting::kNoKey) Light(key);
        }
    }
}

// Each bit spreads to two cells per step. In plane 0 a bit at (c, r) moves to (c - 1, r) and (c, r
// - 1); plane 3 goes to (c - 1, r) and (c, r + 1); plane 1 to (c + 1, r) and (c, r - 1); plane 2
// to (c + 1, r) and (c, r + 1). Bits shifted past row 0, past bit 7 or past an end column are
// lost.
void KeyboardEffects::PropagatePlanes() {
    auto& upLeft = m_planes[0];
    auto& upRight = m_planes[1];
    auto& downRight = m_planes[2];
    auto& downLeft = m_planes[3];
    upLeft[0] >>= 1;
    downLeft[0] = static_cast<uint8_t>(downLeft[0] << 1);
    // For example, plane 0 holding only 0x08 in column 5 ends with 0x08 in column 4 and 0x04 in
    // column 5.
    for (size_t c = 1; c < kColumns; ++c) {
        upLeft[c - 1] |= upLeft[c];
        upLeft[c] >>= 1;
        downLeft[c - 1] |= downLeft[c];
        downLeft[c] = static_cast<uint8_t>(downLeft[c] << 1);
    }
    upRight[kColumns - 1] >>= 1;
    downRight[kColumns - 1] = static_cast<uint8_t>(downRight[kColumns - 1] << 1);
    for (size_t c = kColumns - 1; c-- > 0;) {
        upRight[c + 1] |= upRight[c];
        upRight[c] >>= 1;
        downRight[c + 1] |= downRight[c];
        downRight[c] = static_cast<uint8_t>(downRight[c] << 1);
    }
}

// SeedPlanes is called at column 9 only when the combined planes there hold exactly 0x01 or
// exactly 0x40; any other pattern, 0 included, is left alone. The fade runs every step.
void KeyboardEffects::CentreRipple() {
    const uint8_t bits = PlanesAt(9);
    if (bits == 0x01) {
        SeedPlanes(9, 0x01);
    } else if (bits == 0x40) {
        SeedPlanes(9, 0x40);
    }
    // The ripple moves every second step.
    if (m_stage > 1) {
        m_stage = 0;
        LightFromPlanes();
        PropagatePlanes();
    }
    ++m_stage;
    FadeAndRenderAll(static_cast<uint8_t>(KeyboardEffect::CentreRipple));
}

// Uses the same exact-bit test as CentreRipple at column 1 and at the last column. The ripple
// moves every step, and the snake variant of the fade is used.
void KeyboardEffects::EdgeRipple() {
    if (PlanesAt(1) == 0x01) SeedPlanes(1, 0x01);
    if (PlanesAt(kColumns - 1) == 0x40) SeedPlanes(kColumns - 1, 0x40);
    LightFromPlanes();
    PropagatePlanes();
    FadeAndRenderSnake(static_cast<uint8_t>(KeyboardEffect::EdgeRipple));
}

// Only key presses seed the planes, so with no presses they empty and the keys fade out.
void KeyboardEffects::PressRipple() {
    LightFromPlanes();
    PropagatePlanes();
    FadeAndRenderAll(static_cast<uint8_t>(KeyboardEffect::PressRipple));
}

// Seeds at the key's grid column with the bit of its row; a key in row 2 gives 0x04. A key with no
// grid place does nothing.
void KeyboardEffects::PressRippleAt(size_t key) {
    const std::optional<Place> place = GridPlace(key);
    if (!place) return;
    SeedPlanes(static_cast<size_t>(place->first), static_cast<uint8_t>(1u << place->second));
}

// A rising key climbs by 15 and is capped at 255, then stays rising until it is set to falling. A
// falling key drops by 5 and becomes idle at 0; for example, 12 goes to 7, then 2, then 0 and
// idle. Every key is rendered, idle ones included.
void KeyboardEffects::PressSteps() {
    auto& intensities = m_engine.KeyIntensities();
    for (size_t key = 0; key < kKeys; ++key) {
        uint8_t& intensity = intensities[key];
        if (m_pressState[key] == kRising) {
            intensity = static_cast<uint8_t>(std::min(255, intensity + kPressStep));
        } else if (m_pressState[key] == kFalling && intensity > 0) {
            if (intensity > kReleaseStep) {
                intensity = static_cast<uint8_t>(intensity - kReleaseStep);
            } else {
                intensity = 0;
                m_pressState[key] = kIdle;
            }
        }
        Render(key);
    }
}

// True when a held key other than `except` sits at `place` or at any of the twelve offsets around
// it.
bool KeyboardEffects::HeldNear(Place place, size_t except) const {
    auto heldAt = [&](int column, int row) {
        const uint8_t key = GridKey(column, row);
        return key != lighting::kNoKey && key != except && m_held[key] != 0;
    };
    if (heldAt(place.first, place.second)) return true;
    return std::any_of(kGlowOffsets.begin(), kGlowOffsets.end(), [&](const GlowOffset& o) {
        return heldAt(place.first + o.column, place.second + o.row);
    });
}

// A press (kind 1) sets the key to 255, rising and held, and adds each offset's `add` to its
// neighbours, capped at 255. A release lowers a neighbour by `remove`, not below 0, and sets it
// falling, unless another held key is near it. For example, a neighbour at 200 becomes 255 on a
// press and 240 on a release.
void KeyboardEffects::PressGlow(size_t key, int kind) {
    const std::optional<Place> place = GridPlace(key);
    if (!place) return;
    auto& intensities = m_engine.KeyIntensities();
    if (kind == 1) {
        m_pressState[key] = kRising;
        m_held[key] = 1;
        intensities[key] = 255;
    }
    for (const GlowOffset& o : kGlowOffsets) {
        const Place near{place->first + o.column, place->second + o.row};
        const uint8_t neighbour = GridKey(near.first, near.second);
        if (neighbour == lighting::kNoKey) continue;
        uint8_t& intensity = intensities[neighbour];
        if (kind == 1) {
            intensity = static_cast<uint8_t>(std::min(255, intensity + o.add));
            m_pressState[neighbour] = kRising;
        } else if (!HeldNear(near, key)) {
            intensity = static_cast<uint8_t>(intensity > o.remove ? intensity - o.remove : 0);
            m_pressState[neighbour] = kFalling;
        }
    }
    if (kind != 1) {
        if (!HeldNear(*place, key)) m_pressState[key] = kFalling;
        m_held[key] = 0;
    }
}

bool KeyboardEffects::ReactsToKeys(uint8_t effect) {
    return effect == static_cast<uint8_t>(KeyboardEffect::PressRipple) ||
           effect == static_cast<uint8_t>(KeyboardEffect::PressGlow) ||
           effect == static_cast<uint8_t>(KeyboardEffect::PressFade);
}

void KeyboardEffects::OnKeyEvent(int key, int kind) {
    // Event kinds other than 1 and 2 are ignored.
    if (key < 0 || static_cast<size_t>(key) >= kKeys || (kind != 1 && kind != 2)) return;
    const auto k = static_cast<size_t>(key);
    switch (static_cast<KeyboardEffect>(m_engine.Settings().selectItem)) {
        case KeyboardEffect::PressRipple:
            if (kind == 1) PressRippleAt(k);
            break;
        case KeyboardEffect::PressGlow:
            PressGlow(k, kind);
            break;
        case KeyboardEffect::PressFade:
            // The kind becomes the state (1 is kRising, 2 is kFalling), and both restart at 255.
            m_pressState[k] = static_cast<uint8_t>(kind);
            m_engine.KeyIntensities()[k] = 255;
            break;
        default:
            break;
    }
}

// m_stage selects the phase and m_trail is the position within it. Stage 0 lights one group per
// step; stage 1 lights pairs, then waits for key 72 to go dark; stage 2 seeds a ripple at key 52;
// stage 3 moves it; stage 4 waits for key 124 to go dark and then starts again. The fade runs at
// every stage.
void KeyboardEffects::Show() {
    const auto& intensities = m_engine.KeyIntensities();
    switch (m_stage) {
        case 0:
            // Keeps the index inside the group table whatever m_trail held before.
            if (m_trail >= lighting::kShowGroupCount) m_trail = 0;
            for (uint8_t key : lighting::kShowGroups[m_trail]) {
                if (key != lighting::kNoPlace) Light(key);
            }
            if (++m_trail >= lighting::kShowGroupCount) {
                m_trail = 0;
                m_stage = 1;
            }
            break;
        case 1:
            if (m_trail < kShowPairSteps) {
                // The modulo repeats the pair table from the start when the 31 steps outnumber its
                // pairs.
                for (uint8_t key : lighting::kShowPairs[m_trail % lighting::kShowPairCount]) {
                    Light(key);
                }
                ++m_trail;
            } else if (intensities[kShowPairWait] == 0) {
                m_stage = 2;
                m_trail = 0;
            }
            break;
        case 2:
            PressRippleAt(kShowRippleKey);
            m_stage = 3;
            break;
        case 3: {
            LightFromPlanes();
            PropagatePlanes();
            const bool rippleGone =
                std::all_of(m_planes.begin(), m_planes.end(), [](const auto& p) {
                    return std::all_of(p.begin(), p.end(), [](uint8_t b) { return b == 0; });
                });
            // A ripple that died out before reaching the corner must not
            // stop the show.
            if (intensities[kShowEndKey] != 0 || rippleGone) m_stage = 4;
            break;
        }
        default:
            if (intensities[kShowEndKey] == 0) {
                m_stage = 0;
                m_trail = 0;
            }
            break;
    }
    FadeAndRenderAll(static_cast<uint8_t>(KeyboardEffect::Show));
}

}  // namespace warden
