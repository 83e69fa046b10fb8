/*
 * Shared device code of the mousepad and the headset: it keeps a copy of the device's settings
 * block, fills it from the profile's lighting, reads it from the device's active slot and writes
 * it back inside a configuration transaction. Loading a profile runs LoadProfileFiles, then
 * LoadProfile, then ReloadLighting, which sets the engine's settings and the block's light bytes.
 * ReloadLighting only notes a change of effect on the UI thread; ApplyPostedLighting later reseeds
 * the ripple row on the lighting thread. StepEffect and EffectIsStill both choose the step from
 * the pad table by the selected effect.
 */
#include "devices/CPadBlockDevice.h"

#include "devices/EffectDispatch.h"
#include "devices/ILightingPanel.h"
#include "platform/JsonFile.h"

namespace warden {

namespace {

// PlaysCustomEffect treats this effect number as custom, and so is every number at or above
// padblock::kBuiltInEffects.
constexpr uint8_t kCustomEffect = 5;

// Looks up the step for the engine's current selectItem, so StepEffect and EffectIsStill always
// judge the same step.
effects::Step StepOf(const LightingEngine& engine) {
    return effects::StepOf(effects::kPadSteps, engine.Settings().selectItem);
}

}  // namespace

CPadBlockDevice::CPadBlockDevice(const Kind& kind, CBasicProfiledata& profile)
    : m_kind(kind), m_padProfile(profile) {
    SetDeviceKind(kind.deviceKind);
    // The profile is held by reference, so it must outlive this device.
    BindProfileData(profile);
    // The chases start from one lit place, as on the mouse.
    m_engine.Ripple()[0] = 1;
}

CPadBlockDevice::~CPadBlockDevice() {
    // The I/O worker stops first; if it is busy, StopIoWorker disconnects the channel so a running
    // write ends.
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

void CPadBlockDevice::InitLayout() {
    BindPicture(m_kind.pictureName);
    InitProfilePanel(m_kind.deviceKind);
    InitLightingPanel(m_kind.deviceKind);
    // The lists go last because they fill the lighting panel, which InitLightingPanel creates;
    // with no panel they are only read.
    LoadPanelLists();
}

int CPadBlockDevice::ReloadLighting() {
    const LightInfoRecord light = m_padProfile.GetLightInfo();
    m_engine.SetSettings(light);
    // The block takes the profile's light bytes here, so a later Send or profile job writes the
    // lighting now in effect.
    m_block = padblock::WithLight(m_block, light);
    // This only raises a flag when the effect number changed; the ripple is reseeded later by
    // ApplyPostedLighting on the lighting thread.
    m_chaseRestart.NoteEffect(light.selectItem);
    ReplaceZoneSettings(m_padProfile.GetLightList());
    m_padProfile.LoadLightConfig(m_padProfile.GetLightConfigPath());
    ReplaceEffectSteps(m_padProfile.GetEffectSteps());
    return 1;
}

void CPadBlockDevice::ApplyPostedLighting() {
    m_chaseRestart.ApplyTo(m_engine);
}

int CPadBlockDevice::ReadSettingsBlock() {
    m_command.SetSyncLightingMark(false);
    const padblock::ReadBack read = padblock::ReadActive(m_command, m_kind.traceName);
    // On failure the function returns before m_block and m_activeSlot are touched, so the previous
    // block stays.
    if (read.result != kResultOk) return read.result;
    m_block = read.block;
    m_activeSlot = read.slot;
    return kResultOk;
}

void CPadBlockDevice::ReloadFromDevice() {
    if (ReadSettingsBlock() != kResultOk) return;
    if (m_mainWindow != nullptr) {
        // Only a successful read is reported, with the active slot as wParam.
        m_mainWindow->Send(padblock::kMsgSettingsRead, static_cast<WParam>(m_activeSlot), 0);
    }
}

void CPadBlockDevice::LoadProfileFiles() {
    m_padProfile.SetDefaultPath(DefaultProfilePath());
    TakeProfilePath();
    m_padProfile.SetLightConfigPath(LightConfigPath());
    m_padProfile.LoadLightConfig(m_padProfile.GetLightConfigPath());
}

int CPadBlockDevice::LoadCurrentProfile() {
    LoadProfileFiles();
    // A refused name returns before LoadProfile, so the profile data and the lighting keep their
    // earlier state.
    if (IsProfileRefused()) return 0;
    m_padProfile.LoadProfile(m_padProfile.GetProfilePath());
    ReloadLighting();
    return 1;
}

void CPadBlockDevice::ApplyProfile() {
    LoadPanelLists();
    ShowLightRecord();
}

void CPadBlockDevice::RestoreDefaults() {
    m_padProfile.SetDefaultPath(DefaultProfilePath());
    // The defaults are loaded and applied to the lighting before Save, and ApplyProfile refreshes
    // the panels afterwards.
    m_padProfile.LoadProfile(m_padProfile.GetDefaultPath());
    ReloadLighting();
    Save();
    ApplyProfile();
}

int CPadBlockDevice::Send(int profileNumber, int, int, int, int) {
    // A closed channel counts as success, because there is nothing to write.
    if (!m_command.IsOpen()) return kResultOk;
    const std::optional<uint16_t> address = padblock::WriteAddress(profileNumber, m_kind.traceName);
    if (!address) return kResultBadTableIndex;
    // The block is encoded once, before the transaction, so the body writes fixed bytes.
    const padblock::Block bytes = padblock::Encode(m_block);
    return RunTransaction([&] { return m_command.WriteMemory(bytes, *address); });
}

DeviceIoWorker::Job CPadBlockDevice::MakeProfileJob(const ProfileWriteRequest& request) {
    // An empty job makes WriteProfile handle the request itself, so macros or keys asked for
    // without settings go the synchronous way.
    if ((request.parts & kWriteSettings) == 0) return {};
    // The main window writes the block to slot 0.
    return [this, bytes = padblock::Encode(m_block)] {
        const int written = RunTransaction([&] { return m_command.WriteMemory(bytes, 0); });
        // This job uploads no macro image, so it reports kLongWriteDone for the image next to the
        // write's success and the channel state.
        return ProfileWriteResult(written == kResultOk, kLongWriteDone, m_command.IsOpen());
    };
}

void CPadBlockDevice::LoadPanelLists() {
    // The three JSON files are read again on each call, so edits on disk show up the next time the
    // panels load.
    m_macroList = ReadJsonValue(UserFolder() / "tavix_macro.config");
    m_defaultLightList = ReadJsonValue(DefaultFolder() / "default_light.json");
    m_lightConfig = ReadJsonValue(LightConfigPath());
    if (ILightingPanel* panel = LightingPanel())
        panel->FillEffectLists(m_defaultLightList, m_lightConfig);
}

void CPadBlockDevice::LightPressedKeys() {
    chasesteps::LightPressedZones(m_engine);
}

void CPadBlockDevice::SetPageType(int type) {
    COrmandelUSBDevice::SetPageType(type);
    // The device index is always 0 for these kinds, and the page type becomes the profile's page
    // index.
    m_padProfile.SetDeviceIndex(0);
    m_padProfile.SetPageIndex(type);
}

bool CPadBlockDevice::PlaysCustomEffect() const {
    const uint8_t effect = m_engine.Settings().selectItem;
    return effect == kCustomEffect || effect >= padblock::kBuiltInEffects;
}

void CPadBlockDevice::StepEffect() {
    effects::RunStep(*this, StepOf(m_engine), m_chaseState, m_kind.wave);
}

bool CPadBlockDevice::EffectIsStill() const {
    return effects::IsStill(StepOf(m_engine));
}

}  // namespace warden
