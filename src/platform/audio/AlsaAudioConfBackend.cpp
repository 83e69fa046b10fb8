/*
 * Presents the sound cards found by ScanAsoundCards as render and capture endpoints and serves
 * volume and mute properties of capture endpoints through an ALSA simple mixer. CreateDeviceList
 * fills m_endpoints, which the count, record and property calls read, so it must run first. Ids
 * live in m_givenIds by card number, USB vendor and product and flow, so a card that leaves and
 * returns keeps its id while a new combination takes m_nextId. Mixers open on first use, stay
 * cached in m_mixers, and close when their card leaves the list, reports ENODEV or the backend is
 * destroyed.
 */
#include "platform/audio/AlsaAudioConfBackend.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>

#include "platform/Trace.h"
#include "platform/audio/AlsaVolume.h"
#include "platform/audio/AudioProperties.h"

namespace warden {

namespace {

int OpenHardwareCtl(int card, snd_ctl_t** ctl) {
    const std::string name = "hw:" + std::to_string(card);
    // The control is opened non-blocking, so reading events returns -EAGAIN rather than waiting;
    // PropertyControl accepts that code.
    return snd_ctl_open(ctl, name.c_str(), SND_CTL_NONBLOCK);
}

snd_mixer_elem_t* FindElement(snd_mixer_t* mixer, std::initializer_list<const char*> names,
                              bool capture) {
    // Names are tried in the order given, so an earlier name wins even when a later one comes
    // first in the mixer; an element with the right name but without the wanted direction is
    // skipped.
    for (const char* name : names) {
        for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element != nullptr;
             element = snd_mixer_elem_next(element)) {
            if (std::string_view(snd_mixer_selem_get_name(element)) != name) continue;
            const bool fits = capture ? snd_mixer_selem_has_capture_volume(element) ||
                                            snd_mixer_selem_has_capture_switch(element)
                                      : snd_mixer_selem_has_playback_volume(element) ||
                                            snd_mixer_selem_has_playback_switch(element);
            if (fits) return element;
        }
    }
    return nullptr;
}

void PutNumber(AudioValueBuffer& first, double value) {
    std::array<char, 64> text{};
    // Without a format to_chars writes the shortest text that reads back as the same double, such
    // as "-12.5"; 64 characters is more than any double needs.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    first.SetText(std::string_view(text.data(), static_cast<size_t>(result.ptr - text.data())));
}

int Answer(AudioValueBuffer& first, std::optional<double> value) {
    // A value the volume cannot give becomes -ENOENT and leaves the buffer untouched.
    if (!value) return -ENOENT;
    PutNumber(first, *value);
    return 0;
}

}  // namespace

AlsaAudioConfBackend::AlsaAudioConfBackend(std::filesystem::path root, AlsaIdSource ids,
                                           AlsaCtlOpener opener)
    : m_root(std::move(root)),
      m_ids(std::move(ids)),
      m_opener(opener ? std::move(opener) : AlsaCtlOpener(OpenHardwareCtl)) {}

AlsaAudioConfBackend::~AlsaAudioConfBackend() {
    for (const auto& [card, mixer] : m_mixers) snd_mixer_close(mixer);
}

int AlsaAudioConfBackend::ConfLibInit() {
    return snd_config_update();
}

void AlsaAudioConfBackend::CreateDeviceList() {
    m_endpoints[kAudioFlowRender].clear();
    m_endpoints[kAudioFlowCapture].clear();
    AlsaUsbIds ids = m_ids ? m_ids() : AlsaUsbIds{};
    std::erase(ids, std::pair<uint16_t, uint16_t>{0, 0});
    for (const AsoundCard& card : ScanAsoundCards(m_root, ids)) {
        const std::array<std::pair<uint32_t, bool>, 2> flows{
            {{kAudioFlowRender, card.playback}, {kAudioFlowCapture, card.capture}}};
        for (const auto& [flow, present] : flows) {
            if (!present) continue;
            const auto key = std::tuple{card.number, card.vendorId, card.productId, flow};
            // try_emplace keeps an existing id, and m_nextId advances only for new keys, so a new
            // card with both playback and capture takes two consecutive ids.
            auto [given, added] = m_givenIds.try_emplace(key, m_nextId);
            if (added) ++m_nextId;
            const uint32_t type =
                flow == kAudioFlowRender ? kAudioEndpointSpeakers : kAudioEndpointMicrophone;
            m_endpoints[flow].push_back(
                {{given->second, type, static_cast<uint32_t>(card.number), kAudioStateActive},
                 card.number});
        }
    }
    // A card that went away is opened again when it comes back.
    for (auto it = m_mixers.begin(); it != m_mixers.end();) {
        // A mixer stays open while any flow still lists its card.
        bool listed = false;
        for (const auto& flow : m_endpoints) {
            for (const Endpoint& endpoint : flow) listed |= endpoint.card == it->first;
        }
        if (listed) {
            ++it;
        } else {
            snd_mixer_close(it->second);
            it = m_mixers.erase(it);
        }
    }
}

uint32_t AlsaAudioConfBackend::GetDeviceCount(uint32_t flow) {
    // Flows index m_endpoints directly; any flow past kAudioFlowCapture counts as empty instead of
    // indexing out of range.
    return flow <= kAudioFlowCapture ? static_cast<uint32_t>(m_endpoints[flow].size()) : 0;
}

AudioDeviceRecord AlsaAudioConfBackend::GetDeviceById(uint32_t flow, uint32_t index) {
    if (flow > kAudioFlowCapture || index >= m_endpoints[flow].size()) return {};
    return m_endpoints[flow][index].record;
}

