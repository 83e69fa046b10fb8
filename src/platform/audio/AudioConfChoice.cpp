/*
 * Keeps the process-wide backend in a function-local static behind a mutex, so the getter and
 * setter may run on different threads. Readers get a shared_ptr copy that stays alive if another
 * backend is installed. ChooseAudioConfBackend only builds a backend; installing it is a separate
 * call.
 */
#include "platform/audio/AudioConfChoice.h"

#include <mutex>

#include "platform/audio/AlsaAudioConfBackend.h"

namespace warden {

namespace {

struct Installed {
    std::mutex lock;
    std::shared_ptr<IAudioConfBackend> backend;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

std::shared_ptr<IAudioConfBackend> AudioConfBackend() {
    std::lock_guard guard(Current().lock);
    return Current().backend;
}

void SetAudioConfBackend(std::shared_ptr<IAudioConfBackend> backend) {
    std::lock_guard guard(Current().lock);
    Current().backend = std::move(backend);
}

std::shared_ptr<IAudioConfBackend> ChooseAudioConfBackend(
    bool emulated, std::shared_ptr<IAudioConfBackend> emulatedChip, AlsaIdSource ids) {
    if (emulated) return emulatedChip;
    return std::make_shared<AlsaAudioConfBackend>("/proc/asound", std::move(ids));
}

}  // namespace warden
