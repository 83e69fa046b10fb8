// The main window's side of updates: the background check (slot 2), the
// settings window it opens, and the settings relay message it forwards.

#include <algorithm>

#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/MainWndMessages.h"
#include "platform/RegisteredMessages.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "ui/controls/CButtonUI.h"
#include "update/CSetWnd.h"
#include "update/CUpdateChecker.h"

namespace warden {
namespace {

// The foreground image given to the settings title button when a check finds something new;
// OnUpdateFound sets it.
constexpr const char* kUpdateMark = "file='sysbtn/haveNewInfo.png'";
// The user setting that switches the background check; a missing value counts as 1, so checks run
// unless the user turned them off.
constexpr const char* kUpdateCheckSetting = "updateCheck";

}  // namespace

// Builds one row per entry of kUpdateProducts, in table order, each paired with its local version:
// the application's own version, or the version read from the first open device of the product's
// kind. The version stays 0 when no such device is open, and RequestUpdateCheck reads 0 as "kind
// not checked".
std::vector<UpdateCheckRow> CMainWnd::UpdateRows() const {
    std::vector<UpdateCheckRow> rows;
    for (const UpdateProduct& product : kUpdateProducts) {
        int version = 0;
        if (product.type == kUpdateTypeApplication) {
            version = ApplicationVersion();
        } else {
            // The connected device of the kind, wherever its entry stands.
            for (COrmandelUSBDevice* device : DevicesOfKind(product.deviceKind)) {
                if (device->CommandChannel().IsOpen()) {
                    version = device->CommandChannel().Connection().Attributes().versionNumber;
                    break;
                }
            }
        }
        rows.push_back({&product, version});
    }
    return rows;
}

void CMainWnd::StartUpdateCheck() {
    const bool wanted = SettingsStore::User().GetInt(kUpdateCheckSetting).value_or(1) != 0;
    // With no endpoint, or with checks turned off, no checker is made; RequestUpdateCheck then
    // only marks the check as due.
    if (m_updateEndpoint.empty() || !wanted) return;
    MessageTarget* target = m_selfTarget.get();
    m_updateChecker =
        std::make_unique<CUpdateChecker>(m_updateEndpoint, [target](UpdateCheckOutcome outcome) {
            // The outcome is posted rather than handled inside the callback, so the window acts on
            // it from its own message queue: SomethingNew opens settings, and any other outcome
            // clears the mark.
            target->Post(outcome == UpdateCheckOutcome::SomethingNew ? kMsgOpenSettings
                                                                     : kMsgClearUpdateMark,
                         0, 0);
        });
    m_workers[kUpdateSlot].Start(this, m_updateChecker->Body());
}

void CMainWnd::RequestUpdateCheck() {
    // Set even when there is no checker, so that later device arrivals are compared against
    // m_checkedKinds from now on.
    m_updateCheckDue = true;
    if (m_updateChecker == nullptr) return;
    std::vector<UpdateCheckRow> rows = UpdateRows();
    // Rebuilt from this check's rows and holds only kinds with a non-zero local version. A kind
    // that had no open device is therefore left out, and a later arrival of that kind triggers
    // another check.
    m_checkedKinds.clear();
    for (const UpdateCheckRow& row : rows) {
        if (row.localVersion != 0) m_checkedKinds.push_back(row.product->deviceKind);
    }
    m_updateChecker->Request(std::move(rows));
}

void CMainWnd::OnUpdateDeviceArrived(int kind) {
    // Before discovery's first pass the first check covers it.
    if (!m_updateCheckDue) return;
    const bool checked =
        std::find(m_checkedKinds.begin(), m_checkedKinds.end(), kind) != m_checkedKinds.end();
    const bool offered =
        std::any_of(kUpdateProducts.begin(), kUpdateProducts.end(),
                    [kind](const UpdateProduct& p) { return p.deviceKind == kind; });
    // Example: a headset plugs in after a check in which no headset was open. Its kind is not in
    // m_checkedKinds, so if a product offers that kind, a fresh check runs that includes its
    // version.
    if (offered && !checked) RequestUpdateCheck();
}

void CMainWnd::OnUpdateFound() {
    if (m_titleButtons[kSet] != nullptr)
        m_titleButtons[kSet]->SetAttribute("foreimage", kUpdateMark);
    // In the tray a find only marks the button; the window opens when the
    // user shows the main window.
    if (!IsVisible() || (GetNative() != nullptr && GetNative()->IsMinimized())) {
        m_settingsPending = true;
        return;
    }
    OpenSettings(true);
}

void CMainWnd::OpenSettings(bool centred) {
    m_settingsPending = false;
    // Keeps at most one settings window: when one is already open nothing new is built, though the
    // pending flag has already been cleared above.
    if (CSetWnd::OpenHandle() != 0) return;
    SetWndOptions options;
    options.scale = m_scale;
    options.centred = centred;
    options.rows = UpdateRows();
    LanguageChoices languages = GetLanguageChoices();
    options.languageKeys = std::move(languages.keys);
    options.languageIndex = languages.current;
    options.endpoint = m_updateEndpoint;
    CSetWnd::Open(GetHWND(), std::move(options));
}

void CMainWnd::CloseSettings() {
    // Refused while a download runs: the window then stays with its work.
    if (const WindowHandle settings = CSetWnd::OpenHandle()) {
        // Posted rather than sent, so the settings window decides on its own queue whether to
        // close; IDCANCEL marks the close as a cancel.
        warden::PostMessage(settings, WM_CLOSE, IDCANCEL, 0);
    }
}

bool CMainWnd::ForwardSettingsRelay(uint32_t message, WParam wParam, LParam lParam) {
    // The message id is registered on the first call only and kept in the static for every later
    // call.
    static const uint32_t relay = RegisterWindowMessage(kSettingsRelayMessage);
    if (message != relay) return false;
    if (const WindowHandle settings = CSetWnd::OpenHandle()) {
        warden::SendMessage(settings, message, wParam, lParam);
    } else {
        Trace("settings relay %lu without a settings window: ignored\n",
              static_cast<unsigned long>(wParam));
    }
    // The relay counts as handled even when no settings window takes it, so the caller does not
    // process it any further.
    return true;
}

}  // namespace warden
