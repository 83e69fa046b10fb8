#include "devices/COrmandelMousePadDevice.h"

#include "devices/ILightingPanel.h"
#include "devices/PictureBinding.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "platform/Trace.h"

namespace warden {

namespace {

constexpr std::string_view kPictureName = "mousepad_device_key_light";
constexpr std::string_view kKeyPrefix = "key_";
constexpr std::string_view kLightPrefix = "light_";
constexpr uint8_t kNoSlot = 0xFF;

enum PadEffect : uint8_t {
    kWave = 0,
    kSpectrum = 1,
    kBreathing = 2,
    kStatic = 3,
    kFlash = 4,
    kCustom = 5,
    kChaseAll = 6,
    kChasePairs = 7,
    kOff = 8,
};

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
    // A skin without the named picture keeps its buttons on the page.
    CControlUI* picture = FindNamedControl(*this, kPictureName);
    ForEachPictureButton(picture != nullptr ? *picture : *this, [this](CControlUI& button) {
        for (const std::string& text : {button.GetName(), button.GetUserData()}) {
            const auto binding = SplitBindingName(text);
            if (!binding) continue;
            if (EqualsNoCase(binding->prefix, kKeyPrefix) &&
                binding->number < m_keyButtons.size()) {
                m_keyButtons[binding->number] = &button;
            } else if (EqualsNoCase(binding->prefix, kLightPrefix) &&
                       binding->number < m_zoneControls.size()) {
                m_zoneControls[binding->number] = &button;
                ShowWhite(button);
            }
        }
    });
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
    if (!m_command.IsOpen()) return kResultNoReply;
    std::array<uint8_t, 1> slot{};
    int result = m_command.ReadMemory(slot, 0);
    if (result != kResultOk) {
        Trace("mousepad: active slot not read (%d)\n", result);
        return result;
    }
    if (slot[0] == kNoSlot) {
        Trace("mousepad: no active slot\n");
        return kResultNoReply;
    }
    std::array<uint8_t, padblock::kReadSize> bytes{};
    result = m_command.ReadMemory(bytes, static_cast<uint16_t>(slot[0] * padblock::kReadStride));
    if (result != kResultOk) {
        Trace("mousepad: settings block not read (%d)\n", result);
        return result;
    }
    const auto block = padblock::Decode(bytes);
    if (!block) {
        Trace("mousepad: settings block out of range, ignored\n");
        return kResultNoReply;
    }
    m_block = *block;
    m_activeSlot = slot[0];
    return kResultOk;
}

void COrmandelMousePadDevice::ReloadFromDevice() {
    if (ReadSettingsBlock() != kResultOk) return;
    if (m_mainWindow != nullptr) {
        m_mainWindow->Send(kMsgSettingsRead, static_cast<WParam>(m_activeSlot), 0);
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
    const long address = long{profileNumber} * padblock::kWriteStride;
    if (address < 0 || address + static_cast<long>(padblock::kBlockSize) > 0x10000) {
        Trace("mousepad: profile number %d refused\n", profileNumber);
        return kResultBadTableIndex;
    }
    const padblock::Block bytes = padblock::Encode(m_block);
    return RunTransaction(
        [&] { return m_command.WriteMemory(bytes, static_cast<uint16_t>(address)); });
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

void COrmandelMousePadDevice::StepWave() {
    chasesteps::StepWave(m_engine, m_chaseState);
}

void COrmandelMousePadDevice::StepChasePairs() {
    chasesteps::StepChasePairs(m_engine, m_chaseState);
}

void COrmandelMousePadDevice::StepChaseAll() {
    chasesteps::StepChaseAll(m_engine, m_chaseState);
}

bool COrmandelMousePadDevice::PlaysCustomEffect() const {
    const uint8_t effect = m_engine.Settings().selectItem;
    return effect == kCustom || effect >= padblock::kBuiltInEffects;
}

void COrmandelMousePadDevice::StepEffect() {
    switch (m_engine.Settings().selectItem) {
        case kWave:
            StepWave();
            break;
        case kSpectrum:
            StepSpectrum();
            break;
        case kBreathing:
            StepBreathing();
            break;
        case kStatic:
            StepStatic();
            break;
        case kFlash:
            StepFlash();
            break;
        case kChaseAll:
            StepChaseAll();
            break;
        case kChasePairs:
            StepChasePairs();
            break;
        case kOff:
            StepOff();
            break;
        default:
            break;  // custom effects play in every pass
    }
}

bool COrmandelMousePadDevice::EffectIsStill() const {
    const uint8_t effect = m_engine.Settings().selectItem;
    return effect == kStatic || effect == kOff;
}

}  // namespace warden
