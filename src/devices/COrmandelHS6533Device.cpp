#include "devices/COrmandelHS6533Device.h"

#include "devices/EffectDispatch.h"
#include "devices/IHeadsetPanels.h"
#include "devices/ILightingPanel.h"
#include "platform/JsonFile.h"

namespace warden {

namespace {

constexpr std::string_view kPictureName = "hs6533_device_key_light";
constexpr std::string_view kEqualiserPanelName = "Voice6533ControlItem";
constexpr std::string_view kVoiceChangerPanelName = "MagicControlItem";
constexpr uint8_t kCustom = 5;
constexpr int kCustomEqualiser = 13;

}  // namespace

COrmandelHS6533Device::COrmandelHS6533Device() {
    SetDeviceKind(kKindHeadset);
    BindProfileData(m_profile);
    m_profile.SetDeviceIndex(0);
    m_profile.SetBuiltInEffectCount(padblock::kBuiltInEffects);
    // The chases start from one lit place.
    m_engine.Ripple()[0] = 1;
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
    return name == "OrmandelHS6533Device" ? this : COrmandelUSBDevice::GetInterface(name);
}

void COrmandelHS6533Device::BindLayout() {
    InitLayout();
    ShowAudioUnavailable();
}

void COrmandelHS6533Device::InitLayout() {
    BindPicture(kPictureName);
    InitProfilePanel(kKindHeadset);
    InitLightingPanel(kKindHeadset);
    if (CControlUI* control = FindPageControl(kEqualiserPanelName)) {
        m_equaliserPanel =
            static_cast<IEqualiserPanel*>(control->GetInterface(kEqualiserPanelInterface));
    }
    if (CControlUI* control = FindPageControl(kVoiceChangerPanelName)) {
        m_voiceChangerPanel =
            static_cast<IVoiceChangerPanel*>(control->GetInterface(kVoiceChangerPanelInterface));
    }
    LoadPanelLists();
}

void COrmandelHS6533Device::ShowAudioUnavailable() {
    if (m_equaliserPanel != nullptr) {
        for (AudioGroup group :
             {AudioGroup::Equaliser, AudioGroup::Microphone, AudioGroup::Monitor})
            m_equaliserPanel->SetGroupAvailable(group, false);
    }
    if (m_voiceChangerPanel != nullptr) m_voiceChangerPanel->SetAvailable(false);
}

int COrmandelHS6533Device::ReloadLighting() {
    const LightInfoRecord light = m_profile.GetLightInfo();
    m_engine.SetSettings(light);
    m_block = padblock::WithLight(m_block, light);
    m_chaseRestart.NoteEffect(light.selectItem);
    ReplaceZoneSettings(m_profile.GetLightList());
    m_profile.LoadLightConfig(m_profile.GetLightConfigPath());
    ReplaceEffectSteps(m_profile.GetEffectSteps());
    return 1;
}

void COrmandelHS6533Device::ApplyPostedLighting() {
    m_chaseRestart.ApplyTo(m_engine);
}

void COrmandelHS6533Device::OnConnected() {
    LoadCurrentProfile();
    ApplyProfile();
    StartLightingThread();
}

int COrmandelHS6533Device::ReadSettingsBlock() {
    m_command.SetSyncLightingMark(false);
    const padblock::ReadBack read = padblock::ReadActive(m_command, "headset");
    if (read.result != kResultOk) return read.result;
    m_block = read.block;
    m_activeSlot = read.slot;
    return kResultOk;
}

void COrmandelHS6533Device::ReloadFromDevice() {
    if (ReadSettingsBlock() != kResultOk) return;
    if (m_mainWindow != nullptr) {
        m_mainWindow->Send(padblock::kMsgSettingsRead, static_cast<WParam>(m_activeSlot), 0);
    }
}

void COrmandelHS6533Device::LoadProfileFiles() {
    m_profile.SetDefaultPath(DefaultProfilePath());
    TakeProfilePath();
    m_profile.SetLightConfigPath(LightConfigPath());
    m_profile.LoadLightConfig(m_profile.GetLightConfigPath());
}

int COrmandelHS6533Device::LoadCurrentProfile() {
    LoadProfileFiles();
    if (IsProfileRefused()) return 0;
    m_profile.LoadProfile(m_profile.GetProfilePath());
    ReloadLighting();
    return 1;
}

void COrmandelHS6533Device::ApplyProfile() {
    LoadPanelLists();
    ShowLightRecord();
    // The profile's audio settings, shown as stored; their groups say
    // whether the headset takes them.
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

void COrmandelHS6533Device::RestoreDefaults() {
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.LoadProfile(m_profile.GetDefaultPath());
    ReloadLighting();
    Save();
    ApplyProfile();
}

int COrmandelHS6533Device::Send(int profileNumber, int, int, int, int) {
    if (!m_command.IsOpen()) return kResultOk;
    const std::optional<uint16_t> address = padblock::WriteAddress(profileNumber, "headset");
    if (!address) return kResultBadTableIndex;
    const padblock::Block bytes = padblock::Encode(m_block);
    return RunTransaction([&] { return m_command.WriteMemory(bytes, *address); });
}

DeviceIoWorker::Job COrmandelHS6533Device::MakeProfileJob(const ProfileWriteRequest& request) {
    if ((request.parts & kWriteSettings) == 0) return {};
    // The main window writes the headset's block to slot 0.
    return [this, bytes = padblock::Encode(m_block)] {
        const int written = RunTransaction([&] { return m_command.WriteMemory(bytes, 0); });
        return ProfileWriteResult(written == kResultOk, kLongWriteDone, m_command.IsOpen());
    };
}

void COrmandelHS6533Device::LoadPanelLists() {
    m_macroList = ReadJsonValue(UserFolder() / "tavix_macro.config");
    m_defaultLightList = ReadJsonValue(DefaultFolder() / "default_light.json");
    m_lightConfig = ReadJsonValue(LightConfigPath());
    if (ILightingPanel* panel = LightingPanel())
        panel->FillEffectLists(m_defaultLightList, m_lightConfig);
}

void COrmandelHS6533Device::LightPressedKeys() {
    chasesteps::LightPressedZones(m_engine);
}

void COrmandelHS6533Device::SetPageType(int type) {
    COrmandelUSBDevice::SetPageType(type);
    m_profile.SetDeviceIndex(0);
    m_profile.SetPageIndex(type);
}

bool COrmandelHS6533Device::PlaysCustomEffect() const {
    const uint8_t effect = m_engine.Settings().selectItem;
    return effect == kCustom || effect >= padblock::kBuiltInEffects;
}

void COrmandelHS6533Device::StepEffect() {
    effects::RunStep(*this, effects::StepOf(effects::kPadSteps, m_engine.Settings().selectItem),
                     m_chaseState, kPreviewEffect0);
}

bool COrmandelHS6533Device::EffectIsStill() const {
    return effects::IsStill(effects::StepOf(effects::kPadSteps, m_engine.Settings().selectItem));
}

uint32_t COrmandelHS6533Device::DeliverFrame(uint32_t now) {
    if (!IsLightOutputEnabled()) return kInfinite;
    const headsetlight::Frame frame = headsetlight::MakeFrame(m_engine);
    const uint32_t wait = m_stream.Deliver(m_lightSender, frame, now);
    m_framesDelivered.store(m_stream.FramesDelivered());
    return wait;
}

}  // namespace warden
