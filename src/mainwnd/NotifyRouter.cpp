/*
 * Carries out the routing of the main window's control notifications. Route matches each
 * notification against the rows of Routes() and runs the first row that fits. The helpers here
 * give those handlers the selected device, its kind, its settings interface and the panels on its
 * page. A lookup that finds no interface or panel returns nothing and traces the gap once per
 * name. Lighting edits go through LightingUpdate, which takes the device out of synchronised
 * lighting before writing. A profile chosen in a combo is remembered together with its page's
 * device and applied when the profile-switch timer fires.
 */
#include "mainwnd/NotifyRouter.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "devices/COrmandelUSBDevice.h"
#include "devices/ILightingPanel.h"
#include "devices/IRoutedSettings.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/IndexedName.h"
#include "mainwnd/MainWndMessages.h"
#include "mainwnd/NotifyRoutes.h"
#include "mainwnd/ProfileCommands.h"
#include "panels/IRoutedPanel.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/controls/CControlUI.h"

namespace warden {

namespace {

bool NamesEqual(std::string_view a, std::string_view b, bool exact) {
    // With exact set the comparison is case-sensitive; otherwise case is ignored.
    return exact ? a == b : EqualsNoCase(a, b);
}

// The device page that holds `control`, or null.
COrmandelUSBDevice* PageOf(CControlUI* control) {
    // Walks up the parent chain and stops at the first control that offers the device interface. A
    // control outside every device page yields null.
    for (CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (auto* device = static_cast<COrmandelUSBDevice*>(c->GetInterface("OrmandelUSBDevice"))) {
            return device;
        }
    }
    return nullptr;
}

}  // namespace

COrmandelUSBDevice* CNotifyRouter::Selected() const {
    return m_window.SelectedDevice();
}

int CNotifyRouter::SelectedKind() const {
    const COrmandelUSBDevice* device = Selected();
    if (device == nullptr) return 0;
    const int kind = device->GetDeviceKind();
    // A wireless mouse is reported as a mouse, so every row that tests kKindMouse serves both.
    // With no selection the kind is 0, which matches no kind test.
    return kind == kKindWirelessMouse ? kKindMouse : kind;
}

CControlUI* CNotifyRouter::Control(std::string_view name) const {
    return m_window.GetPaintManager().FindControl(name);
}

std::optional<int> CNotifyRouter::ApplySetting(int setting, int index, int value) {
    COrmandelUSBDevice* device = Selected();
    // No selection or no settings interface gives nullopt, which callers such as
    // SaveCustomEqualiser read as "nothing done" rather than as a failure.
    if (device == nullptr) return std::nullopt;
    auto* settings = static_cast<IRoutedSettings*>(device->GetInterface(kRoutedSettingsInterface));
    if (settings == nullptr) {
        TraceMissingOnce(std::string(device->GetClass()) + " settings");
        return std::nullopt;
    }
    const int result =
        settings->ApplyRoutedSetting(static_cast<RoutedSetting>(setting), index, value);
    // Any result other than 1 is traced but still returned, so callers can react to 0 or negative
    // values.
    if (result != 1) Trace("setting %d (%d, %d) gave %d\n", setting, index, value, result);
    return result;
}

IRoutedPanel* CNotifyRouter::FindPanel(std::string_view panel) {
    COrmandelUSBDevice* device = Selected();
    if (device == nullptr) return nullptr;
    IRoutedPanel* found = nullptr;
    device->ForEach([&](CControlUI* control) {
        // The callback returns true as soon as a control offers the interface.
        found = static_cast<IRoutedPanel*>(control->GetInterface(panel));
        return found != nullptr;
    });
    if (found == nullptr)
        TraceMissingOnce(std::string(device->GetClass()) + " " + std::string(panel));
    return found;
}

int CNotifyRouter::RunPanelAction(std::string_view panel, int action, int index,
                                  std::string_view text) {
    IRoutedPanel* found = FindPanel(panel);
    return found != nullptr ? found->OnPanelAction(static_cast<PanelAction>(action), index, text)
                            : 0;
}

void CNotifyRouter::RouteHookMessage(HookMessage message, uintptr_t wParam, intptr_t lParam) {
    // Only keyboards and mice (wireless mice included) have key and macro panels.
    if (SelectedKind() != kKindKeyboard && SelectedKind() != kKindMouse) return;
    const bool capture = message == HookMessage::SingleKey;
    IRoutedPanel* panel = FindPanel(capture ? kKeyActionsInterface : kMacroActionsInterface);
    if (panel == nullptr) return;
    // A captured key is applied as "key_butt_keysave" is: the edit locks
    // the device and profile until it is stored or cancelled.
    if (panel->OnHookMessage(message, wParam, lParam) == 1 && capture)
        m_window.EnableState(false, false);
}

void CNotifyRouter::TraceMissingOnce(std::string_view what) {
    // insert reports true only for a name not yet in the set, so each missing item is traced once
    // for the router's lifetime.
    if (m_tracedMissing.insert(std::string(what)).second) {
        Trace("%.*s: not there, its controls do nothing\n", static_cast<int>(what.size()),
              what.data());
    }
}

void CNotifyRouter::LightingUpdate(const std::function<void(LightInfoRecord&)>& change) {
    COrmandelUSBDevice* device = Selected();
    if (device == nullptr) return;
    // Clearing the mark first keeps the synchronised-lighting thread from painting over this
    // device's new settings, because that thread only colours devices that still carry the mark.
    device->CommandChannel().SetSyncLightingMark(false);
    LightInfoRecord record = device->GetLightSettings();
    // The record is read fresh from the device, so fields the change leaves alone keep their
    // stored values.
    change(record);
    m_window.WriteLighting(*device, record);
}

void CNotifyRouter::SetEditText(std::string_view name, int value) {
    if (CControlUI* edit = Control(name)) edit->SetText(std::to_string(value));
}

void CNotifyRouter::SetColour(uint8_t red, uint8_t green, uint8_t blue) {
    // Checked here because the panel lookup below dereferences Selected() directly, whereas
    // LightingUpdate alone would just return.
    if (Selected() == nullptr) return;
    LightingUpdate([&](LightInfoRecord& record) {
        record.red = red;
        record.green = green;
        record.blue = blue;
        // Clearing multiColor lets the chosen single colour take effect instead of the
        // seven-colour cycle.
        record.multiColor = 0;
    });
    // The selected page's own panel: every page has one with these names.
    if (ILightingPanel* panel = Selected()->LightingPanel()) panel->ShowColour(red, green, blue);
}

void CNotifyRouter::ScheduleProfileSwitch(CControlUI* combo) {
    // The device is taken from the combo's own page rather than from the selection, so the switch
    // lands on the right device even if the selection changes before the timer fires. It is null
    // for a combo outside any page.
    m_profileSwitchDevice = PageOf(combo);
    m_window.SetTimer(mainwnd::kTimerProfileSwitch, mainwnd::kTimerProfileSwitchMs);
}

void CNotifyRouter::OnProfileSwitchTimer() {
    COrmandelUSBDevice* device = m_profileSwitchDevice;
    // Cleared before anything else, so a repeated timer tick finds null and does nothing.
    m_profileSwitchDevice = nullptr;
    if (device == nullptr) return;
    // The page's own profile panel, whichever device is selected now.
    IRoutedPanel* panel = nullptr;
    device->ForEach([&](CControlUI* control) {
        panel = static_cast<IRoutedPanel*>(control->GetInterface(kProfileActionsInterface));
        return panel != nullptr;
    });
    // The profile is loaded only when the panel accepted the chosen profile with result 1.
    if (panel == nullptr || panel->OnPanelAction(PanelAction::ProfileSelectChosen, 0, {}) != 1) {
        return;
    }
    profilecommands::LoadSelected(m_window, *device);
}

bool CNotifyRouter::Route(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return false;
    const std::string& name = msg.pSender->GetName();
    const IndexedName indexed = SplitIndexedName(name);
    for (const RouteRow& row : Routes()) {
        if (!EqualsNoCase(row.type, msg.sType)) continue;
        int index = 0;
        if (row.prefix) {
            if (indexed.prefix.empty() || !NamesEqual(row.name, indexed.prefix, row.exact))
                continue;
            index = indexed.index;
            // An index outside the row's range consumes the notification: it is traced and no
            // later row is tried. Example: "key_126" against the "key_" row with maximum 125.
            if (index < 0 || index > row.maxIndex) {
                Trace("%s: index out of range, ignored\n", name.c_str());
                return true;
            }
        } else if (!NamesEqual(row.name, name, row.exact)) {
            continue;
        }
        // The first matching row wins, so table order decides between rows that could both match.
        row.handler(*this, msg, index);
        return true;
    }
    return false;
}

void CNotifyRouter::RouteMenuCommand(std::string_view item) {
    for (const MenuRow& row : MenuRoutes()) {
        if (row.item == item) {
            // Recording is started through the window even with no device selected; every other
            // menu action needs a selection and the macro panel.
            if (row.action == PanelAction::MacroStartRecording) {
                m_window.StartRecording(row.index, item);
            } else if (Selected() != nullptr) {
                RunPanelAction(kMacroActionsInterface, static_cast<int>(row.action), row.index,
                               item);
            }
            return;
        }
    }
    // Reached only when no row has this exact, case-sensitive item name.
    Trace("menu item %.*s has no action here\n", static_cast<int>(item.size()), item.data());
}

}  // namespace warden