snd_mixer_t* AlsaAudioConfBackend::MixerOf(int card, int* error) {
    if (const auto it = m_mixers.find(card); it != m_mixers.end()) return it->second;
    snd_ctl_t* ctl = nullptr;
    snd_hctl_t* hctl = nullptr;
    snd_mixer_t* mixer = nullptr;
    *error = m_opener(card, &ctl);
    if (*error >= 0) {
        *error = snd_hctl_open_ctl(&hctl, ctl);
        if (*error < 0) snd_ctl_close(ctl);
    }
    if (*error >= 0) {
        *error = snd_mixer_open(&mixer, 0);
        if (*error < 0) snd_hctl_close(hctl);
    }
    if (*error >= 0) {
        // The mixer owns the control from here and closes it with itself.
        *error = snd_mixer_attach_hctl(mixer, hctl);
        if (*error < 0) snd_hctl_close(hctl);
    }
    if (*error >= 0) *error = snd_mixer_selem_register(mixer, nullptr, nullptr);
    if (*error >= 0) *error = snd_mixer_load(mixer);
    // Failures are not cached, so the next property call tries to open the card again.
    if (*error < 0) {
        Trace("audioconf: mixer of card %d not opened: %s\n", card, snd_strerror(*error));
        if (mixer != nullptr) snd_mixer_close(mixer);
        return nullptr;
    }
    m_mixers[card] = mixer;
    return mixer;
}

void AlsaAudioConfBackend::CloseMixer(int card) {
    if (const auto it = m_mixers.find(card); it != m_mixers.end()) {
        snd_mixer_close(it->second);
        m_mixers.erase(it);
    }
}

int AlsaAudioConfBackend::PropertyControl(const AudioDeviceRecord& record, std::string_view name,
                                          AudioValueBuffer& first, const AudioValueBuffer*,
                                          AudioDirection direction) {
    const Endpoint* found = nullptr;
    // Only capture endpoints are searched; with several equal records the last one wins.
    for (const Endpoint& endpoint : m_endpoints[kAudioFlowCapture]) {
        if (endpoint.record == record) found = &endpoint;
    }
    // The render endpoint exists, but a USB card has none of its properties.
    if (found == nullptr) return -ENOENT;
    int error = 0;
    snd_mixer_t* mixer = MixerOf(found->card, &error);
    // MixerOf leaves a negative code on failure; -ENODEV covers a null mixer without one.
    if (mixer == nullptr) return error < 0 ? error : -ENODEV;
    // Another program (alsamixer, the desktop) may have changed the card.
    error = snd_mixer_handle_events(mixer);
    // -EAGAIN means no event was waiting, so serving goes on; any other negative code is returned
    // without serving.
    if (error >= 0 || error == -EAGAIN) error = Serve(mixer, name, first, direction);
    if (error == -ENODEV) {
        Trace("audioconf: card %d is gone\n", found->card);
        // Dropping the cached mixer makes the next call open the card afresh, which succeeds once
        // it is back.
        CloseMixer(found->card);
    }
    return error;
}

int AlsaAudioConfBackend::Serve(snd_mixer_t* mixer, std::string_view name, AudioValueBuffer& first,
                                AudioDirection direction) {
    // Names starting with "AA" or "GetAA" address the playback "Mic" or "Sidetone" element; every
    // other name uses the first capture element among "Mic", "Headset" and "Capture".
    const bool monitor = name.starts_with("AA") || name.starts_with("GetAA");
    snd_mixer_elem_t* element = monitor ? FindElement(mixer, {"Mic", "Sidetone"}, false)
                                        : FindElement(mixer, {"Mic", "Headset", "Capture"}, true);
    const std::optional<AudioProperty> row = FindAudioProperty(name);
    // A name must also be in the property table; with a matching element but no table row the
    // answer is still -ENOENT.
    if (element == nullptr || !row) return -ENOENT;
    AlsaVolume volume(element, !monitor);
    // Stripping "AA" lets "AAVolumeControl" and "VolumeControl" share the branches below; "GetAA"
    // names keep their prefix and are matched whole further down.
    const std::string_view plain = name.substr(name.starts_with("AA") ? 2 : 0);
    const bool write = direction == AudioDirection::Write;
    if (plain == "VolumeControl") {
        return write ? volume.SetDecibels(first.Float()) : Answer(first, volume.Decibels());
    }
    if (plain == "VolumeScalarControl") {
        return write ? volume.SetMappedVolume(first.Float()) : Answer(first, volume.MappedVolume());
    }
    if (plain == "MuteControl") {
        if (write) {
            const int32_t muted = first.Int();
            // Only 0 and 1 are accepted; 2 gives -EINVAL and changes nothing.
            return muted == 0 || muted == 1 ? volume.SetMuted(muted == 1) : -EINVAL;
        }
        const std::optional<bool> muted = volume.Muted();
        // The muted state is answered as the number 1 or 0, written as text by PutNumber.
        return Answer(first, muted ? std::optional<double>(*muted ? 1 : 0) : std::nullopt);
    }
    // The Get names below are read-only, so writing any of them gives -ENOENT.
    if (write) return -ENOENT;
    if (name == "GetMaxVol" || name == "GetAAMaxVol")
        return Answer(first, volume.MaximumDecibels());
    if (name == "GetMinVol" || name == "GetAAMinVol")
        return Answer(first, volume.MinimumDecibels());
    if (name == "GetVolStep" || name == "GetAAVolStep") return Answer(first, volume.DecibelStep());
    return -ENOENT;
}

}  // namespace warden
