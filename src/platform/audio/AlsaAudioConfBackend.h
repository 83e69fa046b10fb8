#pragma once
// The audio configuration library on Linux: the headset's USB sound card
// through alsa-lib. The card's playback stream is the render endpoint and
// its capture stream the microphone endpoint. Served, from the mixer:
//   capture element "Mic", "Headset" or "Capture":
//     "VolumeControl" (dB), "VolumeScalarControl" (alsamixer's 0..1),
//     "MuteControl" (not the capture switch), "GetMaxVol", "GetMinVol",
//     "GetVolStep" (from the dB range);
//   playback element "Mic" or "Sidetone" (what the microphone feeds back
//   into the headphones): the same six as "AA…".
// Every other property (the equaliser, voice changer, feature list) fails:
// a USB audio card has no such controls.

#include <alsa/asoundlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/audio/AlsaCardScan.h"
#include "platform/audio/AudioConfBackend.h"

namespace warden {

using AlsaUsbIds = std::vector<std::pair<uint16_t, uint16_t>>;
// The headset's USB ids, asked at each search (the user's settings may
// name them after the backend was made).
using AlsaIdSource = std::function<AlsaUsbIds()>;

// Opens the control interface of card `card` (non-blocking); 0 or a
// negative errno. The default opens "hw:<card>".
using AlsaCtlOpener = std::function<int(int card, snd_ctl_t** ctl)>;

class AlsaAudioConfBackend final : public IAudioConfBackend {
public:
    // Cards under `root` (normally /proc/asound) whose usbid is one of
    // `ids` (0:0 never matches).
    AlsaAudioConfBackend(std::filesystem::path root, AlsaIdSource ids, AlsaCtlOpener opener = {});
    ~AlsaAudioConfBackend() override;
    AlsaAudioConfBackend(const AlsaAudioConfBackend&) = delete;
    AlsaAudioConfBackend& operator=(const AlsaAudioConfBackend&) = delete;

    std::string_view BackendName() const override { return "alsa"; }
    // Loads ALSA's configuration; its error when that fails.
    int ConfLibInit() override;
    void CreateDeviceList() override;
    uint32_t GetDeviceCount(uint32_t flow) override;
    AudioDeviceRecord GetDeviceById(uint32_t flow, uint32_t index) override;
    // 0, or a negative errno: -ENOENT for a property or record it does not
    // serve, -EINVAL for a value out of range, -ENODEV once the card is gone.
    int PropertyControl(const AudioDeviceRecord& record, std::string_view name,
                        AudioValueBuffer& first, const AudioValueBuffer* second,
                        AudioDirection direction) override;

private:
    struct Endpoint {
        AudioDeviceRecord record;
        int card;
    };
    snd_mixer_t* MixerOf(int card, int* error);
    void CloseMixer(int card);
    int Serve(snd_mixer_t* mixer, std::string_view name, AudioValueBuffer& first,
              AudioDirection direction);

    std::filesystem::path m_root;
    AlsaIdSource m_ids;
    AlsaCtlOpener m_opener;
    std::vector<Endpoint> m_endpoints[2];
    // Ids given so far, by (card, vendor, product, flow): a card seen again
    // keeps its id, a new one never takes an old one.
    std::map<std::tuple<int, uint16_t, uint16_t, uint32_t>, uint32_t> m_givenIds;
    uint32_t m_nextId = 1;
    std::map<int, snd_mixer_t*> m_mixers;
};

}  // namespace warden
