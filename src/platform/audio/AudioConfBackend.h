#pragma once
// The audio configuration library of the headset's sound chip, as one small
// interface of the five calls the program makes. Backends: ALSA (the USB
// audio card's mixer) and the emulated chip (emulator/CEmulatedAudioChip).
// A backend serves what it can; every other property fails as the
// library's own calls fail. Calls come from one thread at a time (the
// binding, CAudioConf.h, serialises them).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace warden {

// One audio endpoint: four words that go back to the backend unchanged with
// every property call. A record whose type is 0 was not found.
struct AudioDeviceRecord {
    uint32_t id = 0;
    uint32_t type = 0;  // 1 speakers/headphones, 2 microphone, 4/7/12 other outputs
    uint32_t field3 = 0;
    uint32_t state = 0;  // 1 active
    bool operator==(const AudioDeviceRecord&) const = default;
};

inline constexpr uint32_t kAudioFlowRender = 0;
inline constexpr uint32_t kAudioFlowCapture = 1;
inline constexpr uint32_t kAudioEndpointSpeakers = 1;
inline constexpr uint32_t kAudioEndpointMicrophone = 2;
inline constexpr uint32_t kAudioStateActive = 1;

enum class AudioDirection { Read = 0, Write = 1 };

// A value slot: 1024 bytes. A write carries a binary 32-bit integer or float
// at its start; a read leaves NUL-terminated UTF-8 text in it.
class AudioValueBuffer {
public:
    static constexpr size_t kSize = 1024;
    void Clear() { m_bytes.fill(0); }
    void SetInt(int32_t value) { Put(value); }
    void SetFloat(float value) { Put(value); }
    // Several integers in a row (the surround property's second slot).
    void SetInts(const std::array<int32_t, 3>& values) { Put(values); }
    int32_t Int() const { return Get<int32_t>(); }
    float Float() const { return Get<float>(); }
    // Stores `text`, cut to kSize - 1 bytes, and a terminating NUL.
    void SetText(std::string_view text) {
        Clear();
        std::memcpy(m_bytes.data(), text.data(), std::min(text.size(), kSize - 1));
    }
    // The text up to the first NUL (at most kSize - 1 bytes).
    std::string_view Text() const { return {m_bytes.data(), strnlen(m_bytes.data(), kSize - 1)}; }

private:
    template <typename T>
    void Put(T value) {
        Clear();
        std::memcpy(m_bytes.data(), &value, sizeof value);
    }
    template <typename T>
    T Get() const {
        T value;
        std::memcpy(&value, m_bytes.data(), sizeof value);
        return value;
    }
    std::array<char, kSize> m_bytes{};
};

class IAudioConfBackend {
public:
    virtual ~IAudioConfBackend() = default;
    // "alsa" or "emulated".
    virtual std::string_view BackendName() const = 0;
    // 0 when the library is ready; any other value is a failure (the caller
    // tells the user and carries on).
    virtual int ConfLibInit() = 0;
    // Looks for the endpoints again; records found before keep their ids,
    // an id once given is never given to another endpoint.
    virtual void CreateDeviceList() = 0;
    // Endpoints of `flow` (kAudioFlowRender or kAudioFlowCapture).
    virtual uint32_t GetDeviceCount(uint32_t flow) = 0;
    // Endpoint `index` (0..count - 1) of `flow`; an all-zero record past the end.
    virtual AudioDeviceRecord GetDeviceById(uint32_t flow, uint32_t index) = 0;
    // Reads (text into `first`) or writes (binary value at the start of
    // `first`, an integer at the start of `second` where the property takes
    // one) the property `name` of `record`. 0 on success; any other value is
    // a failure that leaves the chip as it was: an unknown property, a
    // record not found, a value out of range, an unplugged card.
    virtual int PropertyControl(const AudioDeviceRecord& record, std::string_view name,
                                AudioValueBuffer& first, const AudioValueBuffer* second,
                                AudioDirection direction) = 0;
};

}  // namespace warden
