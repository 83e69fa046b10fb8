#pragma once
// One direction (capture or playback) of an ALSA simple mixer element, read
// and set the way alsamixer shows it: decibels, a 0..1 mapped volume and a
// mute flag, over all the element's channels.

#include <alsa/asoundlib.h>

#include <optional>

namespace warden {

class AlsaVolume {
public:
    AlsaVolume(snd_mixer_elem_t* element, bool capture) : m_element(element), m_capture(capture) {}

    bool HasVolume() const;
    // The loudest channel in decibels; a muting minimum reads as the lowest
    // finite step. None without decibel data.
    std::optional<double> Decibels() const;
    // The decibel range: (lowest finite, highest), and the step between two
    // raw steps. None without decibel data.
    std::optional<double> MaximumDecibels() const;
    std::optional<double> MinimumDecibels() const;
    std::optional<double> DecibelStep() const;
    // alsamixer's mapped volume of the loudest channel: linear in decibels
    // for a range up to 24 dB, cubic in amplitude above, linear in the raw
    // value without decibel data.
    std::optional<double> MappedVolume() const;

    // Set every channel to the raw step nearest to `decibels` or to the
    // mapped `volume` (0..1). 0 or a negative errno.
    int SetDecibels(double decibels);
    int SetMappedVolume(double volume);

    // Muted: the switch is off. None (and -ENOENT) without a switch.
    std::optional<bool> Muted() const;
    int SetMuted(bool muted);

private:
    struct Range {
        long minimum;
        long maximum;
    };
    std::optional<Range> RawRange() const;
    std::optional<Range> DecibelRange() const;  // in 1/100 dB, lowest finite first
    std::optional<long> RawDecibels(long raw) const;
    std::optional<long> LoudestRaw() const;
    double MappedOf(long raw, const Range& rawRange) const;
    int SetRawAll(long raw);
    // The raw step (of those around `decibels`, 1/100 dB) whose value by
    // `distance` is least.
    template <typename Distance>
    std::optional<long> NearestRaw(long centibels, Distance distance) const;

    snd_mixer_elem_t* m_element;
    bool m_capture;
};

}  // namespace warden
