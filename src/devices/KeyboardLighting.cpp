// The keyboard's side of the lighting thread: its effects, what is posted
// to it, the stream of its frames, and the custom colours of effect 8.

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/ILightingPanel.h"
#include "platform/Trace.h"

namespace warden {

namespace {

// Effect 8 is the only built-in effect whose colours come from the profile rather than from an
// initialiser.
constexpr uint8_t kCustomColoursEffect = static_cast<uint8_t>(KeyboardEffect::CustomColours);

// Numbers 0 to 24 are the built-in effects. For example, 24 (Off) is built in, while 25 goes to
// the custom player.
bool IsCustomEffect(uint8_t effect) {
    return effect > kLastBuiltInEffect;
}

}  // namespace

const char* COrmandelKeyboardDevice::LightingExitTrace() const {
    return "KB灯光线程设定退出";
}

void COrmandelKeyboardDevice::StepEffect() {
    m_effects.Step();
}

bool COrmandelKeyboardDevice::EffectIsStill() const {
    return KeyboardEffects::IsStill(m_engine.Settings().selectItem);
}

bool COrmandelKeyboardDevice::PlaysCustomEffect() const {
    return IsCustomEffect(m_engine.Settings().selectItem);
}

// Runs on the caller's thread. For effect 8, the kUiKeys colours of the profile's current custom
// group are read here and the panel is switched to that group. A new post replaces any change
// still pending, so of several quick changes only the last is applied.
void COrmandelKeyboardDevice::PostEffectChange(uint8_t effect) {
    std::vector<ColorRGBA> colours;
    if (effect == kCustomColoursEffect) {
        colours =
            m_profile.GetCustomColors(m_profile.GetCustomGroupIndex(), static_cast<int>(kUiKeys));
        if (ILightingPanel* panel = LightingPanel()) {
            panel->SetCustomGroup(m_profile.GetCustomGroupIndex());
        }
    }
    {
        // The effect and its colours are set under one lock, so ApplyPostedLighting never takes
        // one without the other.
        std::lock_guard lock(m_postMutex);
        m_pendingEffect = effect;
        m_pendingColours = std::move(colours);
    }
    WakeLighting();
}

void COrmandelKeyboardDevice::OnDeviceKeyEvent(int position, int eventKind) {
    // A KeyEvent stores the position in a uint8_t, so only 0 to 255 fit.
    if (position < 0 || position > 255) return;
    // Only the press effects use key events. For the others an event would
    // wake the lighting thread for nothing (a typist wakes it a few times a
    // second), and one kept until a press effect is chosen would light a
    // key pressed before it.
    if (!KeyboardEffects::ReactsToKeys(m_engine.Settings().selectItem)) return;
    {
        std::lock_guard lock(m_postMutex);
        // A flood of events must not grow without bound: the oldest go.
        if (m_keyEvents.size() >= kKeyEventQueue) m_keyEvents.pop_front();
        m_keyEvents.push_back({static_cast<uint8_t>(position), static_cast<uint8_t>(eventKind)});
    }
    WakeLighting(false);
}

// Runs on the lighting thread. It takes every post by swapping the members with empty locals under
// the lock, then works without the lock. Releases come first, then the effect change, then key
// events, so events posted together with a change reach the newly prepared effect.
void COrmandelKeyboardDevice::ApplyPostedLighting() {
    std::optional<uint8_t> effect;
    std::vector<ColorRGBA> colours;
    std::deque<KeyEvent> events;
    bool clearPresses = false;
    {
        std::lock_guard lock(m_postMutex);
        // The swap leaves the pending members empty, so each post is applied only once.
        effect.swap(m_pendingEffect);
        colours.swap(m_pendingColours);
        events.swap(m_keyEvents);
        std::swap(clearPresses, m_clearPresses);
    }
    if (clearPresses) m_effects.ReleaseAll();
    if (effect) {
        // The colours are set after Prepare, which for effect 8 only resets.
        m_engine.ClearReactive();
        m_effects.Prepare(*effect);
        // The list is empty for every effect but 8. A shorter list leaves the remaining keys as
        // Prepare left them.
        for (size_t key = 0; key < colours.size() && key < kUiKeys; ++key) {
            const ColorRGBA& c = colours[key];
            m_engine.SetZone(key, {c.red, c.green, c.blue}, c.alpha);
        }
    }
    for (const KeyEvent& event : events) {
        // Events carry device positions. The map from RebuildKeyMaps turns them into UI keys, and
        // unclaimed positions are skipped.
        const uint8_t key = m_keyAtPosition[event.position].load();
        if (key != kNoEntry) m_effects.OnKeyEvent(key, event.kind);
    }
}

// Builds one frame of m_frameBytes bytes: each UI key with an LED writes three colour bytes at 3 *
// led, scaled by level / 256. Returns the stream's wait before the next delivery, or kInfinite
// when light output is off.
uint32_t COrmandelKeyboardDevice::DeliverFrame(uint32_t now) {
    if (!IsLightOutputEnabled()) return kInfinite;
    const size_t size = m_frameBytes.load();
    std::array<uint8_t, LightFrameStream::kMaxFrame> frame{};
    for (size_t key = 0; key < kUiKeys; ++key) {
        const size_t led = m_ledOf[key].load();
        // LED numbers beyond the frame come from a confused device: skipped.
        if (led == kNoEntry || 3 * led + 2 >= size) continue;
        const ZoneColour zone = m_engine.Zone(key);
        // For example, red 200 at level 128 gives 200 * 128 / 256 = 100, and at level 255 it gives
        // 199, so full level never reaches the exact colour.
        frame[3 * led] = static_cast<uint8_t>(zone.red * zone.level / 256);
        frame[3 * led + 1] = static_cast<uint8_t>(zone.green * zone.level / 256);
        frame[3 * led + 2] = static_cast<uint8_t>(zone.blue * zone.level / 256);
    }
    const uint32_t wait = m_stream.Deliver(m_lightSender, std::span(frame.data(), size), now);
    m_framesDelivered.store(m_stream.FramesDelivered());
    return wait;
}

// Saves the engine's current zone colours as custom group `group`, storing each level as alpha,
// then saves the profile. The group comes from the panel when there is one, otherwise from the
// profile; -1 stores nothing.
void COrmandelKeyboardDevice::StoreCustomColours() {
    ILightingPanel* panel = LightingPanel();
    const int group = panel ? panel->GetCustomGroup() : m_profile.GetCustomGroupIndex();
    if (group == -1) return;
    std::vector<ColorRGBA> colours(kUiKeys);
    for (size_t key = 0; key < kUiKeys; ++key) {
        const ZoneColour zone = m_engine.Zone(key);
        colours[key] = {zone.red, zone.green, zone.blue, zone.level};
    }
    m_profile.SetCustomColors(colours, group);
    Save();
}

void COrmandelKeyboardDevice::SelectCustomGroup(int group) {
    if (ILightingPanel* panel = LightingPanel()) panel->SetCustomGroup(group);
    m_profile.SetCustomGroupIndex(group);
}

// Acts only in effect 8 and for keys 0 to kUiKeys - 1. The key gets the settings' colour, keeps
// its own level, and every custom colour is then stored.
void COrmandelKeyboardDevice::PaintKey(int key) {
    const LightInfoRecord light = m_engine.Settings();
    if (light.selectItem != kCustomColoursEffect || key < 0 ||
        static_cast<size_t>(key) >= kUiKeys) {
        return;
    }
    const ZoneColour zone = m_engine.Zone(static_cast<size_t>(key));
    m_engine.SetZone(static_cast<size_t>(key), {light.red, light.green, light.blue}, zone.level);
    StoreCustomColours();
    WakeLighting();
}

// Unlike PaintKey, this runs in any effect. Every key gets the settings' colour, or black when
// `on` is false, and keeps its level.
void COrmandelKeyboardDevice::PaintAllKeys(bool on) {
    const LightInfoRecord light = m_engine.Settings();
    const lighting::Rgb colour =
        on ? lighting::Rgb{light.red, light.green, light.blue} : lighting::Rgb{0, 0, 0};
    for (size_t key = 0; key < kUiKeys; ++key) {
        m_engine.SetZone(key, colour, m_engine.Zone(key).level);
    }
    StoreCustomColours();
    WakeLighting();
}

}  // namespace warden
