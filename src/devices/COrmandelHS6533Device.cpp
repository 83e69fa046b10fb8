#include "devices/COrmandelHS6533Device.h"

#include "devices/IHeadsetPanels.h"

namespace warden {

namespace {

constexpr CPadBlockDevice::Kind kHeadset{kKindHeadset, "headset", "hs6533_device_key_light",
                                         COrmandelHS6533Device::kPreviewEffect0};
constexpr std::string_view kEqualiserPanelName = "Voice6533ControlItem";
constexpr std::string_view kVoiceChangerPanelName = "MagicControlItem";
constexpr int kCustomEqualiser = 13;

}  // namespace

COrmandelHS6533Device::COrmandelHS6533Device() : CPadBlockDevice(kHeadset, m_profile) {
    m_profile.SetDeviceIndex(0);
    m_profile.SetBuiltInEffectCount(padblock::kBuiltInEffects);
}

COrmandelHS6533Device::~COrmandelHS6533Device() {
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelHS6533Device::GetClass() const {
    return "OrmandelHS6533Device";
}

void* COrmandelHS6533Device::GetInterface(std::string_view name) {
    return name == "OrmandelHS6533Device" ? this : CPadBlockDevice::GetInterface(name);
}

void COrmandelHS6533Device::BindLayout() {
    InitLayout();
    ShowAudioUnavailable();
}

void COrmandelHS6533Device::InitLayout() {
    CPadBlockDevice::InitLayout();
    if (CControlUI* control = FindPageControl(kEqualiserPanelName)) {
        m_equaliserPanel =
            static_cast<IEqualiserPanel*>(control->GetInterface(kEqualiserPanelInterface));
    }
    if (CControlUI* control = FindPageControl(kVoiceChangerPanelName)) {
        m_voiceChangerPanel =
            static_cast<IVoiceChangerPanel*>(control->GetInterface(kVoiceChangerPanelInterface));
    }
}

void COrmandelHS6533Device::ShowAudioUnavailable() {
    if (m_equaliserPanel != nullptr) {
        for (AudioGroup group :
             {AudioGroup::Equaliser, AudioGroup::Microphone, AudioGroup::Monitor})
            m_equaliserPanel->SetGroupAvailable(group, false);
    }
    if (m_voiceChangerPanel != nullptr) m_voiceChangerPanel->SetAvailable(false);
}

void COrmandelHS6533Device::OnConnected() {
    LoadCurrentProfile();
    ApplyProfile();
    StartLightingThread();
}

void COrmandelHS6533Device::ApplyProfile() {
    CPadBlockDevice::ApplyProfile();
    ShowAudioSettings();
}

void COrmandelHS6533Device::ShowAudioSettings() {
    // Their groups say whether the headset takes them.
    const CHs6533Profiledata::SystemValues values = m_profile.GetSystemSetStages();
    const int eqType = values[2];
    const int customIndex = values[3];
    if (m_voiceChangerPanel != nullptr) {
        m_voiceChangerPanel->SetVoiceChangerOn(values[0] != 0);
        m_voiceChangerPanel->SetVoice(values[1]);
    }
    if (m_equaliserPanel == nullptr) return;
    IEqualiserPanel& panel = *m_equaliserPanel;
    panel.SetMicrophoneOn(values[4] != 0);
    panel.SetMicSlider(values[5]);
    panel.SetMonitorOn(values[6] != 0);
    panel.SetMonitorSlider(values[7]);
    panel.SetPreset(eqType);
    panel.RemoveAllCustom();
    const std::vector<std::string> names = m_profile.GetCustomEQNames();
    for (const std::string& name : names) panel.AddCustomName(name);
    const bool customKnown = customIndex >= 0 && static_cast<size_t>(customIndex) < names.size();
    panel.SelectCustom(customKnown ? customIndex : -1);
    panel.SetCustomMode(eqType == kCustomEqualiser);
    const std::vector<int> bands =
        eqType == kCustomEqualiser
            ? (customKnown ? m_profile.GetCustomEQValues(customIndex) : std::vector<int>(10, 0))
            : m_profile.GetEQValues(eqType);
    for (size_t band = 0; band < bands.size(); ++band)
        panel.SetBandSlider(static_cast<int>(band), bands[band]);
}

uint32_t COrmandelHS6533Device::DeliverFrame(uint32_t now) {
    if (!IsLightOutputEnabled()) return kInfinite;
    const headsetlight::Frame frame = headsetlight::MakeFrame(m_engine);
    const uint32_t wait = m_stream.Deliver(m_lightSender, frame, now);
    m_framesDelivered.store(m_stream.FramesDelivered());
    return wait;
}

}  // namespace warden
