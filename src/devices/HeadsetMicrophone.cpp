// The headset's microphone, monitor and voice changer operations. A switch
// or level the chip refuses is not kept: the panel goes back to the stored
// value and nothing is saved. The voice changer's writes are not checked.

#include <algorithm>

#include "devices/COrmandelHS6533Device.h"
#include "devices/HeadsetSystemValues.h"
#include "platform/Trace.h"

namespace warden {

namespace {

constexpr int kMaxLevel = 100;

// Where a group's switch and level sit in m_system, and the word naming the group in traces and
// queue keys.
struct LevelSlots {
    size_t on;
    size_t level;
    const char* key;
};

// Anything but the microphone maps to the monitor's slots, so callers check the group first.
LevelSlots SlotsOf(AudioGroup group) {
    return group == AudioGroup::Microphone
               ? LevelSlots{headset::kMicOn, headset::kMicLevel, "microphone"}
               : LevelSlots{headset::kMonitorOn, headset::kMonitorLevel, "monitor"};
}

}  // namespace

// The value is stored and saved only on success. Either way the panel is redrawn from m_system, so
// a refusal puts the stored value back.
void COrmandelHS6533Device::StoreAndShowLevel(AudioGroup group, bool succeeded, bool isSwitch,
                                              int value) {
    const LevelSlots slots = SlotsOf(group);
    if (succeeded) {
        m_system[isSwitch ? slots.on : slots.level] = value;
        StoreSystemValues();
    } else {
        Trace("headset: the %s %s was refused; %d kept\n", slots.key, isSwitch ? "switch" : "level",
              m_system[isSwitch ? slots.on : slots.level]);
    }
    if (m_equaliserPanel == nullptr) return;
    const bool microphone = group == AudioGroup::Microphone;
    // The panel shows what the chip has: the new value, or the old one back.
    if (isSwitch) {
        const bool on = m_system[slots.on] != 0;
        microphone ? m_equaliserPanel->SetMicrophoneOn(on) : m_equaliserPanel->SetMonitorOn(on);
    } else {
        const int level = m_system[slots.level];
        microphone ? m_equaliserPanel->SetMicSlider(level)
                   : m_equaliserPanel->SetMonitorSlider(level);
    }
}

// Only the microphone and the monitor are accepted. A silent group gets its stored value shown
// again and returns 0.
int COrmandelHS6533Device::SetAudioSwitch(AudioGroup group, bool on) {
    if (group != AudioGroup::Microphone && group != AudioGroup::Monitor) return 0;
    const int value = on ? 1 : 0;
    if (!IsAudioGroupAvailable(group)) {
        StoreAndShowLevel(group, false, true, value);
        return 0;
    }
    // The key is per group and per kind, such as "microphone switch", so the monitor's write never
    // replaces the microphone's.
    const std::string key = std::string(SlotsOf(group).key) + " switch";
    m_audioCalls.Run(
        key,
        [this, group, on, value](CAudioConf& conf) -> AudioCallQueue::Reply {
            const bool written = WriteAudioSwitch(conf, group, on);
            // Recheck runs on the worker while conf is at hand. Its reply is kept for the reply
            // side.
            AudioCallQueue::Reply recheck = written ? AudioCallQueue::Reply{} : Recheck(conf);
            // This reply first stores or restores the value and then runs the recheck's reply, if
            // there is one.
            return [this, group, written, value, recheck] {
                StoreAndShowLevel(group, written, true, value);
                if (recheck) recheck();
            };
        },
        [this, group, value] { StoreAndShowLevel(group, false, true, value); });
    return 1;
}

int COrmandelHS6533Device::SetAudioLevel(AudioGroup group, int level) {
    if (group != AudioGroup::Microphone && group != AudioGroup::Monitor) return 0;
    // Levels clamp to 0..100: 150 becomes 100 and -5 becomes 0.
    const int value = std::clamp(level, 0, kMaxLevel);
    if (!IsAudioGroupAvailable(group)) {
        StoreAndShowLevel(group, false, false, value);
        return 0;
    }
    // A dragged slider sends only its newest level.
    const std::string key = std::string(SlotsOf(group).key) + " level";
    m_audioCalls.Run(
        key,
        [this, group, value](CAudioConf& conf) -> AudioCallQueue::Reply {
            const bool written = WriteAudioLevel(conf, group, value);
            AudioCallQueue::Reply recheck = written ? AudioCallQueue::Reply{} : Recheck(conf);
            return [this, group, written, value, recheck] {
                StoreAndShowLevel(group, written, false, value);
                if (recheck) recheck();
            };
        },
        [this, group, value] { StoreAndShowLevel(group, false, false, value); });
    return 1;
}

int COrmandelHS6533Device::SetVoiceChangerOn(bool on) {
    // The switch is stored and saved before the chip is asked, and it stays even if the write
    // fails.
    if (m_voiceChangerPanel != nullptr) m_voiceChangerPanel->EnableVoices(on);
    m_system[headset::kMagicEnable] = on ? 1 : 0;
    StoreSystemValues();
    if (!IsAudioGroupAvailable(AudioGroup::VoiceChanger)) return 0;
    m_audioCalls.Run("voice changer", [this, on](CAudioConf& conf) -> AudioCallQueue::Reply {
        if (WriteVoiceChangerOn(conf, on)) return {};
        return Recheck(conf);
    });
    return 1;
}

int COrmandelHS6533Device::SelectVoice(int voice) {
    // Voices outside 1..kVoices return 0 with no change. A valid voice is stored and shown even
    // when the voice changer does not answer.
    if (voice < 1 || voice > headset::kVoices) return 0;
    m_system[headset::kMagicType] = voice;
    if (m_voiceChangerPanel != nullptr) m_voiceChangerPanel->SetVoice(voice);
    StoreSystemValues();
    if (!IsAudioGroupAvailable(AudioGroup::VoiceChanger)) return 0;
    m_audioCalls.Run("voice", [this, voice](CAudioConf& conf) -> AudioCallQueue::Reply {
        if (WriteVoice(conf, voice)) return {};
        return Recheck(conf);
    });
    return 1;
}

}  // namespace warden
