// Arbitrary text as the chip's answer: the parsers take only finite,
// whole numbers, and a read through the binding succeeds only with a value
// inside the property's range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "emulator/CEmulatedAudioChip.h"
#include "platform/audio/AudioValueText.h"
#include "platform/audio/CAudioConf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace warden;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = ParseAudioFloat(text); value && !std::isfinite(*value)) std::abort();
    ParseAudioInt(text);
    ParseAudioFeatureWords(text);

    static const auto chip = std::make_shared<CEmulatedAudioChip>();
    static const auto conf = [] {
        auto made = std::make_unique<CAudioConf>(chip);
        made->Start();
        return made;
    }();
    AudioValueBuffer buffer;
    buffer.SetText(text);  // cut at the buffer's size, as a chip's answer is
    chip->SetAnswer("VolumeScalarControl", buffer.Text());
    chip->SetAnswer("MagicVoice_Selection", buffer.Text());
    chip->SetFeatureText(buffer.Text());
    int percent = -1;
    if (conf->ReadPercent("VolumeScalarControl", &percent) && (percent < 0 || percent > 100))
        std::abort();
    int32_t voice = -1;
    if (conf->ReadInt("MagicVoice_Selection", &voice) && (voice < 0 || voice > 3)) std::abort();
    conf->FindDevices();
    return 0;
}
