#pragma once
// The headset's sound chip as its configuration library sees it: a render
// and a capture endpoint, the properties of AudioProperties.h with their
// values (answered as text, taken as binary), the feature list, and faults
// to inject. Plugged with the emulated headset; thread-safe.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioConfBackend.h"
#include "platform/audio/AudioProperties.h"

namespace warden {

class CEmulatedAudioChip final : public IAudioConfBackend {
public:
    // Failure code of a refused call (the library's general failure).
    static constexpr int kFailed = -1;
    // Calls kept in the log; older ones are dropped.
    static constexpr size_t kLogSize = 256;
    static constexpr std::string_view kFeatureText = "131072,0,0,0,0,0,0";

    CEmulatedAudioChip();

    std::string_view BackendName() const override { return "emulated"; }
    int ConfLibInit() override;
    void CreateDeviceList() override;
    uint32_t GetDeviceCount(uint32_t flow) override;
    AudioDeviceRecord GetDeviceById(uint32_t flow, uint32_t index) override;
    int PropertyControl(const AudioDeviceRecord& record, std::string_view name,
                        AudioValueBuffer& first, const AudioValueBuffer* second,
                        AudioDirection direction) override;

    // Faults. Each holds until changed.
    void SetInitFails(bool fails);
    void SetReadFails(std::string_view property, bool fails);
    void SetWriteFails(std::string_view property, bool fails);
    // The text "GetSupportFeature" answers (kFeatureText by default).
    void SetFeatureText(std::string_view text);
    // Answers `text` to reads of `property` instead of its value (empty:
    // the value again), for malformed answers.
    void SetAnswer(std::string_view property, std::string_view text);
    // The endpoints the next CreateDeviceList lists for `flow` (default: one
    // headphone, one microphone).
    void SetEndpoints(uint32_t flow, std::vector<AudioDeviceRecord> records);
    // Unplugged: calls fail and a new device list is empty until plugged.
    void SetPlugged(bool plugged);

    // Called after each write the chip took, outside its lock (the
    // emulator dump is written from here).
    void SetWriteObserver(std::function<void()> observer);

    // The property values as the chip answers them, by name.
    std::map<std::string, std::string> Values() const;
    // The last kLogSize calls ("write EQ_Slider1 5", "read MuteControl"),
    // oldest first, and the number of calls ever made.
    std::vector<std::string> Log() const;
    uint64_t CallCount() const;

private:
    void Record(std::string entry);
    int Control(const AudioDeviceRecord& record, std::string_view name, AudioValueBuffer& first,
                AudioDirection direction);
    std::string Answer(const AudioProperty& row) const;
    int Write(const AudioProperty& row, const AudioValueBuffer& first);

    mutable std::mutex m_lock;
    std::map<std::string, double, std::less<>> m_values;
    std::map<std::string, std::string, std::less<>> m_answers;
    std::set<std::string, std::less<>> m_readFaults;
    std::set<std::string, std::less<>> m_writeFaults;
    std::string m_featureText{kFeatureText};
    bool m_initFails = false;
    bool m_plugged = true;
    std::vector<AudioDeviceRecord> m_configured[2];
    std::vector<AudioDeviceRecord> m_listed[2];
    std::deque<std::string> m_log;
    uint64_t m_calls = 0;
    std::function<void()> m_writeObserver;
};

}  // namespace warden
