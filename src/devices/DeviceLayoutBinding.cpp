// How a device object finds its controls in its page: the key and zone
// buttons of the device picture, and the tab layouts of the page's tabs.

#include <optional>

#include "devices/COrmandelUSBDevice.h"
#include "devices/IKeyPanel.h"
#include "devices/ILightingPanel.h"
#include "devices/IProfilePanel.h"
#include "devices/PictureBinding.h"
#include "platform/Text.h"
#include "profiles/BasicProfiledata.h"
#include "ui/controls/CTabLayoutUI.h"

namespace warden {

namespace {

constexpr std::string_view kKeyPrefix = "key_";
constexpr std::string_view kLightPrefix = "light_";
constexpr std::string_view kKeyPanelName = "KeySetControlItem";
constexpr std::string_view kLightingPanelName = "LightControlItem";
constexpr std::string_view kFunctionTabName = "device_function_switch";
constexpr std::string_view kKeyFunctionTabName = "device_key_function_switch";

// Function tab pages.
constexpr int kFunctionPageMain = 0;

// An index past the slots (for example "key_99" on a 20-key device) is ignored, so a page may
// carry more buttons than the device binds.
void BindInto(std::vector<CControlUI*>& slots, size_t index, CControlUI* control) {
    if (index < slots.size()) slots[index] = control;
}

// Function page for a tab that shows a page of its own, or -1 when the tab
// shows the main function page and a key page. Tab 4 has its own page only on
// keyboards and mice (a receiver mouse counts as a mouse).
int OwnFunctionPage(int tab, int deviceKind) {
    // Tab 4 on a keyboard gives page 3. On any other kind it gives -1, and SetPageTab then shows
    // the main page with KeyPage(4) == 2.
    switch (tab) {
        case 3:
        case 8:
            return 1;
        case 5:
            return 2;
        case 4:
            return deviceKind == kKindKeyboard || deviceKind == kKindMouse ||
                           deviceKind == kKindWirelessMouse
                       ? 3
                       : -1;
        default:
            return -1;
    }
}

// Tabs 2 and 6 map to key page 1, tabs 4 and 7 to page 2, and every other tab (1, say) to page 0.
int KeyPage(int tab) {
    switch (tab) {
        case 2:
        case 6:
            return 1;
        case 4:  // reaches here on the other kinds, which show it as tab 7
        case 7:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

void COrmandelUSBDevice::BindLayout() {
    CControlUI* panel = nullptr;
    ForEach([&](CControlUI* control) {
        // The device control itself is skipped; the callback returns true at the first other
        // control of the select-panel class, as FindPageControl does for a name match.
        if (control == this || control->GetClass() != kSelectPanelClass) return false;
        panel = control;
        return true;
    });
    if (panel != nullptr) BindKeyButtons(*panel);
}

void COrmandelUSBDevice::BindKeyButtons(CControlUI& container) {
    container.ForEach([&](CControlUI* control) {
        if (control->GetClass() != kKeyButtonClass) return false;
        // The name decides the slot: "key_N" fills m_keyButtons[N], and "light_N" fills
        // m_zoneControls[N].
        if (const std::optional<BindingName> binding = SplitBindingName(control->GetName())) {
            if (EqualsNoCase(binding->prefix, kKeyPrefix)) {
                BindInto(m_keyButtons, binding->number, control);
            } else if (EqualsNoCase(binding->prefix, kLightPrefix)) {
                BindInto(m_zoneControls, binding->number, control);
            }
        }
        // A key that also shows its zone's light ("key_5" with user data
        // "light_5") is one button; the user data can only make it a zone.
        const std::optional<BindingName> zone = SplitBindingName(control->GetUserData());
        if (zone && EqualsNoCase(zone->prefix, kLightPrefix))
            BindInto(m_zoneControls, zone->number, control);
        // Returning false keeps the walk going, so every key button of the container is bound.
        return false;
    });
}

void COrmandelUSBDevice::BindPicture(std::string_view pictureName) {
    CControlUI* picture = FindNamedControl(*this, pictureName);
    // When no control has the picture's name, the buttons are searched in the whole device page.
    ForEachPictureButton(picture != nullptr ? *picture : *this, [this](CControlUI& button) {
        // Both the name and the user data are read. Unlike BindKeyButtons, a "key_N" in the user
        // data also binds a key here.
        for (const std::string& text : {button.GetName(), button.GetUserData()}) {
            const auto binding = SplitBindingName(text);
            if (!binding) continue;
            if (EqualsNoCase(binding->prefix, kKeyPrefix)) {
                BindInto(m_keyButtons, binding->number, &button);
            } else if (EqualsNoCase(binding->prefix, kLightPrefix) &&
                       binding->number < m_zoneControls.size()) {
                m_zoneControls[binding->number] = &button;
                ShowWhite(button);
            }
        }
    });
}

bool COrmandelUSBDevice::InitProfilePanel(int kind) {
    // The panel is looked up once and cached; later calls reuse it and only reload its settings.
    if (m_profilePanel == nullptr) {
        if (CControlUI* strip = FindPageControl(kProfilePanelName)) {
            m_profilePanel =
                static_cast<IProfilePanel*>(strip->GetInterface(kProfilePanelInterface));
        }
    }
    if (m_profilePanel == nullptr) return false;
    // The panel gets its kind and folders before it loads the list, then tab 1 is selected. Its
    // selected UUID then becomes the profile base name.
    m_profilePanel->SetDeviceKind(kind);
    m_profilePanel->SetFolders(UserFolder(), DefaultProfilePath());
    m_profilePanel->LoadProfileList();
    m_profilePanel->SelectTab(1);
    return TakeSelectedProfile();
}

IKeyPanel* COrmandelUSBDevice::InitKeyPanel(int kind, IKeyAssignmentOwner& owner,
                                            std::span<const std::string> macroNames) {
    CControlUI* control = FindPageControl(kKeyPanelName);
    // The panel is looked up again on each call; m_keyPanel becomes null when it is missing, and
    // ShowKeyInPanel then does nothing.
    m_keyPanel =
        control ? static_cast<IKeyPanel*>(control->GetInterface(kKeyPanelInterface)) : nullptr;
    if (m_keyPanel == nullptr) return nullptr;
    m_keyPanel->InitControls();
    m_keyPanel->SetDeviceKind(kind);
    m_keyPanel->HideEditor();
    // The key count comes from the bound key buttons, so BindKeyButtons or BindPicture must run
    // before this call.
    m_keyPanel->SetKeyCount(static_cast<int>(m_keyButtons.size()));
    m_keyPanel->SetKeyOwner(&owner);
    m_keyPanel->SetMacroNames(macroNames);
    return m_keyPanel;
}

ILightingPanel* COrmandelUSBDevice::InitLightingPanel(int kind) {
    CControlUI* control = FindPageControl(kLightingPanelName);
    AttachLightingPanel(control);
    ILightingPanel* panel = LightingPanel();
    if (panel == nullptr) return nullptr;
    panel->SetDeviceKind(kind);
    {
        // m_zoneSettings is read under m_zoneLock, the lock the lighting thread's
        // ReplaceZoneSettings holds while it replaces the list.
        ScopedLock lock(m_zoneLock);
        panel->SetZoneList(m_zoneSettings);
    }
    return panel;
}

ILightingPanel* COrmandelUSBDevice::LightingPanel() const {
    // The interface is queried on each call; the result is null when no lighting panel is
    // attached.
    return m_lightingPanel ? static_cast<ILightingPanel*>(
                                 m_lightingPanel->GetInterface(kLightingPanelInterface))
                           : nullptr;
}

void COrmandelUSBDevice::ShowLightRecord() {
    if (ILightingPanel* panel = LightingPanel()) {
        const auto words = GetLightInfo();
        panel->SetLightWords(words[0], words[1], words[2]);
    }
}

void COrmandelUSBDevice::ShowKeyInPanel(int key, const std::vector<KeyAssignmentRecord>& list) {
    // A negative or past-the-end key shows nothing. Otherwise the panel gets the current and the
    // default assignment side by side.
    if (m_keyPanel == nullptr || key < 0 || static_cast<size_t>(key) >= list.size()) return;
    const KeyAssignmentRecord& entry = list[static_cast<size_t>(key)];
    m_keyPanel->ShowAssignment(key, {entry.kind, entry.high, entry.low},
                               {entry.defaultKind, entry.defaultHigh, entry.defaultLow});
}

bool COrmandelUSBDevice::StoreKeyCode(std::vector<KeyAssignmentRecord>& keys, int key,
                                      KeyCode code) {
    // An out-of-range key returns false and changes nothing. Otherwise kind, byte2 and byte3 are
    // stored, and the whole list is pushed into the profile data when there is one.
    if (key < 0 || static_cast<size_t>(key) >= keys.size()) return false;
    KeyAssignmentRecord& entry = keys[static_cast<size_t>(key)];
    entry.kind = code.kind;
    entry.high = code.byte2;
    entry.low = code.byte3;
    if (m_profileData != nullptr) m_profileData->SetKeyList(keys);
    return true;
}

bool COrmandelUSBDevice::TakeSelectedProfile() {
    // Without a profile panel the base name stays as it was.
    if (m_profilePanel == nullptr) return false;
    SetProfileBaseName(m_profilePanel->GetSelectedUUID());
    return true;
}

CControlUI* COrmandelUSBDevice::FindPageControl(std::string_view name) {
    CControlUI* found = nullptr;
    ForEach([&](CControlUI* control) {
        // Only an exact name match counts; the result is null when no control has the name.
        if (control->GetName() != name) return false;
        found = control;
        return true;
    });
    return found;
}

CTabLayoutUI* COrmandelUSBDevice::FindTabLayout(std::string_view name) {
    CControlUI* control = FindPageControl(name);
    // The result is null when the control is missing or has no TabLayout interface.
    return control ? static_cast<CTabLayoutUI*>(control->GetInterface("TabLayout")) : nullptr;
}

void COrmandelUSBDevice::SetPageTab(int tab) {
    // The tab is stored even when the layouts are missing. Both layouts are found again on every
    // call.
    m_pageTab = tab;
    m_functionTab = FindTabLayout(kFunctionTabName);
    m_keyFunctionTab = FindTabLayout(kKeyFunctionTabName);
    if (m_functionTab == nullptr || m_keyFunctionTab == nullptr) return;
    const int ownPage = OwnFunctionPage(tab, GetDeviceKind());
    // For example, tab 5 selects function page 2 and leaves the key tab as it was. Tab 6 selects
    // the main function page and key page 1.
    if (ownPage >= 0) {
        m_functionTab->SelectItem(ownPage);
        return;
    }
    m_functionTab->SelectItem(kFunctionPageMain);
    m_keyFunctionTab->SelectItem(KeyPage(tab));
}

}  // namespace warden
