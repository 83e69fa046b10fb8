#pragma once
// The headset's binding to its audio configuration library: the start
// (init, endpoint search, feature words), the default check and typed reads
// and writes of the properties in AudioProperties.h. Every call to the
// backend is traced and runs under one lock, so the binding may be used
// from any one thread at a time without further care; the headset calls it
// from its I/O worker.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/audio/AudioConfBackend.h"
#include "platform/audio/AudioProperties.h"

namespace warden {

struct AudioStartResult {
    bool libraryLoaded = false;      // false: no backend, nothing was called
    bool initFailed = false;         // ConfLibInit failed: tell the user, carry on
    bool featureTextBroken = false;  // a feature list under 7 fields: tell the user
    bool renderFound = false;
    bool captureFound = false;
};

class CAudioConf {
public:
    // A null backend is a library that could not be loaded: Start calls
    // nothing and every read and write fails.
    explicit CAudioConf(std::shared_ptr<IAudioConfBackend> backend);

    // Init, device list, endpoint search and feature words. Run again when a
    // headset arrives: the records and words are found anew.
    AudioStartResult Start();
    // The search and feature words of Start again, without init (a headset
    // that arrived, a card that came back).
    AudioStartResult FindDevices();
    // For each property of the default order: read, and only when the read
    // fails write 0 (the write's result is traced, not acted on).
    void ApplyDefaults();

    // Typed reads: false when the call fails, the property is unknown or
    // of another kind, or the text does not parse or is out of the
    // property's range; `*value` is then unchanged.
    bool ReadInt(std::string_view property, int32_t* value);
    bool ReadFloat(std::string_view property, float* value);
    // A 0.0..1.0 scalar property as 0..100, rounded to nearest.
    bool ReadPercent(std::string_view property, int* percent);
    // Typed writes with the property's second slot; false when the call
    // fails or the value is out of the property's range (nothing sent).
    bool WriteInt(std::string_view property, int32_t value);
    bool WriteFloat(std::string_view property, float value);
    // `percent` 0..100 written as percent / 100.
    bool WritePercent(std::string_view property, int percent);

    AudioDeviceRecord Render() const;
    AudioDeviceRecord Capture() const;
    // The three feature words of an endpoint (0 until read).
    std::array<uint32_t, 3> FeatureWords(AudioEndpoint endpoint) const;
    // Capture feature bit 0x20000: the voice changer exists.
    bool HasVoiceChanger() const;

private:
    AudioStartResult FindDevicesLocked(AudioStartResult result);
    int Call(const AudioProperty& row, AudioValueBuffer& first, AudioDirection direction);
    std::optional<AudioProperty> ReadText(std::string_view property, AudioValueKind kind,
                                          AudioValueBuffer& text);

    std::shared_ptr<IAudioConfBackend> m_backend;
    mutable std::mutex m_lock;
    AudioDeviceRecord m_render;
    AudioDeviceRecord m_capture;
    std::array<uint32_t, 3> m_renderWords{};
    std::array<uint32_t, 3> m_captureWords{};
};

inline constexpr uint32_t kVoiceChangerFeatureBit = 0x20000;

}  // namespace warden
