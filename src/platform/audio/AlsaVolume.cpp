/*
 * Reads and sets one direction of one ALSA simple mixer element. m_capture picks the capture or
 * playback form of every alsa call, and nothing is cached: each call asks the element's raw range,
 * dB range and channel values afresh. Readings take the loudest channel; writes set all channels
 * to one raw step. Decibel values travel in hundredths of a dB. The 0..1 mapped volume follows
 * alsamixer's curve in MappedOf; SetMappedVolume inverts that curve to a target dB and lets
 * NearestRaw choose between the raw steps on either side of it.
 */
#include "platform/audio/AlsaVolume.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace warden {

namespace {

// Above this decibel range alsamixer maps the volume cubically, so that the
// slider's middle sounds like half as loud rather than nearly silent.
constexpr long kLinearCentibels = 24 * 100;

// Calls `each` once for every channel id up to SND_MIXER_SCHN_LAST that the element has in this
// direction.
template <typename Each>
void ForChannels(snd_mixer_elem_t* element, bool capture, Each each) {
    for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
        const bool has = capture ? snd_mixer_selem_has_capture_channel(element, id)
                                 : snd_mixer_selem_has_playback_channel(element, id);
        if (has) each(id);
    }
}

}  // namespace

bool AlsaVolume::HasVolume() const {
    return m_capture ? snd_mixer_selem_has_capture_volume(m_element)
                     : snd_mixer_selem_has_playback_volume(m_element);
}

std::optional<AlsaVolume::Range> AlsaVolume::RawRange() const {
    Range range{};
    const int error =
        m_capture
            ? snd_mixer_selem_get_capture_volume_range(m_element, &range.minimum, &range.maximum)
            : snd_mixer_selem_get_playback_volume_range(m_element, &range.minimum, &range.maximum);
    // The range alone is not taken as proof of a volume in this direction; an inverted range is
    // refused as well.
    if (error < 0 || !HasVolume() || range.minimum > range.maximum) return std::nullopt;
    return range;
}

// ALSA's own range: its minimum is SND_CTL_TLV_DB_GAIN_MUTE when the lowest
// step mutes.
std::optional<AlsaVolume::Range> AlsaVolume::DecibelRange() const {
    Range range{};
    const int error =
        m_capture
            ? snd_mixer_selem_get_capture_dB_range(m_element, &range.minimum, &range.maximum)
            : snd_mixer_selem_get_playback_dB_range(m_element, &range.minimum, &range.maximum);
    // An empty or inverted dB range counts as no dB data, which keeps the divisions in MappedOf
    // and SetMappedVolume away from a zero span.
    if (error < 0 || range.minimum >= range.maximum) return std::nullopt;
    return range;
}

std::optional<long> AlsaVolume::RawDecibels(long raw) const {
    long centibels = 0;
    const int error = m_capture ? snd_mixer_selem_ask_capture_vol_dB(m_element, raw, &centibels)
                                : snd_mixer_selem_ask_playback_vol_dB(m_element, raw, &centibels);
    if (error < 0) return std::nullopt;
    return centibels;
}

std::optional<long> AlsaVolume::LoudestRaw() const {
    std::optional<long> loudest;
    ForChannels(m_element, m_capture, [&](snd_mixer_selem_channel_id_t channel) {
        long raw = 0;
        const int error = m_capture ? snd_mixer_selem_get_capture_volume(m_element, channel, &raw)
                                    : snd_mixer_selem_get_playback_volume(m_element, channel, &raw);
        // Channels whose read fails are ignored: left at 40 and right failing gives 40. With no
        // readable channel the result is none.
        if (error >= 0 && (!loudest || raw > *loudest)) loudest = raw;
    });
    return loudest;
}

std::optional<double> AlsaVolume::MaximumDecibels() const {
    const auto range = DecibelRange();
    if (!range) return std::nullopt;
    return range->maximum / 100.0;
}

