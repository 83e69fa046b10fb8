/*
 * Ties the headset's profile, its two audio panels and its chip calls together on the UI thread.
 * ShowAudioSettings reads the profile's system values and custom equalisers into the panels and
 * m_bands. OnConnected and ApplyProfile then queue a worker call that reads the chip state and
 * writes the bands, and its reply passes the state to ShowChipState, which updates m_system, the
 * profile data and the panels. The availability the chip reports decides which panel groups take
 * input, through ShowAvailability. DeliverFrame builds each lighting frame from the engine and
 * streams it to the headset.
 */
#include "devices/COrmandelHS6533Device.h"

#include <memory>

#include "devices/HeadsetSystemValues.h"
#include "devices/IHeadsetPanels.h"
#include "platform/audio/AudioConfChoice.h"

namespace warden {

namespace {

// The description handed to CPadBlockDevice; kPreviewEffect0 gives the preview wave of effect 0.
constexpr CPadBlockDevice::Kind kHeadset{kKindHeadset, "headset", "hs6533_device_key_light",
                                         COrmandelHS6533Device::kPreviewEffect0};
// Names of the page controls that InitLayout asks for the two panel interfaces.
constexpr std::string_view kEqualiserPanelName = "Voice6533ControlItem";
constexpr std::string_view kVoiceChangerPanelName = "MagicControlItem";
// The library's own words, shown as they are.
constexpr std::string_view kInitFailedText = "ConfLibInit called failed!";
constexpr std::string_view kFeatureTextBroken = "UpdateAPOAvailable failed!";

}  // namespace

COrmandelHS6533Device::COrmandelHS6533Device() : CPadBlockDevice(kHeadset, m_profile) {
    m_profile.SetDeviceIndex(0);
    m_profile.SetBuiltInEffectCount(padblock::kBuiltInEffects);
}

// The queued audio calls and their replies capture this, so the worker is stopped before the
// threads.
COrmandelHS6533Device::~COrmandelHS6533Device() {
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelHS6533Device::GetClass() const {
    return "OrmandelHS6533Device";
}

void* COrmandelHS6533Device::GetInterface(std::string_view name) {
    if (name == kRoutedSettingsInterface) return static_cast<IRoutedSettings*>(this);
    return name == "OrmandelHS6533Device" ? this : CPadBlockDevice::GetInterface(name);
}

void COrmandelHS6533Device::BindLayout() {
    InitLayout();
    // Unavailable until the library's start says otherwise.
    ShowAvailability(m_available);
    // Once per run: the library stays started for the rest of it.
    if (m_audioCalls.HasBinding()) return;
    m_audioCalls.Attach(m_pManager);
    m_audioCalls.SetBinding(std::make_shared<CAudioConf>(AudioConfBackend()));
    // An empty key means no later call can replace the start. Its reply shows the library's
    // failure texts before the chip state.
    m_audioCalls.Run({}, [this](CAudioConf& conf) -> AudioCallQueue::Reply {
        const HeadsetChipStart started = StartHeadsetChip(conf);
        return [this, started] {
            if (started.start.initFailed) ShowMessage(kInitFailedText);
            if (started.start.featureTextBroken) ShowMessage(kFeatureTextBroken);
            ShowChipState(started.state);
        };
    });
}

void COrmandelHS6533Device::InitLayout() {
    CPadBlockDevice::InitLayout();
    // A panel pointer stays null while the page lacks the control, and every later use checks it.
    if (CControlUI* control = FindPageControl(kEqualiserPanelName)) {
        m_equaliserPanel =
            static_cast<IEqualiserPanel*>(control->GetInterface(kEqualiserPanelInterface));
    }
    if (CControlUI* control = FindPageControl(kVoiceChangerPanelName)) {
        m_voiceChangerPanel =
            static_cast<IVoiceChangerPanel*>(control->GetInterface(kVoiceChangerPanelInterface));
    }
}

// Stored before the panels are told, so IsAudioGroupAvailable already answers from the new state.
// VoiceChanger goes to its own panel.
void COrmandelHS6533Device::ShowAvailability(const AudioAvailability& available) {
    m_available = available;
    if (m_equaliserPanel != nullptr) {
        for (AudioGroup group :
             {AudioGroup::Equaliser, AudioGroup::Microphone, AudioGroup::Monitor})
            m_equaliserPanel->SetGroupAvailable(group, available[GroupSlot(group)]);
    }
    if (m_voiceChangerPanel != nullptr)
        m_voiceChangerPanel->SetAvailable(available[GroupSlot(AudioGroup::VoiceChanger)]);
}

void COrmandelHS6533Device::OnConnected() {
    LoadCurrentProfile();
    CPadBlockDevice::ApplyProfile();
    ShowAudioSettings();
    // The card may have come with the headset: its endpoints are searched
    // again. The chip gets the bands the page shows.
    m_audioCalls.Run({}, [this, bands = m_bands](CAudioConf& conf) -> AudioCallQueue::Reply {
        // bands is a copy taken on the UI thread after ShowAudioSettings set m_bands, so the
        // worker writes what the page shows without touching m_bands.
        conf.FindDevices();
        const HeadsetChipState state = ReadHeadsetChipState(conf);
        // The bands are written only when the fresh read says the equaliser answers; otherwise the
        // reply only shows the state.
        if (state.available[GroupSlot(AudioGroup::Equaliser)]) WriteEqualiserBands(conf, bands);
        return [this, state] { ShowChipState(state); };
    });
    StartLightingThread();
}

void COrmandelHS6533Device::ApplyProfile() {
    CPadBlockDevice::ApplyProfile();
    ShowAudioSettings();
    // Read on the UI thread from the m_system that ShowAudioSettings just reloaded; the worker
    // gets copies.
    const bool voiceOn = m_system[headset::kMagicEnable] != 0;
    const int voice = m_system[headset::kMagicType];
    m_audioCalls.Run(
        {}, [this, bands = m_bands, voiceOn, voice](CAudioConf& conf) -> AudioCallQueue::Reply {
            HeadsetChipState state = ReadHeadsetChipState(conf);
            if (state.available[GroupSlot(AudioGroup::Equaliser)]) WriteEqualiserBands(conf, bands);
            if (state.available[GroupSlot(AudioGroup::VoiceChanger)]) {
                // The state takes the written value only when the write succeeds; otherwise the
                // reply shows the value that was read.
                if (WriteVoiceChangerOn(conf, voiceOn)) state.voiceChangerOn = voiceOn;
                if (WriteVoice(conf, voice)) state.voice = voice;
            }
            return [this, state] { ShowChipState(state); };
        });
}

void COrmandelHS6533Device::ShowAudioSettings() {
    m_system = m_profile.GetSystemSetStages();
    const int eqType = m_system[headset::kEqType];
    const int customIndex = m_system[headset::kCustomEqIndex];
    const std::vector<std::string> names = m_profile.GetCustomEQNames();
    // Never read a custom entry past the names: reading one would add it.
    const bool customKnown = customIndex >= 0 && static_cast<size_t>(customIndex) < names.size();
    std::vector<int> bands;
    if (eqType == kCustomEqualiserPreset) {
        if (customKnown) bands = m_profile.GetCustomEQValues(customIndex);
    } else {
        bands = m_profile.GetEQValues(eqType);
    }
    if (m_voiceChangerPanel != nullptr) {
        m_voiceChangerPanel->SetVoiceChangerOn(m_system[headset::kMagicEnable] != 0);
        m_voiceChangerPanel->SetVoice(m_system[headset::kMagicType]);
    }
    ShowBands(headset::ClampedBands(bands));
    if (m_equaliserPanel == nullptr) return;
    IEqualiserPanel& panel = *m_equaliserPanel;
    panel.SetMicrophoneOn(m_system[headset::kMicOn] != 0);
    panel.SetMicSlider(m_system[headset::kMicLevel]);
    panel.SetMonitorOn(m_system[headset::kMonitorOn] != 0);
    panel.SetMonitorSlider(m_system[headset::kMonitorLevel]);
    // The order matters here. SelectCustom empties the name edit, and SetCustomMode comes last so
    // the custom controls follow the stored type within the current availability.
    panel.SetPreset(eqType);
    panel.RemoveAllCustom();
    for (const std::string& name : names) panel.AddCustomName(name);
    panel.SelectCustom(customKnown ? customIndex : -1);
    panel.SetCustomMode(eqType == kCustomEqualiserPreset);
}

void COrmandelHS6533Device::ShowChipState(const HeadsetChipState& state) {
    ShowAvailability(state.available);
    // Only values the chip reported overwrite m_system; the rest keep the profile's values.
    if (state.microphoneOn) m_system[headset::kMicOn] = *state.microphoneOn ? 1 : 0;
    if (state.microphoneLevel) m_system[headset::kMicLevel] = *state.microphoneLevel;
    if (state.monitorOn) m_system[headset::kMonitorOn] = *state.monitorOn ? 1 : 0;
    if (state.monitorLevel) m_system[headset::kMonitorLevel] = *state.monitorLevel;
    if (state.voiceChangerOn) m_system[headset::kMagicEnable] = *state.voiceChangerOn ? 1 : 0;
    if (state.voice) m_system[headset::kMagicType] = *state.voice;
    // Stored in the profile data but not saved; StoreSystemValues is the call that saves.
    m_profile.SetSystemSetStages(m_system);
    if (m_voiceChangerPanel != nullptr) {
        m_voiceChangerPanel->SetVoiceChangerOn(m_system[headset::kMagicEnable] != 0);
        m_voiceChangerPanel->SetVoice(m_system[headset::kMagicType]);
    }
    if (m_equaliserPanel != nullptr) {
        m_equaliserPanel->SetMicrophoneOn(m_system[headset::kMicOn] != 0);
        m_equaliserPanel->SetMicSlider(m_system[headset::kMicLevel]);
        m_equaliserPanel->SetMonitorOn(m_system[headset::kMonitorOn] != 0);
        m_equaliserPanel->SetMonitorSlider(m_system[headset::kMonitorLevel]);
    }
}

// Runs on the worker; only the reply touches the page, and it runs on the UI thread.
AudioCallQueue::Reply COrmandelHS6533Device::Recheck(CAudioConf& conf) {
    const AudioAvailability available = ReadAudioAvailability(conf);
    return [this, available] { ShowAvailability(available); };
}

void COrmandelHS6533Device::StoreSystemValues() {
    m_profile.SetSystemSetStages(m_system);
    Save();
}

// Returns kInfinite while light output is disabled; otherwise it returns the wait that m_stream
// gives. The count is stored atomically for readers of FramesDelivered.
uint32_t COrmandelHS6533Device::DeliverFrame(uint32_t now) {
    if (!IsLightOutputEnabled()) return kInfinite;
    const headsetlight::Frame frame = headsetlight::MakeFrame(m_engine);
    const uint32_t wait = m_stream.Deliver(m_lightSender, frame, now);
    m_framesDelivered.store(m_stream.FramesDelivered());
    return wait;
}

}  // namespace warden
