/*
 * Turns the headset's sound-chip reads and writes into whole calls on CAudioConf, each addressed
 * by a property name. LevelOf gives the mute, percent and decibel property names for the
 * microphone and the monitor, and no names for the other groups, so switch and level writes for
 * those groups fail. The start reads which groups answer and then reads state only for those
 * groups. As a result, the state fields of a silent group stay empty. Each write reports whether
 * the chip took it.
 */
#include "devices/HeadsetChip.h"

#include <string>

#include "devices/HeadsetSystemValues.h"
#include "platform/Trace.h"

namespace warden {

namespace {

struct LevelProperties {
    const char* mute;
    const char* scalar;
    const char* decibels;
};

// The equaliser and the voice changer have no mute or level properties, so callers test the
// optional or pass only the microphone or the monitor.
std::optional<LevelProperties> LevelOf(AudioGroup group) {
    switch (group) {
        case AudioGroup::Microphone:
            return LevelProperties{"MuteControl", "VolumeScalarControl", "VolumeControl"};
        case AudioGroup::Monitor:
            return LevelProperties{"AAMuteControl", "AAVolumeScalarControl", "AAVolumeControl"};
        default:
            return std::nullopt;
    }
}

// Probes a property by reading it into a scratch value; only whether the read succeeds matters.
bool Readable(CAudioConf& conf, const char* property) {
    int32_t value = 0;
    return conf.ReadInt(property, &value);
}

// The switch of `group`: on when not muted.
void ReadLevelGroup(CAudioConf& conf, AudioGroup group, std::optional<bool>* on,
                    std::optional<int>* level) {
    // Dereferenced unchecked: ReadHeadsetChipState passes only the microphone and the monitor,
    // which both have properties.
    const LevelProperties properties = *LevelOf(group);
    int32_t mute = 0;
    // A field is set only when its read succeeds. Mute 0 reads as on, and any nonzero mute reads
    // as off.
    if (conf.ReadInt(properties.mute, &mute)) *on = mute == 0;
    int percent = 0;
    if (conf.ReadPercent(properties.scalar, &percent)) *level = percent;
}

}  // namespace

AudioAvailability ReadAudioAvailability(CAudioConf& conf) {
    AudioAvailability available{};
    available[GroupSlot(AudioGroup::Equaliser)] = Readable(conf, "Enable_EQ_GFX");
    available[GroupSlot(AudioGroup::Microphone)] = Readable(conf, "MuteControl");
    float maximum = 0;
    // The monitor needs both its maximum volume and its mute to read. The maximum itself is thrown
    // away.
    available[GroupSlot(AudioGroup::Monitor)] =
        conf.ReadFloat("GetAAMaxVol", &maximum) && Readable(conf, "AAMuteControl");
    available[GroupSlot(AudioGroup::VoiceChanger)] =
        conf.HasVoiceChanger() && Readable(conf, "Enable_MAGICVOICE");
    return available;
}

HeadsetChipState ReadHeadsetChipState(CAudioConf& conf) {
    HeadsetChipState state;
    state.available = ReadAudioAvailability(conf);
    if (state.available[GroupSlot(AudioGroup::Microphone)])
        ReadLevelGroup(conf, AudioGroup::Microphone, &state.microphoneOn, &state.microphoneLevel);
    if (state.available[GroupSlot(AudioGroup::Monitor)])
        ReadLevelGroup(conf, AudioGroup::Monitor, &state.monitorOn, &state.monitorLevel);
    if (state.available[GroupSlot(AudioGroup::VoiceChanger)]) {
        // One scratch value serves both reads. The voice is kept one-based, so selection 0 becomes
        // voice 1.
        int32_t value = 0;
        if (conf.ReadInt("Enable_MAGICVOICE", &value)) state.voiceChangerOn = value != 0;
        // The property's range is 0..3: any other answer is a failed read.
        if (conf.ReadInt("MagicVoice_Selection", &value)) state.voice = value + 1;
    }
    return state;
}

HeadsetChipStart StartHeadsetChip(CAudioConf& conf) {
    HeadsetChipStart result;
    result.start = conf.Start();
    // Without a playback endpoint, no defaults are applied and the state stays default-built: no
    // group available and every field empty.
    if (!result.start.renderFound) return result;
    // Defaults go in before the state is read, so the state read includes them.
    conf.ApplyDefaults();
    result.state = ReadHeadsetChipState(conf);
    return result;
}

bool WriteEqualiserBands(CAudioConf& conf, std::span<const int, kEqualiserBandCount> bands) {
    bool written = conf.WriteInt("Enable_EQ_GFX", 1);
    // The band write comes before &&, so a failure does not skip later bands; once any write
    // fails, written stays false.
    for (size_t band = 0; band < bands.size(); ++band)
        written = WriteEqualiserBand(conf, static_cast<int>(band), bands[band]) && written;
    return written;
}

bool WriteEqualiserBand(CAudioConf& conf, int band, int gain) {
    // Property names count from one: band 0 writes EQ_Slider1 and band 9 writes EQ_Slider10.
    return conf.WriteInt("EQ_Slider" + std::to_string(band + 1), gain);
}

bool WriteAudioSwitch(CAudioConf& conf, AudioGroup group, bool on) {
    const std::optional<LevelProperties> properties = LevelOf(group);
    // A group without properties returns false without writing anything.
    return properties && conf.WriteInt(properties->mute, on ? 0 : 1);
}

bool WriteAudioLevel(CAudioConf& conf, AudioGroup group, int level) {
    const std::optional<LevelProperties> properties = LevelOf(group);
    if (!properties || !conf.WritePercent(properties->scalar, level)) return false;
    float decibels = 0;
    // The decibel read-back is only traced; a failed read does not change the result.
    if (conf.ReadFloat(properties->decibels, &decibels))
        Trace("audioconf: %s now %.2f dB\n", properties->decibels, static_cast<double>(decibels));
    return true;
}

bool WriteVoiceChangerOn(CAudioConf& conf, bool on) {
    bool written = conf.WriteInt("Enable_MAGICVOICE", on ? 1 : 0);
    // Switching off leaves the echo setting untouched.
    if (on) written = conf.WriteInt("Enable_MICECHO", 0) && written;
    return written;
}

bool WriteVoice(CAudioConf& conf, int voice) {
    // A voice outside 1..kVoices returns false without a write; voice 4 writes 3.
    return voice >= 1 && voice <= headset::kVoices &&
           conf.WriteInt("MagicVoice_Selection", voice - 1);
}

}  // namespace warden
