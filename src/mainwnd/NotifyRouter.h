#pragma once
// The routing of the controls' notifications: one table of rows (type, full
// name or prefix, case rule, highest index, handler), checked in order; the
// first row that matches runs. Every handler works on the selected device
// (nothing without one), its kind's settings interface or one of its page's
// panels; an absent kind interface or panel does nothing.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "panels/IRoutedPanel.h"
#include "profiles/ProfileRecords.h"
#include "ui/UIDefine.h"

namespace warden {

class CMainWnd;
class COrmandelUSBDevice;
class CControlUI;

class CNotifyRouter {
public:
    explicit CNotifyRouter(CMainWnd& window) : m_window(window) {}

    // Routes one notification. Returns true when a row took it.
    bool Route(TNotifyUI& msg);
    // A tray or macro menu item (message 1145) other than "exit".
    void RouteMenuCommand(std::string_view item);
    // An input hook message: the key capture goes to the selected keyboard's
    // or mouse's key panel, the macro messages to its macro panel, with the
    // parameters unchanged. Nothing for other kinds or without the panel.
    void RouteHookMessage(HookMessage message, uintptr_t wParam, intptr_t lParam);
    // Traces that `what` is missing, the first time only (a missing
    // window, panel or interface makes its rows do nothing).
    void TraceMissingOnce(std::string_view what);
    // Timer 1055: the profile chosen in the combo becomes current, on the
    // device whose combo it was.
    void OnProfileSwitchTimer();

    // --- For the handlers of the table ----------------------------------------
    CMainWnd& Window() { return m_window; }
    COrmandelUSBDevice* Selected() const;
    int SelectedKind() const;
    CControlUI* Control(std::string_view name) const;
    // The selected kind's settings. Returns the kind's result; none (nothing
    // done) without the interface or device.
    std::optional<int> ApplySetting(int setting, int index, int value);
    // One of the selected page's panels: nothing without it. Returns its result.
    int RunPanelAction(std::string_view panel, int action, int index = 0,
                       std::string_view text = {});
    // Reads the lighting record, lets `change` edit it, writes it back (Save,
    // hardware, Send). The device leaves synchronised lighting first.
    void LightingUpdate(const std::function<void(LightInfoRecord&)>& change);
    // A colour chosen by palette, preset or edit: the seven-colour flag and
    // its box are cleared, the edits show the colour.
    void SetColour(uint8_t red, uint8_t green, uint8_t blue);
    void SetEditText(std::string_view name, int value);
    void ScheduleProfileSwitch(CControlUI* combo);

    // The panel interface named `panel` of the selected page; null without.
    IRoutedPanel* FindPanel(std::string_view panel);

private:
    CMainWnd& m_window;

    COrmandelUSBDevice* m_profileSwitchDevice = nullptr;
    std::set<std::string, std::less<>> m_tracedMissing;
};

}  // namespace warden
