// The keyboard's profile and settings operations: loading and restoring
// profiles, the settings block and the system words.

#include "devices/COrmandelKeyboardDevice.h"

#include <algorithm>

#include "devices/ConfigTransaction.h"
#include "macros/ImageUpload.h"
#include "platform/Trace.h"

namespace warden {

namespace {

// Address of the byte that holds the active profile number. ReadSettingsBlock reads it first and
// then reads that profile's block at number x kKeyboardBlockSize.
constexpr uint16_t kActiveProfileAddress = 0;

}  // namespace

// Every LED and position map entry starts as kNoEntry (255), so the lighting thread finds no key
// mapped until the maps are rebuilt. The profile data is bound before its built-in effect count is
// set.
COrmandelKeyboardDevice::COrmandelKeyboardDevice() {
    SetDeviceKind(kKindKeyboard);
    BindProfileData(m_profile);
    m_profile.SetBuiltInEffectCount(kBuiltInEffects);
    for (auto& led : m_ledOf) led.store(kNoEntry);
    for (auto& key : m_keyAtPosition) key.store(kNoEntry);
}

// The I/O worker is stopped before the lighting and synchronisation threads.
COrmandelKeyboardDevice::~COrmandelKeyboardDevice() {
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelKeyboardDevice::GetClass() const {
    return "OrmandelKeyboardDevice";
}

// The routed-settings name yields the IRoutedSettings subobject, not `this`. The class name yields
// the object itself, and any other name is passed to the base.
void* COrmandelKeyboardDevice::GetInterface(std::string_view name) {
    if (name == kRoutedSettingsInterface) return static_cast<IRoutedSettings*>(this);
    return name == "OrmandelKeyboardDevice" ? this : COrmandelUSBDevice::GetInterface(name);
}

// The key layout is read before the profile is loaded and shown. The lighting thread is stopped
// before its stream and posted events are reset, then started again, so the reset never races the
// thread.
void COrmandelKeyboardDevice::OnConnected() {
    ReadKeyLayout();
    LoadCurrentProfile();
    ApplyProfile();
    StopLightingThread();
    // A replugged keyboard has lost its frame and reports no held keys.
    m_stream.Forget();
    {
        // Under the mutex that guards what is posted to the lighting thread, held keys are marked
        // for clearing and queued key events from before the replug are dropped.
        std::lock_guard lock(m_postMutex);
        m_clearPresses = true;
        m_keyEvents.clear();
    }
    StartLightingThread();
}

void COrmandelKeyboardDevice::ReloadFromDevice() {
    ReadSettingsBlock();
    ApplyProfile();
}

// TakeProfilePath's result decides whether the profile file is loaded. The light configuration is
// loaded in either case.
void COrmandelKeyboardDevice::LoadProfileFiles() {
    m_profile.SetDefaultPath(DefaultProfilePath());
    const bool taken = TakeProfilePath();
    m_profile.SetLightConfigPath(LightConfigPath());
    if (taken) m_profile.LoadProfile(m_profile.GetProfilePath());
    m_lightConfig = m_profile.LoadLightConfig(LightConfigPath());
}

// A refused profile returns 0 before anything is copied out of the profile data. Otherwise the key
// list, lighting and system words all come from it.
int COrmandelKeyboardDevice::LoadCurrentProfile() {
    LoadProfileFiles();
    if (IsProfileRefused()) return 0;
    m_assignments = m_profile.GetKeyList();
    ReloadLighting();
    m_systemWords = m_profile.GetSystemStages();
    return 1;
}

// An effect change is posted only when selectItem differs from the engine's previous one. For
// example, 3 followed by 3 only wakes the lighting thread, while 3 followed by 8 also posts effect
// 8.
void COrmandelKeyboardDevice::ApplyLightSettings(const LightInfoRecord& light) {
    const uint8_t previous = m_engine.Settings().selectItem;
    m_engine.SetSettings(light);
    if (light.selectItem != previous) PostEffectChange(light.selectItem);
    WakeLighting();
}

int COrmandelKeyboardDevice::ReloadLighting() {
    ApplyLightSettings(m_profile.GetLightInfo());
    ReplaceZoneSettings(m_profile.GetLightList());
    m_lightConfig = m_profile.LoadLightConfig(LightConfigPath());
    ReplaceEffectSteps(m_profile.GetEffectSteps());
    return 1;
}

// The default profile replaces the loaded data. Its copies are taken as in LoadCurrentProfile,
// then saved before the page shows them.
void COrmandelKeyboardDevice::RestoreDefaults() {
    m_profile.LoadProfile(DefaultProfilePath());
    m_assignments = m_profile.GetKeyList();
    ReloadLighting();
    m_systemWords = m_profile.GetSystemStages();
    Save();
    ApplyProfile();
}

// The profile's device index is reset to 0 after the base has taken the page type.
void COrmandelKeyboardDevice::SetPageType(int type) {
    COrmandelUSBDevice::SetPageType(type);
    m_profile.SetDeviceIndex(0);
}

void COrmandelKeyboardDevice::SetSystemWords(uint32_t word1, uint32_t word2, uint32_t word3) {
    m_systemWords = {word1, word2, word3};
    m_profile.SetSystemStages(word1, word2, word3);
}

// `value` goes into the block. The profile number is clamped to 0..255 before scaling, so 300
// writes at 255 x kKeyboardBlockSize and -1 writes at 0. The result is 1 even when the channel is
// closed or the write fails.
int COrmandelKeyboardDevice::Send(int profileNumber, int value, int, int, int) {
    const KeyboardBlock block = BuildKeyboardBlock(
        m_profile.GetLightInfo(), m_profile.GetSystemStages(), static_cast<uint8_t>(value));
    if (!m_command.IsOpen()) return 1;
    const auto address =
        static_cast<uint16_t>(std::clamp(profileNumber, 0, 255) * kKeyboardBlockSize);
    WriteSettingsBlock(block, address);
    return 1;
}

// The Turn object holds the device's turn until return. EndConfig runs even after a failed write.
// m_sentEffect (byte 1) changes only on success, and ReadSettingsBlock uses it to decode what it
// reads back.
bool COrmandelKeyboardDevice::WriteSettingsBlock(const KeyboardBlock& block, uint16_t address) {
    DeviceIoWorker::Turn turn = TakeTurn();
    m_command.BeginConfig();
    const int written = m_command.WriteMemory(block, address);
    const int ended = m_command.EndConfig();
    if (written != kResultOk || ended != kResultOk) {
        Trace("keyboard settings block not written (%d, %d)\n", written, ended);
        return false;
    }
    m_sentEffect = block[1];
    return true;
}

// The block, key list and macro folder are copied when the job is made, so later UI edits do not
// change it. No requested part gives an empty job. The block is built with value 0 and written at
// address 0.
DeviceIoWorker::Job COrmandelKeyboardDevice::MakeProfileJob(const ProfileWriteRequest& request) {
    std::optional<KeyboardBlock> block;
    if (request.parts & kWriteSettings) {
        block = BuildKeyboardBlock(m_profile.GetLightInfo(), m_profile.GetSystemStages(), 0);
    }
    std::optional<std::vector<KeyAssignmentRecord>> keys;
    if (request.parts & kWriteKeys) keys = m_assignments;
    std::optional<std::filesystem::path> macros;
    if (request.parts & kWriteMacros) macros = UserFolder();
    if (!block && !keys && !macros) return {};
    return [this, block, keys, macros] {
        ProfileParts parts;
        // These inner lambdas capture the outer lambda's copies by reference. That holds only
        // because WriteProfileParts calls them before the outer call returns.
        if (block) parts.settings = [&] { return WriteSettingsBlock(*block, 0); };
        if (macros) {
            parts.macros = [&] {
                DeviceInfoBlock info;  // the page's block stays the UI thread's
                return warden::WriteMacros(m_command, info, *macros);
            };
        }
        if (keys) parts.keys = [&] { return WriteKeyTable(0, *keys); };
        return WriteProfileParts(parts, m_command);
    };
}

// The lighting sync mark is cleared even when the channel is closed. Both reads run in one turn. A
// failure in either one leaves the mirror, light settings, system words and profile unchanged.
int COrmandelKeyboardDevice::ReadSettingsBlock() {
    m_command.SetSyncLightingMark(false);
    if (!m_command.IsOpen()) return 0;
    // After the writes queued before it, and with the last effect they sent.
    DeviceIoWorker::Turn turn = TakeTurn();
    std::array<uint8_t, 1> active{};
    KeyboardBlock block{};
    int result = m_command.ReadMemory(active, kActiveProfileAddress);
    if (result == kResultOk) {
        result = m_command.ReadMemory(block, static_cast<uint16_t>(active[0] * kKeyboardBlockSize));
    }
    if (result != kResultOk) {
        Trace("keyboard settings block not read (%d)\n", result);
        return 0;
    }
    m_activeProfile = active[0];
    m_settingsMirror = block;
    // Byte 16 is zeroed in the mirror only; `block` itself goes to ReadKeyboardBlock untouched.
    m_settingsMirror[16] = 0;
    const KeyboardReadBack back =
        ReadKeyboardBlock(block, m_engine.Settings(), m_systemWords, m_sentEffect);
    ApplyLightSettings(back.light);
    m_systemWords = back.words;
    m_profile.SetSystemStages(m_systemWords[0], m_systemWords[1], m_systemWords[2]);
    m_profile.SetLightInfo(back.light.Word1(), back.light.Word2(), back.light.Word3());
    Save();
    return 1;
}

// This uses the page's m_deviceInfo, whereas the queued profile job writes macros with a fresh
// local info block.
int COrmandelKeyboardDevice::WriteMacros() {
    DeviceIoWorker::Turn turn = TakeTurn();
    return warden::WriteMacros(m_command, m_deviceInfo, UserFolder());
}

}  // namespace warden
