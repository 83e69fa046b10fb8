#pragma once
// The headset on the CM6533 audio chip: its lighting (13 zones, previewed
// on the page and streamed to the headset as twelve output reports from the
// lighting thread), the 21-byte settings block in its memory, and its page
// with the equaliser and microphone panel and the voice changer panel.
//
// The audio functions (equaliser, microphone, monitor, voice changer) go
// through the audio configuration binding, whose calls run in order on the
// headset's I/O worker; their outcome comes back to the UI thread. A group
// the chip does not answer for shows unavailable. The edits of the page's
// audio panels arrive through IRoutedSettings; each one is kept in the
// profile's system values and saved as the operation says.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "devices/AudioCallQueue.h"
#include "devices/CPadBlockDevice.h"
#include "devices/HeadsetChip.h"
#include "devices/HeadsetLightReports.h"
#include "devices/IRoutedSettings.h"
#include "devices/LightFrameStream.h"
#include "profiles/Hs6533Profiledata.h"

namespace warden {

class IEqualiserPanel;
class IVoiceChangerPanel;

class COrmandelHS6533Device : public CPadBlockDevice, public IRoutedSettings {
public:
    // The wave of effect 0: colourful one wheel entry a step, zones 16
    // entries apart from phase + 1; plain three curve entries a step, zones
    // 10 apart from the phase.
    static constexpr WaveShapes kPreviewEffect0{{1, 1, 16}, {3, 0, 10}};

    COrmandelHS6533Device();
    ~COrmandelHS6533Device() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // InitLayout; the audio groups show unavailable until the start of the
    // audio library (queued here, once per run) says which answer.
    void BindLayout() override;
    // Loads and shows the profile, queues the chip's state read (the
    // endpoints searched again) and the shown bands' write, (re)starts the
    // lighting thread.
    void OnConnected() override;
    // The lighting, and the profile's audio settings in the audio panels;
    // the shown bands and voice changer state are written to the chip and
    // its microphone and monitor state read back (a profile switch).
    void ApplyProfile() override;

    // The headset's panel edits (RoutedSetting's headset block). Returns 1
    // when done or queued for the chip, 0 when refused or the group does
    // not answer, and for CustomEqSave the save's result (1, 0 a taken
    // name, -1 a full list or nothing to save).
    int ApplyRoutedSetting(RoutedSetting setting, int index, int value) override;

    // The headset's operations (UI thread), as ApplyRoutedSetting calls them.
    int SelectEqualiser(int preset);
    int SetBand(int band, int gain);
    int SelectCustomEqualiser();
    int SaveCustomEqualiser();
    int DeleteCustomEqualiser();
    // Microphone or monitor switch and level; a write the chip refuses
    // puts the panel back to the stored value.
    int SetAudioSwitch(AudioGroup group, bool on);
    int SetAudioLevel(AudioGroup group, int level);
    int SetVoiceChangerOn(bool on);
    int SelectVoice(int voice);

    // Runs the chip replies that arrived (the window's message does this).
    void DeliverAudioReplies() { m_audioCalls.DeliverReplies(); }
    bool IsAudioGroupAvailable(AudioGroup group) const { return m_available[GroupSlot(group)]; }
    // The ten band gains now in effect.
    const EqualiserBands& CurrentBands() const { return m_bands; }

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
    // The groups as the chip answered (all unavailable before).
    void ShowAvailability(const AudioAvailability& available);
    // The profile's audio settings, shown as stored; the current bands.
    void ShowAudioSettings();
    // The chip's state into the system values (not saved) and the panels.
    void ShowChipState(const HeadsetChipState& state);
    // A chip write failed: which groups still answer.
    AudioCallQueue::Reply Recheck(CAudioConf& conf);
    // Queues the write of the current bands.
    void WriteCurrentBands();
    // `bands` become the current bands and show on the sliders.
    void ShowBands(const EqualiserBands& bands);
    // The sliders' values; the current band where a slider is missing.
    EqualiserBands SliderBands() const;
    // The system values into the profile data, then Save.
    void StoreSystemValues();
    void StoreAndShowLevel(AudioGroup group, bool succeeded, bool isSwitch, int value);

    CHs6533Profiledata m_profile;
    CHs6533Profiledata::SystemValues m_system{};
    EqualiserBands m_bands{};
    AudioAvailability m_available{};
    AudioCallQueue m_audioCalls{[this](DeviceIoWorker::Job job) {
        QueueLongWrite(LongWrite::Audio, false, std::move(job));
    }};
    IEqualiserPanel* m_equaliserPanel = nullptr;
    IVoiceChangerPanel* m_voiceChangerPanel = nullptr;
    headsetlight::HeadsetLightSender m_lightSender{m_command};
    LightFrameStream m_stream;
    std::atomic<uint64_t> m_framesDelivered{0};
};

}  // namespace warden
