#pragma once
// Which audio configuration library the run uses, chosen once at start and
// shared process-wide (the headset's binding takes it from here).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AlsaAudioConfBackend.h"
#include "platform/audio/AudioConfBackend.h"

namespace warden {

// The backend installed last; null (no library: the headset has no audio
// functions) before any.
std::shared_ptr<IAudioConfBackend> AudioConfBackend();
void SetAudioConfBackend(std::shared_ptr<IAudioConfBackend> backend);

// Under emulation the emulated chip (null when no emulated headset carries
// one): an emulated run never touches a real sound card. Otherwise ALSA
// over /proc/asound for the cards whose USB ids `ids` gives at each search.
std::shared_ptr<IAudioConfBackend> ChooseAudioConfBackend(
    bool emulated, std::shared_ptr<IAudioConfBackend> emulatedChip, AlsaIdSource ids);

}  // namespace warden
