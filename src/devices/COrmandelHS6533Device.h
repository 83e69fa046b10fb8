#pragma once
// The headset on the CM6533 audio chip: its lighting (13 zones, previewed
// on the page and streamed to the headset as twelve output reports from the
// lighting thread), the 21-byte settings block in its memory, and its page
// with the equaliser and microphone panel and the voice changer panel.
//
// The audio functions (equaliser, microphone, monitor, voice changer) go
// through the audio configuration binding; until a binding answers for a
// group, the page shows that group unavailable.

#include <cstdint>

#include "devices/COrmandelUSBDevice.h"
#include "devices/ChaseSteps.h"
#include "devices/HeadsetLightReports.h"
#include "devices/LightFrameStream.h"
#include "devices/PadSettingsBlock.h"
#include "profiles/Hs6533Profiledata.h"

namespace warden {

class IEqualiserPanel;
class IVoiceChangerPanel;

class COrmandelHS6533Device : public COrmandelUSBDevice {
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
    // Light settings from the profile, also into the block's bytes 1-8;
    // zone settings and custom steps anew. Returns 1.
    int ReloadLighting() override;
    // Loads and shows the profile, (re)starts the lighting thread.
    void OnConnected() override;
    // ReadSettingsBlock; on success message 3328 with the active slot.
    void ReloadFromDevice() override;
    // 1, or 0 when the selected profile's name is refused.
    int LoadCurrentProfile() override;
    void ApplyProfile() override;
    void RestoreDefaults() override;
    // Writes the block at profile number x 64: 1 when written or the
    // channel is closed, otherwise the failing result; -201 for a profile
    // number whose block would not fit the address space.
    int Send(int profileNumber, int value, int reserved, int screenWidth,
             int screenHeight) override;
    void LoadPanelLists() override;
    void LightPressedKeys() override;
    void LoadProfileFiles() override;
    void SetPageType(int type) override;

    // Binds the picture's zones, the profile strip, the lighting panel and
    // the two audio panels.
    void InitLayout();
    // Reads the active slot and its block (see padblock::ReadActive).
    int ReadSettingsBlock();
    const padblock::Block& SettingsBlock() const { return m_block; }
    int ActiveSlot() const { return m_activeSlot; }
    CHs6533Profiledata& Profile() { return m_profile; }
    IEqualiserPanel* EqualiserPanel() const { return m_equaliserPanel; }
    IVoiceChangerPanel* VoiceChangerPanel() const { return m_voiceChangerPanel; }
    // Frames delivered whole to the headset so far (diagnostics).
    uint64_t FramesDelivered() const { return m_framesDelivered.load(); }

protected:
    // The settings block as it is now, written on the I/O worker.
    DeviceIoWorker::Job MakeProfileJob(const ProfileWriteRequest& request) override;
    void StepEffect() override;
    bool EffectIsStill() const override;
    bool PlaysCustomEffect() const override;
    void ApplyPostedLighting() override;
    // The zones as twelve output reports, when changed and once a second.
    uint32_t DeliverFrame(uint32_t now) override;
    bool StreamsLighting() const override { return true; }
    uint32_t TickMs() const override { return 1; }

private:
    // Every audio group shows unavailable: no binding answers for it.
    void ShowAudioUnavailable();

    CHs6533Profiledata m_profile;
    padblock::Block m_block{};
    ChaseState m_chaseState;
    ChaseRestart m_chaseRestart;
    int m_activeSlot = 0;
    IEqualiserPanel* m_equaliserPanel = nullptr;
    IVoiceChangerPanel* m_voiceChangerPanel = nullptr;
    headsetlight::HeadsetLightSender m_lightSender{m_command};
    LightFrameStream m_stream;
    std::atomic<uint64_t> m_framesDelivered{0};
};

}  // namespace warden