std::optional<double> AlsaVolume::MinimumDecibels() const {
    const auto range = DecibelRange();
    const auto raw = RawRange();
    if (!range || !raw) return std::nullopt;
    // When the lowest raw step mutes, the minimum reported is the dB of the next step up. With raw
    // 0..31 and step 0 muting, it is step 1's dB. A one-step range has no step above, so it gives
    // none.
    if (range->minimum > SND_CTL_TLV_DB_GAIN_MUTE) return range->minimum / 100.0;
    if (raw->minimum >= raw->maximum) return std::nullopt;
    const auto lowest = RawDecibels(raw->minimum + 1);
    if (!lowest) return std::nullopt;
    return *lowest / 100.0;
}

std::optional<double> AlsaVolume::DecibelStep() const {
    const auto maximum = MaximumDecibels();
    const auto minimum = MinimumDecibels();
    const auto raw = RawRange();
    if (!maximum || !minimum || !raw || raw->maximum == raw->minimum) return std::nullopt;
    const auto range = DecibelRange();
    // The span is divided by the raw intervals it covers, and a muting lowest step lies outside
    // the span. For raw 0..31 with step 0 muting, 0 dB at the top and -45 dB at step 1, that is 30
    // intervals of 1.5 dB each.
    const long steps =
        raw->maximum - raw->minimum - (range->minimum <= SND_CTL_TLV_DB_GAIN_MUTE ? 1 : 0);
    if (steps <= 0) return std::nullopt;
    return (*maximum - *minimum) / static_cast<double>(steps);
}

std::optional<double> AlsaVolume::Decibels() const {
    const auto raw = LoudestRaw();
    if (!raw || !DecibelRange()) return std::nullopt;
    const auto centibels = RawDecibels(*raw);
    if (!centibels) return std::nullopt;
    // A muting value reads as the lowest finite step, so readings stay within
    // MinimumDecibels..MaximumDecibels.
    if (*centibels <= SND_CTL_TLV_DB_GAIN_MUTE) return MinimumDecibels();
    return *centibels / 100.0;
}

double AlsaVolume::MappedOf(long raw, const Range& rawRange) const {
    const auto range = DecibelRange();
    const auto centibels = range ? RawDecibels(raw) : std::nullopt;
    // Without dB data, the raw position is linear within its range: raw 16 in 0..32 gives 0.5, and
    // a one-step range gives 0.
    if (!centibels) {
        if (rawRange.maximum == rawRange.minimum) return 0;
        return static_cast<double>(raw - rawRange.minimum) /
               static_cast<double>(rawRange.maximum - rawRange.minimum);
    }
    // Spans up to 24 dB are linear in dB: in -2400..0, a value of -1200 gives 0.5.
    if (range->maximum - range->minimum <= kLinearCentibels)
        return static_cast<double>(*centibels - range->minimum) /
               static_cast<double>(range->maximum - range->minimum);
    // Wider spans take the cube root of the amplitude relative to the top, 10^(dB/60): 60 dB below
    // the top reads 0.1, and 6 dB below reads about 0.79.
    double mapped = std::pow(10.0, static_cast<double>(*centibels - range->maximum) / 6000.0);
    // Without a muting step, the bottom of the range maps to the floor rather than 0, so floor..1
    // is stretched to 0..1. A floor 40 dB down is about 0.215.
    if (range->minimum > SND_CTL_TLV_DB_GAIN_MUTE) {
        const double floor =
            std::pow(10.0, static_cast<double>(range->minimum - range->maximum) / 6000.0);
        mapped = (mapped - floor) / (1 - floor);
    }
    return mapped;
}

std::optional<double> AlsaVolume::MappedVolume() const {
    const auto raw = LoudestRaw();
    const auto range = RawRange();
    if (!raw || !range) return std::nullopt;
    return MappedOf(*raw, *range);
}

// Asks ALSA for the raw step at or below (-1) and at or above (+1) the target, clamps each into
// the raw range, and keeps the one `distance` scores lower. On a tie the lower one stays, since it
// is tried first. If both lookups fail, the result is none.
template <typename Distance>
std::optional<long> AlsaVolume::NearestRaw(long centibels, Distance distance) const {
    const auto range = RawRange();
    if (!range) return std::nullopt;
    std::optional<long> best;
    for (const int direction : {-1, 1}) {
        long raw = 0;
        const int error =
            m_capture ? snd_mixer_selem_ask_capture_dB_vol(m_element, centibels, direction, &raw)
                      : snd_mixer_selem_ask_playback_dB_vol(m_element, centibels, direction, &raw);
        if (error < 0) continue;
        raw = std::clamp(raw, range->minimum, range->maximum);
        if (!best || distance(raw) < distance(*best)) best = raw;
    }
    return best;
}

