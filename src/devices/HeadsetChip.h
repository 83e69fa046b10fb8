#pragma once
// What the headset asks of its sound chip, as whole steps over the audio
// binding: the start, which groups answer, the chip's own state, and the
// writes of the equaliser, the switches and levels and the voice changer.
// Each runs on the headset's I/O worker, never on the UI thread.

#include <array>
#include <optional>
#include <span>

#include "devices/IHeadsetPanels.h"
#include "platform/audio/CAudioConf.h"
#include "profiles/EqualiserPresets.h"

namespace warden {

// Equaliser, microphone, monitor, voice changer: whether the chip answers
// for the group (indexed by AudioGroup).
using AudioAvailability = std::array<bool, 4>;

inline size_t GroupSlot(AudioGroup group) {
    return static_cast<size_t>(group);
}

// The chip's state as read; an empty field was not read (the read failed,
// answered out of range, or its group does not answer).
struct HeadsetChipState {
    AudioAvailability available{};
    std::optional<bool> microphoneOn;
    std::optional<int> microphoneLevel;  // 0..100
    std::optional<bool> monitorOn;
    std::optional<int> monitorLevel;  // 0..100
    std::optional<bool> voiceChangerOn;
    std::optional<int> voice;  // 1..4
};

struct HeadsetChipStart {
    AudioStartResult start;
    HeadsetChipState state;
};

// Which groups answer: the equaliser when "Enable_EQ_GFX" reads; the
// microphone when "MuteControl" reads; the monitor when "GetAAMaxVol" and
// "AAMuteControl" read; the voice changer when the capture endpoint has
// the feature and "Enable_MAGICVOICE" reads.
AudioAvailability ReadAudioAvailability(CAudioConf& conf);

// The chip's switches, levels and voice, and which groups answer.
HeadsetChipState ReadHeadsetChipState(CAudioConf& conf);

// The library's start: init, endpoints and feature words; when a playback
// endpoint was found, the default check and the chip state.
HeadsetChipStart StartHeadsetChip(CAudioConf& conf);

// "Enable_EQ_GFX" 1 and the ten band gains; false when any write failed
// (every one is still tried).
bool WriteEqualiserBands(CAudioConf& conf, std::span<const int, kEqualiserBandCount> bands);
// Band `band` (0-9) alone.
bool WriteEqualiserBand(CAudioConf& conf, int band, int gain);

// The microphone's or monitor's mute ("MuteControl" or "AAMuteControl")
// for `on` (muted when off).
bool WriteAudioSwitch(CAudioConf& conf, AudioGroup group, bool on);
// The microphone's or monitor's level 0..100; on success the decibel value
// is read back (traced).
bool WriteAudioLevel(CAudioConf& conf, AudioGroup group, int level);

// "Enable_MAGICVOICE", and "Enable_MICECHO" 0 when switched on.
bool WriteVoiceChangerOn(CAudioConf& conf, bool on);
// Voice 1..4 as "MagicVoice_Selection" 0..3.
bool WriteVoice(CAudioConf& conf, int voice);

}  // namespace warden
