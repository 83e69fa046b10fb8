#include "devices/COrmandelMousePadDevice.h"

#include "devices/EffectDispatch.h"
#include "devices/ILightingPanel.h"
#include "platform/JsonFile.h"

namespace warden {

namespace {

constexpr std::string_view kPictureName = "mousepad_device_key_light";

constexpr uint8_t kCustom = 5;
// The pad's wave: both kinds one phase a step, zones 7 entries apart.
constexpr WaveShapes kWaveShapes{{1, 1, 7}, {1, 1, 7}};

}  // namespace

COrmandelMousePadDevice::COrmandelMousePadDevice() {
    SetDeviceKind(kKindMousePad);
    BindProfileData(m_profile);
    m_profile.SetDeviceIndex(0);
    m_profile.SetBuiltInEffectCount(padblock::kBuiltInEffects);
    // The chases start from one lit place, as on the mouse.
    m_engine.Ripple()[0] = 1;
}

COrmandelMousePadDevice::~COrmandelMousePadDevice() {
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelMousePadDevice::GetClass() const {
    return "OrmandelMousePadDevice";
}

void* COrmandelMousePadDevice::GetInterface(std::string_view name) {
    return name == "OrmandelMousePadDevice" ? this : COrmandelUSBDevice::GetInterface(name);
}

void COrmandelMousePadDevice::BindLayout() {
    InitLayout();
}

void COrmandelMousePadDevice::InitLayout() {
    BindPicture(kPictureName);
    InitProfilePanel(kKindMousePad);
    InitLightingPanel(kKindMousePad);
    LoadPanelLists();
}

int COrmandelMousePadDevice::ReloadLighting() {
    const LightInfoRecord light = m_profile.GetLightInfo();
    m_engine.SetSettings(light);
    m_block = padblock::WithLight(m_block, light);
    m_chaseRestart.NoteEffect(light.selectItem);
    ReplaceZoneSettings(m_profile.GetLightList());
    m_profile.LoadLightConfig(m_profile.GetLightConfigPath());
    ReplaceEffectSteps(m_profile.GetEffectSteps());
    return 1;
}

void COrmandelMousePadDevice::ApplyPostedLighting() {
    m_chaseRestart.ApplyTo(m_engine);
}

void COrmandelMousePadDevice::OnConnected() {
    RunTransaction([this] { return m_command.ReadInfo(m_deviceInfo); });
    LoadCurrentProfile();
    ApplyProfile();
    StartLightingThread();
}

int COrmandelMousePadDevice::ReadSettingsBlock() {
    m_command.SetSyncLightingMark(false);
    const padblock::ReadBack read = padblock::ReadActive(m_command, "mousepad");
    if (read.result != kResultOk) return read.result;
    m_block = read.block;
    m_activeSlot = read.slot;
    return kResultOk;
}

void COrmandelMousePadDevice::ReloadFromDevice() {
    if (ReadSettingsBlock() != kResultOk) return;
    if (m_mainWindow != nullptr) {
        m_mainWindow->Send(padblock::kMsgSettingsRead, static_cast<WParam>(m_activeSlot), 0);
    }
}

void COrmandelMousePadDevice::LoadProfileFiles() {
    m_profile.SetDefaultPath(DefaultProfilePath());
    TakeProfilePath();
    m_profile.SetLightConfigPath(LightConfigPath());
    m_profile.LoadLightConfig(m_profile.GetLightConfigPath());
}

int COrmandelMousePadDevice::LoadCurrentProfile() {
    LoadProfileFiles();
    if (IsProfileRefused()) return 0;
    m_profile.LoadProfile(m_profile.GetProfilePath());
    ReloadLighting();
    return 1;
}

void COrmandelMousePadDevice::ApplyProfile() {
    LoadPanelLists();
    ShowLightRecord();
}

void COrmandelMousePadDevice::RestoreDefaults() {
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.LoadProfile(m_profile.GetDefaultPath());
    ReloadLighting();
    Save();
    ApplyProfile();
}

int COrmandelMousePadDevice::Send(int profileNumber, int, int, int, int) {
    if (!m_command.IsOpen()) return kResultOk;
    const std::optional<uint16_t> address = padblock::WriteAddress(profileNumber, "mousepad");
    if (!address) return kResultBadTableIndex;
    const padblock::Block bytes = padblock::Encode(m_block);
    return RunTransaction([&] { return m_command.WriteMemory(bytes, *address); });
}

DeviceIoWorker::Job COrmandelMousePadDevice::MakeProfileJob(const ProfileWriteRequest& request) {
    if ((request.parts & kWriteSettings) == 0) return {};
    // The pad keeps its settings in slot 0.
    return [this, bytes = padblock::Encode(m_block)] {
        const int written = RunTransaction([&] { return m_command.WriteMemory(bytes, 0); });
        return ProfileWriteResult(written == kResultOk, kLongWriteDone, m_command.IsOpen());
    };
}

void COrmandelMousePadDevice::LoadPanelLists() {
    m_macroList = ReadJsonValue(UserFolder() / "tavix_macro.config");
    m_defaultLightList = ReadJsonValue(DefaultFolder() / "default_light.json");
    m_lightConfig = ReadJsonValue(LightConfigPath());
    if (ILightingPanel* panel = LightingPanel())
        panel->FillEffectLists(m_defaultLightList, m_lightConfig);
}

void COrmandelMousePadDevice::LightPressedKeys() {
    chasesteps::LightPressedZones(m_engine);
}

void COrmandelMousePadDevice::SetPageType(int type) {
    COrmandelUSBDevice::SetPageType(type);
    m_profile.SetDeviceIndex(0);
    m_profile.SetPageIndex(type);
}

bool COrmandelMousePadDevice::PlaysCustomEffect() const {
    const uint8_t effect = m_engine.Settings().selectItem;
    return effect == kCustom || effect >= padblock::kBuiltInEffects;
}

void COrmandelMousePadDevice::StepEffect() {
    effects::RunStep(*this, effects::StepOf(effects::kPadSteps, m_engine.Settings().selectItem),
                     m_chaseState, kWaveShapes);
}

bool COrmandelMousePadDevice::EffectIsStill() const {
    return effects::IsStill(effects::StepOf(effects::kPadSteps, m_engine.Settings().selectItem));
}

}  // namespace warden