int AlsaVolume::SetRawAll(long raw) {
    return m_capture ? snd_mixer_selem_set_capture_volume_all(m_element, raw)
                     : snd_mixer_selem_set_playback_volume_all(m_element, raw);
}

int AlsaVolume::SetDecibels(double decibels) {
    if (!std::isfinite(decibels) || !DecibelRange()) return -EINVAL;
    // -12.345 dB becomes -1235 centibels. A candidate without a dB value scores HUGE_VAL, so it is
    // taken only when both candidates lack one.
    const long target = std::lround(decibels * 100);
    const auto raw = NearestRaw(target, [&](long step) {
        const auto at = RawDecibels(step);
        return at ? std::fabs(static_cast<double>(*at - target)) : HUGE_VAL;
    });
    return raw ? SetRawAll(*raw) : -EINVAL;
}

int AlsaVolume::SetMappedVolume(double volume) {
    const auto rawRange = RawRange();
    // The test is written negated so that NaN, which fails both comparisons, is refused too.
    if (!rawRange || !(volume >= 0 && volume <= 1)) return -EINVAL;
    const auto range = DecibelRange();
    if (!range) {
        // Without dB data, the raw value is linear: 0.5 over raw 0..31 gives step 16.
        return SetRawAll(
            std::lround(volume * static_cast<double>(rawRange->maximum - rawRange->minimum)) +
            rawRange->minimum);
    }
    long target = 0;
    if (range->maximum - range->minimum <= kLinearCentibels) {
        target = std::lround(volume * static_cast<double>(range->maximum - range->minimum)) +
                 range->minimum;
    } else {
        double amplitude = volume;
        if (range->minimum > SND_CTL_TLV_DB_GAIN_MUTE) {
            const double floor =
                std::pow(10.0, static_cast<double>(range->minimum - range->maximum) / 6000.0);
            // Undoes MappedOf's floor stretch.
            amplitude = volume * (1 - floor) + floor;
        }
        // Undoes the cube root: 6000·log10 gives centibels below the top, so 0.1 lands 60 dB down.
        // A volume of 0 in a muting range has no logarithm and takes the range minimum.
        target = amplitude <= 0 ? range->minimum
                                : std::lround(6000.0 * std::log10(amplitude)) + range->maximum;
    }
    // Candidates are compared in mapped terms rather than dB, so the chosen step is the one that
    // reads back closest to the requested volume.
    const auto raw = NearestRaw(
        target, [&](long step) { return std::fabs(MappedOf(step, *rawRange) - volume); });
    return raw ? SetRawAll(*raw) : -EINVAL;
}

std::optional<bool> AlsaVolume::Muted() const {
    const bool has = m_capture ? snd_mixer_selem_has_capture_switch(m_element)
                               : snd_mixer_selem_has_playback_switch(m_element);
    if (!has) return std::nullopt;
    // Muted only when every channel is off.
    bool anyOn = false;
    ForChannels(m_element, m_capture, [&](snd_mixer_selem_channel_id_t channel) {
        int on = 0;
        const int error = m_capture ? snd_mixer_selem_get_capture_switch(m_element, channel, &on)
                                    : snd_mixer_selem_get_playback_switch(m_element, channel, &on);
        // A channel whose read fails counts as off, so an element with no readable channel reads
        // as muted.
        anyOn |= error >= 0 && on != 0;
    });
    return !anyOn;
}

int AlsaVolume::SetMuted(bool muted) {
    const bool has = m_capture ? snd_mixer_selem_has_capture_switch(m_element)
                               : snd_mixer_selem_has_playback_switch(m_element);
    if (!has) return -ENOENT;
    // The switch on means sound passes, so muting writes 0. The result is alsa's own.
    return m_capture ? snd_mixer_selem_set_capture_switch_all(m_element, muted ? 0 : 1)
                     : snd_mixer_selem_set_playback_switch_all(m_element, muted ? 0 : 1);
}

}  // namespace warden
