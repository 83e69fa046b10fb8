/*
 * Handles the macro editor's own controls by passing each one on to the main window or the router.
 * Start and stop of a recording go to the window's capture, and a list selection becomes a panel
 * action. A row activation opens the row menu at the cursor, and a mouse tab option switches the
 * device's tab layout.
 */
#include "mainwnd/MacroRoutes.h"

#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/NotifyRouter.h"
#include "panels/IRoutedPanel.h"
#include "ui/CMenuWnd.h"
#include "ui/Host.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "ui/controls/ListInterfaces.h"

namespace warden::macroroutes {

namespace {

constexpr std::string_view kRowMenu = "XML\\Menus\\macro_action_menu.xml";
constexpr std::string_view kMouseMacroSwitch = "mouse_macro_switch";

}  // namespace

void Start(CNotifyRouter& r, TNotifyUI&, int) {
    // Mode 0 with no item; StartRecording turns mode 0 into the macro hook mode.
    r.Window().StartRecording(0, {});
}

void Stop(CNotifyRouter& r, TNotifyUI&, int) {
    r.Window().StopCapture("stop button");
}

void ShowSelected(CNotifyRouter& r, TNotifyUI&, int) {
    r.RunPanelAction(kMacroActionsInterface, static_cast<int>(PanelAction::MacroShow));
}

void RowMenu(CNotifyRouter& r, TNotifyUI&, int) {
    // No menu during a recording or when no macro actions panel is found.
    if (r.Window().IsRecording() || r.FindPanel(kMacroActionsInterface) == nullptr) return;
    CPaintManagerUI& pm = r.Window().GetPaintManager();
    // Without a host, the menu opens at the origin point.
    const Point cursor = GetHost() != nullptr ? GetHost()->GetCursorPos() : Point{};
    CMenuWnd::CreateMenu(kRowMenu, cursor, &pm);
}

void MouseMacroTab(CNotifyRouter& r, TNotifyUI& msg, int index) {
    COrmandelUSBDevice* device = r.Selected();
    auto* option = static_cast<COptionUI*>(msg.pSender->GetInterface("Option"));
    // Only the option becoming selected acts; a deselection notification does nothing.
    if (device == nullptr || option == nullptr || !option->IsSelected()) return;
    r.Window().StopCapture("macros tab switched");
    CControlUI* found =
        r.Window().GetPaintManager().FindSubControlByName(device, kMouseMacroSwitch);
    // The route's index chooses the tab, and nothing happens when the switch control or its tab
    // interface is missing.
    if (auto* tabs = found ? static_cast<CTabLayoutUI*>(found->GetInterface("TabLayout")) : nullptr)
        tabs->SelectItem(index);
}

}  // namespace warden::macroroutes
