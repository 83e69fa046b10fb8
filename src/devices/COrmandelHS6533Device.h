#pragma once
// The headset on the CM6533 audio chip: its lighting (13 zones, previewed
// on the page and streamed to the headset as twelve output reports from the
// lighting thread), the 21-byte settings block in its memory, and its page
// with the equaliser and microphone panel and the voice changer panel.
//
// The audio functions (equaliser, microphone, monitor, voice changer) go
// through the audio configuration binding; until a binding answers for a
// group, the page shows that group unavailable.

#include <atomic>
#include <cstdint>

#include "devices/CPadBlockDevice.h"
#include "devices/HeadsetLightReports.h"
#include "devices/LightFrameStream.h"
#include "profiles/Hs6533Profiledata.h"

namespace warden {

class IEqualiserPanel;
class IVoiceChangerPanel;

class COrmandelHS6533Device : public CPadBlockDevice {
public:
    // The wave of effect 0: colourful one wheel entry a step, zones 16
    // entries apart from phase + 1; plain three curve entries a step, zones
    // 10 apart from the phase.
    static constexpr WaveShapes kPreviewEffect0{{1, 1, 16}, {3, 0, 10}};

    COrmandelHS6533Device();
    ~COrmandelHS6533Device() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // InitLayout; the audio groups show unavailable.
    void BindLayout() override;
    // Loads and shows the profile, (re)starts the lighting thread.
    void OnConnected() override;
    // The lighting, and the profile's audio settings in the audio panels.
    void ApplyProfile() override;

    // Binds the picture's zones, the profile strip, the lighting panel and
    // the two audio panels.
    void InitLayout();
    CHs6533Profiledata& Profile() { return m_profile; }
    IEqualiserPanel* EqualiserPanel() const { return m_equaliserPanel; }
    IVoiceChangerPanel* VoiceChangerPanel() const { return m_voiceChangerPanel; }
    // Frames delivered whole to the headset so far (diagnostics).
    uint64_t FramesDelivered() const { return m_framesDelivered.load(); }

protected:
    // The zones as twelve output reports, when changed and once a second.
    uint32_t DeliverFrame(uint32_t now) override;
    bool StreamsLighting() const override { return true; }

private:
    // Every audio group shows unavailable: no binding answers for it.
    void ShowAudioUnavailable();
    // The profile's audio settings, shown as stored.
    void ShowAudioSettings();

    CHs6533Profiledata m_profile;
    IEqualiserPanel* m_equaliserPanel = nullptr;
    IVoiceChangerPanel* m_voiceChangerPanel = nullptr;
    headsetlight::HeadsetLightSender m_lightSender{m_command};
    LightFrameStream m_stream;
    std::atomic<uint64_t> m_framesDelivered{0};
};

}  // namespace warden
