/*
 * Holds the base behaviour that every device kind inherits. Effect steps and reactive key calls
 * forward to the lighting engine, and most other virtual operations do nothing or return 0 until a
 * kind overrides them. The zone preview reads the engine's zone colours into the zone controls.
 * Profile saving and the profile path depend on the refused flag that TakeProfilePath sets. File
 * locations pass the device folder and base names on to devicefiles.
 */
#include "devices/COrmandelUSBDevice.h"

#include <algorithm>

#include "devices/DeviceFiles.h"
#include "devices/ILightPreview.h"
#include "devices/IPowerPanel.h"
#include "platform/Trace.h"
#include "profiles/BasicProfiledata.h"

namespace warden {

namespace {

// Negative and zero counts both become 0: -3 gives 0 and 5 gives 5.
size_t ClampCount(int count) {
    return count > 0 ? static_cast<size_t>(count) : 0;
}

}  // namespace

COrmandelUSBDevice::COrmandelUSBDevice() = default;

COrmandelUSBDevice::~COrmandelUSBDevice() {
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelUSBDevice::GetClass() const {
    return "OrmandelUSBDevice";
}

void* COrmandelUSBDevice::GetInterface(std::string_view name) {
    return name == "OrmandelUSBDevice" ? this : CHorizontalLayoutUI::GetInterface(name);
}

// --- Base behaviour of the virtual operations --------------------------------

int COrmandelUSBDevice::ReloadLighting() {
    return 0;
}

void COrmandelUSBDevice::StepBreathing() {
    m_engine.StepBreathing();
}
void COrmandelUSBDevice::StepBreathingFour() {
    m_engine.StepBreathingFour();
}
void COrmandelUSBDevice::StepStatic() {
    m_engine.StepStatic();
}
void COrmandelUSBDevice::StepSpectrum() {
    m_engine.StepSpectrum();
}
void COrmandelUSBDevice::StepFlash() {
    m_engine.StepFlash();
}
void COrmandelUSBDevice::StepFlashFour() {
    m_engine.StepFlashFour();
}
void COrmandelUSBDevice::StepOff() {
    m_engine.StepOff();
}

void COrmandelUSBDevice::ShowLighting() {
    // The && short-circuits, so with light output off nothing is painted and the preview counts as
    // out of sight; with output on, it counts as in sight only when a visible control took a
    // colour.
    m_previewInSight.store(m_lightOutput.load() && PaintZonePreviews());
}

void COrmandelUSBDevice::PreviewComesIntoSight() {
    // The flag is set before the change is noted, so the count reflects a preview that can be seen
    // again.
    m_previewInSight.store(true);
    NotePreviewChange();
}

bool COrmandelUSBDevice::PaintZonePreviews() {
    bool painted = false;
    // The smaller of the two counts bounds the loop, so a zone without a control is skipped and a
    // control without a zone is left unpainted.
    const size_t count = std::min(m_engine.ZoneCount(), m_zoneControls.size());
    for (size_t i = 0; i < count; ++i) {
        CControlUI* control = m_zoneControls[i];
        // Null and hidden controls are skipped and do not count as painted.
        if (control == nullptr || !control->IsVisible()) continue;
        auto* preview = static_cast<ILightPreview*>(control->GetInterface(kLightPreviewInterface));
        if (preview == nullptr) continue;
        // The preview takes red, green, blue from the low byte up: the zone's
        // bytes in their own order.
        const ZoneColour zone = m_engine.Zone(i);
        // For example, red 0x12, green 0x34 and blue 0x56 pack to 0x563412.
        const uint32_t colour =
            zone.red | (uint32_t{zone.green} << 8) | (uint32_t{zone.blue} << 16);
        preview->SetLightColor(colour, zone.level, true);
        painted = true;
    }
    return painted;
}

void COrmandelUSBDevice::SetZoneColour(int zone, uint32_t colour) {
    // Negative zones are dropped here; any other index goes to the engine.
    if (zone < 0) return;
    m_engine.SetZoneColour(static_cast<size_t>(zone), colour);
    // false: only a delivery is needed, so a still effect is not rendered again.
    WakeLighting(false);
}

uint32_t COrmandelUSBDevice::GetZoneColour(int zone) {
    // A negative zone reads as 0 without asking the engine.
    return zone >= 0 ? m_engine.GetZoneColour(static_cast<size_t>(zone)) : 0;
}

void COrmandelUSBDevice::OnConnected() {}
void COrmandelUSBDevice::ReloadFromDevice() {}
void COrmandelUSBDevice::ReservedOperation1() {}
void COrmandelUSBDevice::ReservedOperation2() {}
int COrmandelUSBDevice::LoadCurrentProfile() {
    return 0;
}
void COrmandelUSBDevice::ApplyProfile() {}
void COrmandelUSBDevice::CheckMacroAssignments() {}
void COrmandelUSBDevice::RestoreDefaults() {}

int COrmandelUSBDevice::SendKeyAssignments(int, const std::vector<KeyAssignmentRecord>&) {
    return 0;
}

int COrmandelUSBDevice::SendKeys(int) {
    return 0;
}
int COrmandelUSBDevice::WriteMacros() {
    return 0;
}
int COrmandelUSBDevice::Send(int, int, int, int, int) {
    return 0;
}
void COrmandelUSBDevice::LoadPanelLists() {}
void COrmandelUSBDevice::SetKeyMap(const std::map<int, int>& map) {
    m_keyMap = map;
}

void COrmandelUSBDevice::FadeKey(int key, int modeFlag) {
    // A negative key is dropped; any nonzero modeFlag is passed on as true.
    if (key >= 0) m_engine.FadeKey(static_cast<size_t>(key), modeFlag != 0);
}

void COrmandelUSBDevice::LightPressedKeys() {
    m_engine.LightPressedKeys();
}
void COrmandelUSBDevice::ShiftRipple(int direction) {
    // Any nonzero direction is passed on as true.
    m_engine.ShiftRipple(direction != 0);
}
void COrmandelUSBDevice::ClearReactive() {
    m_engine.ClearReactive();
}
int COrmandelUSBDevice::GetPageTab() {
    return m_pageTab;
}
void COrmandelUSBDevice::LoadProfileFiles() {}

std::string COrmandelUSBDevice::GetProfileFile() {
    // Returns an empty string both without profile data and while the name is refused.
    if (m_profileData == nullptr || m_profileRefused) return {};
    return m_profileData->GetProfilePath().string();
}

void COrmandelUSBDevice::Save() {
    if (m_profileData == nullptr) return;
    // While the name is refused, the write is skipped so that the file of a previously taken
    // profile is not overwritten.
    if (m_profileRefused) {
        Trace("%s: refused profile not saved\n", std::string(GetClass()).c_str());
        return;
    }
    m_profileData->Save();
}

bool COrmandelUSBDevice::TakeProfilePath() {
    const std::filesystem::path profile = ProfilePath();
    // An empty path from ProfilePath marks the name as refused; on refusal the profile data keeps
    // its old path.
    m_profileRefused = profile.empty();
    if (m_profileRefused) {
        Trace("%s: profile name \"%s\" refused\n", std::string(GetClass()).c_str(),
              m_profileBaseName.c_str());
    } else if (m_profileData != nullptr) {
        m_profileData->SetProfilePath(profile);
    }
    return !m_profileRefused;
}
void COrmandelUSBDevice::SetPageType(int type) {
    m_pageType = type;
}
int COrmandelUSBDevice::GetPageType() {
    return m_pageType;
}

void COrmandelUSBDevice::SetLightInfo(uint32_t word1, uint32_t word2, uint32_t word3) {
    // The engine takes the settings first; they are stored in the profile only when profile data
    // is bound.
    ApplyLightSettings(LightInfoRecord::FromWords(word1, word2, word3));
    if (m_profileData != nullptr) m_profileData->SetLightInfo(word1, word2, word3);
}

void COrmandelUSBDevice::ApplyLightSettings(const LightInfoRecord& light) {
    m_engine.SetSettings(light);
    WakeLighting();
}

std::array<uint32_t, 3> COrmandelUSBDevice::GetLightInfo() const {
    const LightInfoRecord light = m_engine.Settings();
    // Gives back the three words of the engine's current settings, so GetLightInfo reads what
    // SetLightInfo last published.
    return {light.Word1(), light.Word2(), light.Word3()};
}

void COrmandelUSBDevice::ShowMessage(std::string_view key) {
    if (m_messageSink) {
        m_messageSink(key);
    } else {
        // %.*s with an explicit length is used because the string_view need not be
        // null-terminated.
        Trace("message %.*s: nobody to show it\n", static_cast<int>(key.size()), key.data());
    }
}

void COrmandelUSBDevice::SelectKey(int key) {
    m_selectedKey = key;
}

void COrmandelUSBDevice::OnDeviceKeyEvent(int, int) {}

// --- Setters -------------------------------------------------------------------

void COrmandelUSBDevice::SetKeyCount(int count) {
    const size_t size = ClampCount(count);
    // New slots start as null; an unchanged count leaves the vector untouched.
    if (size != m_keyButtons.size()) m_keyButtons.resize(size, nullptr);
}

void COrmandelUSBDevice::SetZoneCount(int count) {
    const size_t size = ClampCount(count);
    m_zoneControls.resize(size, nullptr);
    m_engine.SetZoneCount(size);
    // Only the zone settings are guarded; the zone controls and engine zones are resized before
    // the lock is taken.
    ScopedLock lock(m_zoneLock);
    m_zoneSettings.assign(size, LightZoneRecord{});
    // Freshly zeroed settings start with zone animation off.
    m_zonesAnimate.store(false);
}

void COrmandelUSBDevice::SetPowerPanelMode(int mode) {
    // The mode is kept even without a panel, so AttachPowerPanel can pass it on later.
    m_powerPanelMode = mode;
    if (m_powerPanel != nullptr) m_powerPanel->SetPowerPanelMode(mode);
}

void COrmandelUSBDevice::AttachPowerPanel(IPowerPanel* panel) {
    m_powerPanel = panel;
    if (m_powerPanel != nullptr) m_powerPanel->SetPowerPanelMode(m_powerPanelMode);
}

void COrmandelUSBDevice::SetCatalogueEntry(const DeviceCatalogueEntry& entry) {
    m_catalogueEntry = entry;
    // The kind goes into an atomic, so GetDeviceKind can be read from any thread.
    m_deviceKind.store(entry.deviceKind);
    m_interfaceRole = entry.interfaceRole;
}

// --- File locations --------------------------------------------------------------

std::filesystem::path COrmandelUSBDevice::DefaultFolder() const {
    return devicefiles::DefaultFolder();
}

std::filesystem::path COrmandelUSBDevice::DefaultProfilePath() const {
    return devicefiles::DefaultProfilePath(m_deviceFolderName);
}

std::filesystem::path COrmandelUSBDevice::UserFolder() const {
    return devicefiles::UserFolder(m_deviceFolderName);
}

// An empty result is what TakeProfilePath treats as a refused name.
std::filesystem::path COrmandelUSBDevice::ProfilePath() const {
    return devicefiles::ProfilePath(m_deviceFolderName, m_profileBaseName);
}

std::filesystem::path COrmandelUSBDevice::LightConfigPath() const {
    return devicefiles::LightConfigPath(m_deviceFolderName, m_lightConfigBaseName);
}

}  // namespace warden
