/*
 * Binds the mouse page, previews the mouse's lighting and loads its profiles. InitLayout assigns
 * picture buttons to key, zone and preview slots, either by name or, for zones, by user data; it
 * then binds the profile, lighting, macro, key and shoot panels and selects settings page 0. A
 * profile load runs LoadProfileFiles, then loads the file and has TakeLoadedProfile copy the key
 * list, DPI stages and system words and reload lighting. On the lighting thread, effects step from
 * kMouseSteps and zone settings are drawn only once after each reload. ShowLighting paints the
 * preview and logo buttons from the engine's zones.
 */
#include "devices/COrmandelMouseDevice.h"

#include "devices/ChaseSteps.h"
#include "devices/EffectDispatch.h"
#include "devices/ILightPreview.h"
#include "devices/ILightingPanel.h"
#include "devices/IMacroPanel.h"
#include "devices/IShootPanel.h"
#include "devices/MouseSettingsBlock.h"
#include "devices/PictureBinding.h"
#include "macros/MacroFiles.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "platform/Trace.h"

namespace warden {

namespace {

constexpr std::string_view kSettingLayout = "mouse_device_seting_layout";
constexpr std::string_view kKeyPrefix = "key_";
constexpr std::string_view kLightPrefix = "light_";
constexpr std::string_view kPreviewPrefix = "light_0_";
constexpr std::string_view kLogoTip = "logo";

// The mouse's wave: both kinds one phase a step, zones 7 entries apart.
constexpr WaveShapes kWaveShapes{{1, 1, 7}, {1, 1, 7}};

// The preview colour: red in the low byte, as every preview takes it.
// Returns whether the control is shown and took the colour.
bool Paint(CControlUI* control, const ZoneColour& zone) {
    // Hidden or missing controls and controls without the preview interface are skipped. Only
    // previews that took a colour count in ShowLighting.
    if (control == nullptr || !control->IsVisible()) return false;
    auto* preview = static_cast<ILightPreview*>(control->GetInterface(kLightPreviewInterface));
    if (preview == nullptr) return false;
    // Red occupies bits 0-7, green 8-15 and blue 16-23. For example, red 0x12, green 0x34 and blue
    // 0x56 pack to 0x563412.
    const uint32_t colour = zone.red | (uint32_t{zone.green} << 8) | (uint32_t{zone.blue} << 16);
    preview->SetLightColor(colour, zone.level, true);
    return true;
}

}  // namespace

// Each of the ten key positions starts as kNoPosition (126), meaning not on this mouse, until
// ReadKeyLayout sets it.
COrmandelMouseDevice::COrmandelMouseDevice() {
    SetDeviceKind(kKindMouse);
    BindProfileData(m_profile);
    m_profile.SetDeviceIndex(0);
    m_profile.SetBuiltInEffectCount(mouseblock::kBuiltInEffects);
    m_keyPositions.fill(kNoPosition);
    // The chase starts from one lit place.
    m_engine.Ripple()[0] = 1;
}

COrmandelMouseDevice::~COrmandelMouseDevice() {
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelMouseDevice::GetClass() const {
    return "OrmandelMouseDevice";
}

void* COrmandelMouseDevice::GetInterface(std::string_view name) {
    if (name == kRoutedSettingsInterface) return static_cast<IRoutedSettings*>(this);
    return name == "OrmandelMouseDevice" ? this : COrmandelUSBDevice::GetInterface(name);
}

void COrmandelMouseDevice::BindLayout() {
    InitLayout();
}

void COrmandelMouseDevice::InitLayout() {
    // A skin without the settings layout keeps its pictures on the page.
    CControlUI* settings = Find(kSettingLayout);
    // The logo button is recognised by its tool tip "logo". A button can be bound both by its name
    // and by its user data.
    ForEachPictureButton(settings != nullptr ? *settings : *this, [this](CControlUI& button) {
        if (button.GetToolTip() == kLogoTip) m_logoButton = &button;
        if (const auto byName = SplitBindingName(button.GetName())) {
            BindPictureButton(button, *byName);
        }
        // The user data can only make a button a zone control.
        const auto byData = SplitBindingName(button.GetUserData());
        if (byData && EqualsNoCase(byData->prefix, kLightPrefix))
            BindPictureButton(button, *byData);
    });
    InitProfilePanel(kKindMouse);
    InitLightingPanel(kKindMouse);
    LoadPanelLists();
    // When the macro list changes, macro assignments are checked again. The panel works in the
    // user folder.
    CControlUI* macros = Find("MacroControlItem");
    if (auto* panel = macros ? static_cast<IMacroPanel*>(macros->GetInterface(kMacroPanelInterface))
                             : nullptr) {
        panel->SetListChanged([this] { CheckMacroAssignments(); });
        panel->SetMacroFolder(UserFolder());
    }
    InitKeyPanel(kKindMouse, *this, m_macroNames);
    InitShootPanel();
    SelectSettingsPage(0);
}

void COrmandelMouseDevice::InitShootPanel() {
    CControlUI* control = Find("ShootControlItem");
    auto* panel =
        control ? static_cast<IShootPanel*>(control->GetInterface(kShootPanelInterface)) : nullptr;
    if (panel == nullptr) return;
    panel->SetFolders(UserFolder(), DefaultFolder());
    // The guns go on the I/O worker; the window shows a failure when the
    // outcome comes back.
    panel->SetUploader([this](const std::filesystem::path&) {
        QueueShootPatterns();
        return 0;
    });
    panel->SetMessageSink([this](std::string_view key) { ShowMessage(key); });
    panel->InitShootPanel();
    panel->SelectGun(0);
    panel->SelectBullet(0);
}

// Key and zone numbers beyond their arrays are ignored. A preview number beyond the vector is
// appended at the end instead: with two previews bound, "light_0_5" becomes preview 2.
void COrmandelMouseDevice::BindPictureButton(CControlUI& button, const BindingName& binding) {
    const size_t n = binding.number;
    if (EqualsNoCase(binding.prefix, kKeyPrefix)) {
        if (n < m_keyButtons.size()) m_keyButtons[n] = &button;
    } else if (EqualsNoCase(binding.prefix, kLightPrefix)) {
        if (n >= m_zoneControls.size()) return;
        m_zoneControls[n] = &button;
        ShowWhite(button);
    } else if (EqualsNoCase(binding.prefix, kPreviewPrefix)) {
        if (n < m_previewButtons.size()) {
            m_previewButtons[n] = &button;
        } else {
            m_previewButtons.push_back(&button);
        }
        ShowWhite(button);
    }
}

// Setting m_zonesPending makes the lighting thread's next RunZonePass draw the zone settings once.
// The chase restart notes the new effect.
int COrmandelMouseDevice::ReloadLighting() {
    const LightInfoRecord light = m_profile.GetLightInfo();
    m_engine.SetSettings(light);
    m_chaseRestart.NoteEffect(light.selectItem);
    // The mouse draws its zone settings once per load, not every tick.
    m_zonesPending.store(true);
    ReplaceZoneSettings(m_profile.GetLightList());
    m_profile.LoadLightConfig(m_profile.GetLightConfigPath());
    ReplaceEffectSteps(m_profile.GetEffectSteps());
    return 1;
}

// On the lighting thread, this applies the chase restart noted by ReloadLighting to the engine.
void COrmandelMouseDevice::ApplyPostedLighting() {
    m_chaseRestart.ApplyTo(m_engine);
}

void COrmandelMouseDevice::RunZonePass() {
    // exchange reads and clears the flag in one step. Two reloads before a tick therefore give a
    // single pass.
    if (m_zonesPending.exchange(false)) COrmandelUSBDevice::RunZonePass();
}

void COrmandelMouseDevice::ShowLighting() {
    bool shown = false;
    for (size_t n = 0; n < m_previewButtons.size(); ++n) {
        // Paint comes first in the `||` so that every button is painted. With `shown` first,
        // painting would stop after the first visible preview.
        shown = Paint(m_previewButtons[n], m_engine.Zone(n)) || shown;
    }
    // The logo is painted only after SetLogoZone has given it a zone (-1 means none).
    // MarkPreviewInSight runs only if at least one preview took its colour.
    if (m_logoZone >= 0)
        shown = Paint(m_logoButton, m_engine.Zone(static_cast<size_t>(m_logoZone))) || shown;
    COrmandelUSBDevice::ShowLighting();
    if (shown) MarkPreviewInSight();
}

void COrmandelMouseDevice::StepEffect() {
    // The step is chosen from kMouseSteps by the selected effect. The chase state persists from
    // one step to the next.
    effects::RunStep(*this, effects::StepOf(effects::kMouseSteps, m_engine.Settings().selectItem),
                     m_chaseState, kWaveShapes);
}

bool COrmandelMouseDevice::EffectIsStill() const {
    return effects::IsStill(effects::StepOf(effects::kMouseSteps, m_engine.Settings().selectItem));
}

bool COrmandelMouseDevice::PlaysCustomEffect() const {
    // Any effect number at or above the built-in count is a custom light.
    return m_engine.Settings().selectItem >= mouseblock::kBuiltInEffects;
}

// --- Profile files ---------------------------------------------------------------

void COrmandelMouseDevice::LoadProfileFiles() {
    // Only paths and the light configuration are set here. LoadCurrentProfile loads the profile
    // file itself, after the refusal check.
    m_profile.SetDefaultPath(DefaultProfilePath());
    TakeProfilePath();
    m_profile.SetLightConfigPath(LightConfigPath());
    m_profile.LoadLightConfig(m_profile.GetLightConfigPath());
}

void COrmandelMouseDevice::TakeLoadedProfile() {
    m_keyList = m_profile.GetKeyList();
    ReloadLighting();
    m_stages = m_profile.GetDPIStages();
    m_systemWords = m_profile.GetSystemStages();
}

// A refused profile returns 0 with nothing loaded. Otherwise the DPI stages are forgotten before
// the file is loaded.
int COrmandelMouseDevice::LoadCurrentProfile() {
    LoadProfileFiles();
    if (IsProfileRefused()) return 0;
    m_profile.ForgetDPIStages();
    m_profile.LoadProfile(m_profile.GetProfilePath());
    TakeLoadedProfile();
    return 1;
}

// The default path is set again before loading. The defaults are then taken, saved and shown, in
// that order.
void COrmandelMouseDevice::RestoreDefaults() {
    m_profile.SetDefaultPath(DefaultProfilePath());
    m_profile.ForgetDPIStages();
    m_profile.LoadProfile(m_profile.GetDefaultPath());
    TakeLoadedProfile();
    Save();
    ApplyProfile();
}

// After the base has taken the type, the profile's device index becomes 0 and its page index
// becomes `type`.
void COrmandelMouseDevice::SetPageType(int type) {
    COrmandelUSBDevice::SetPageType(type);
    m_profile.SetDeviceIndex(0);
    m_profile.SetPageIndex(type);
}

void COrmandelMouseDevice::LoadPanelLists() {
    const std::filesystem::path folder = UserFolder();
    // An empty user folder gives a null macro list and so no macro names. The key panel receives
    // the names either way.
    m_macroList = folder.empty() ? Json::Value() : ReadJsonValue(folder / "macro.config");
    m_macroNames.clear();
    for (const MacroListEntry& entry : MacroListEntries(m_macroList)) {
        m_macroNames.push_back(entry.name);
    }
    if (IKeyPanel* panel = GetKeyPanel()) panel->SetMacroNames(m_macroNames);
    m_defaultLightList = ReadJsonValue(DefaultFolder() / "default_light.json");
    m_lightConfig = ReadJsonValue(LightConfigPath());
    // The default light list and light configuration fill the lighting panel's effect lists, when
    // the page has a lighting panel.
    if (auto* panel = LightingPanel()) panel->FillEffectLists(m_defaultLightList, m_lightConfig);
}

void COrmandelMouseDevice::SetPageTab(int tab) {
    COrmandelUSBDevice::SetPageTab(tab);
    if (CControlUI* hint = Find("device_tishi_info")) hint->SetVisible(false);
}

CControlUI* COrmandelMouseDevice::Find(std::string_view name) {
    return FindNamedControl(*this, name);
}

CControlUI* COrmandelMouseDevice::Find(std::string_view prefix, int index) {
    // The prefix and the number are joined, so ("key_", 3) looks up "key_3".
    return Find(std::string(prefix) + std::to_string(index));
}

}  // namespace warden
