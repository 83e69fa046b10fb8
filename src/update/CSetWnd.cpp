/*
 * Opens the settings window, one at a time and modal over its owner, and handles its controls and
 * messages. Open makes the window and records its handle in a file-scope variable until ShowModal
 * returns. InitWindow finds the controls and builds the SetWndWork around a message target for
 * this window. The skin's window-init notification then fills the language list and the two boxes,
 * builds the items and starts the check. Every close passes MayClose, so the window stays open
 * while an item waits for or runs a download, and OnFinalMessage stops the work and deletes the
 * object.
 */
#include "update/CSetWnd.h"

#include <algorithm>
#include <array>

#include "platform/Folders.h"
#include "platform/RegisteredMessages.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "ui/WindowMessageTarget.h"
#include "ui/controls/CButtonUI.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/UpdateDownload.h"
#include "update/UpdateTimeFile.h"
#include "widgets/CMsgWnd.h"

namespace warden {
namespace {

// Visible with clipped children; a tool window has no task bar button.
constexpr uint32_t kStyle = 0x90000000u;
constexpr uint32_t kExStyle = WS_EX_TOOLWINDOW;
// The only scales accepted: CheckedScale falls back to 96 outside this list, and OnDpiChanged
// ignores the change.
constexpr std::array<int, 7> kScales{48, 72, 96, 120, 144, 168, 192};
constexpr const char* kUpdateCheckSetting = "updateCheck";
constexpr const char* kAutostartBox = "autostart_option";

// Handle of the open settings window, 0 when none; Open sets it only after Create succeeds and
// clears it once ShowModal returns.
WindowHandle g_open = 0;

// Returns a listed scale unchanged (144 gives 144) and traces any other, giving 96 (110 gives 96).
int CheckedScale(int scale) {
    if (std::find(kScales.begin(), kScales.end(), scale) != kScales.end()) return scale;
    Trace("SET_WND DPI SET ERROR");
    return 96;
}

}  // namespace

// Fills each option left empty with its default; an opener made here is owned by m_ownOpener, so
// the pointer stored in the options lives as long as the window.
CSetWnd::CSetWnd(SetWndOptions options) : m_options(std::move(options)) {
    if (m_options.opener == nullptr) {
        m_ownOpener = std::make_unique<XdgFolderOpener>();
        m_options.opener = m_ownOpener.get();
    }
    if (m_options.settings == nullptr) m_options.settings = &SettingsStore::User();
    if (!m_options.autostart) m_options.autostart = AutostartEntry::ForCurrentUser();
    if (m_options.downloadFolder.empty()) m_options.downloadFolder = UpdateDataFolder();
    if (m_options.updateTimeFile.empty()) {
        m_options.updateTimeFile = folders::UserDataFolder() / kUpdateTimeFileName;
    }
    if (m_options.today.empty()) m_options.today = TodayText();
    // Rows with version 0 are dropped here, so empty rows in OnWindowInit means there is nothing
    // to check.
    std::erase_if(m_options.rows, [](const UpdateCheckRow& row) { return row.localVersion == 0; });
}

CSetWnd::~CSetWnd() = default;

WindowHandle CSetWnd::OpenHandle() {
    return g_open;
}

// The window is heap-allocated and deletes itself in OnFinalMessage; only a failed Create is
// deleted here.
bool CSetWnd::Open(WindowHandle owner, SetWndOptions options) {
    if (g_open != 0) return false;
    auto* window = new CSetWnd(std::move(options));
    const WindowHandle handle =
        window->Create(owner, "SetWnd", kStyle, kExStyle, 0, 0, kWidth, kHeight);
    if (handle == 0) {
        delete window;
        return false;
    }
    // Set before ShowModal, so OpenHandle reports this window and a nested Open returns false at
    // once.
    g_open = handle;
    window->m_owner = owner;
    // m_owner is set before the modal loop, which OnLanguagePicked needs; Place runs after Create
    // because it reads the window's own size.
    window->Place(owner);
    window->ShowModal();
    g_open = 0;
    return true;
}

// m_selfTarget must exist before m_work, which takes it by reference.
void CSetWnd::InitWindow() {
    auto button = [this](const char* name) {
        return dynamic_cast<CButtonUI*>(m_pm.FindControl(name));
    };
    m_title.Find(m_pm);
    m_laterButton = button("laterbtn");
    m_list = dynamic_cast<CListUI*>(m_pm.FindControl("device_update_list_info"));
    m_languages = dynamic_cast<CComboUI*>(m_pm.FindControl("Language_combox_info"));
    m_tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl("get_update_tab_layout"));
    m_selfTarget = std::make_unique<WindowMessageTarget>(GetHWND());
    m_work =
        std::make_unique<SetWndWork>(*m_selfTarget, m_options.endpoint, m_options.downloadFolder,
                                     *m_options.opener, m_options.testCaFile);
    m_scale = CheckedScale(m_options.scale);
    // DPI assets are reset only when the checked scale differs from the manager's current one; the
    // resize follows so it uses the new scale.
    if (m_scale != m_pm.GetDPI()) {
        m_pm.SetDPI(m_scale);
        m_pm.ResetDPIAssets();
    }
    ResizeClient(m_pm.Scale(kWidth), m_pm.Scale(kHeight));
}

void CSetWnd::Place(WindowHandle owner) {
    CWindowWnd* ownerWindow = CWindowWnd::FromHandle(owner);
    if (m_options.centred || ownerWindow == nullptr) {
        CenterWindow();
        return;
    }
    // Under the owner's title bar, at its right edge, in the owner's scale.
    const Rect area = ownerWindow->GetWindowRect();
    const Rect own = GetWindowRect();
    const int scale = CheckedScale(m_options.scale);
    // Integer arithmetic in the options' scale: at 144, with the owner's right at 1000 and top at
    // 100, x is 1000 minus the width minus 45 and y is 160.
    const int x = area.right - own.Width() - kRightOffset * scale / 96;
    const int y = area.top + kTopOffset * scale / 96;
    MoveWindow({x, y, x + own.Width(), y + own.Height()});
}

void CSetWnd::Notify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (msg.sType == DUI_MSGTYPE_WINDOWINIT) {
        OnWindowInit();
    } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT && sender != nullptr && sender == m_languages) {
        OnLanguagePicked(m_languages->GetCurSel());
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && sender != nullptr) {
        if (sender->GetName() == "check_name_select") OnItemCheckChanged();
        if (sender->GetName() == "update_check_option") OnUpdateCheckBox();
        if (sender->GetName() == "autostart_option") OnAutostartBox();
    }
    // The base Notify runs after every branch, matched or not.
    WindowImplBase::Notify(msg);
}

void CSetWnd::OnWindowInit() {
    FillLanguages();
    if (auto* box = dynamic_cast<CCheckBoxUI*>(m_pm.FindControl("update_check_option"))) {
        // A missing "updateCheck" setting counts as 1, so the box starts checked.
        box->SetCheck(m_options.settings->GetInt(kUpdateCheckSetting).value_or(1) != 0, false);
    }
    if (auto* box = dynamic_cast<CCheckBoxUI*>(m_pm.FindControl(kAutostartBox))) {
        box->SetCheck(m_options.autostart->IsEnabled(), false);
    }
    m_lastCheck = warden::LastCheckDate(m_options.updateTimeFile, m_options.today);
    BuildItems();
    m_work->Start();
    // The state is Checking before either path; with no rows Settle picks the state at once.
    SetState(kSetWndChecking);
    if (m_options.rows.empty()) {
        Settle();
    } else {
        m_work->Check(m_options.rows);
    }
}

void CSetWnd::FillLanguages() {
    if (m_languages == nullptr) return;
    m_languages->RemoveAll();
    for (const std::string& key : m_options.languageKeys) {
        auto* entry = new CListLabelElementUI();
        entry->SetResourceText(true);
        entry->SetText(key);
        m_languages->Add(entry);
    }
    const int index = m_options.languageIndex;
    // An index outside the keys, such as the default -1, leaves nothing selected.
    if (index >= 0 && index < static_cast<int>(m_options.languageKeys.size())) {
        m_languages->SelectItem(index, false, false);
    }
}

void CSetWnd::OnLanguagePicked(int index) {
    // Ignored without an owner, for a negative index, or for the entry already current; the index
    // is stored before sending, so picking it again does nothing.
    if (m_owner == 0 || index < 0 || index == m_options.languageIndex) return;
    m_options.languageIndex = index;
    // The main window loads the language and sends 3089 back.
    warden::SendMessage(m_owner, kMsgLanguageChanged, static_cast<WParam>(index), 0);
}

void CSetWnd::OnUpdateCheckBox() {
    auto* box = dynamic_cast<CCheckBoxUI*>(m_pm.FindControl("update_check_option"));
    if (box == nullptr) return;
    // Stores 1 or 0; a failed store is only traced and the box keeps its new state.
    if (!m_options.settings->SetInt(kUpdateCheckSetting, box->GetCheck() ? 1 : 0)) {
        Trace("settings.json: \"%s\" not stored\n", kUpdateCheckSetting);
    }
}

void CSetWnd::OnAutostartBox() {
    auto* box = dynamic_cast<CCheckBoxUI*>(m_pm.FindControl(kAutostartBox));
    if (box == nullptr) return;
    const bool wanted = box->GetCheck();
    // An empty reason means the entry was changed; any text is the failure reason shown to the
    // user.
    const std::string reason = m_options.autostart->Set(wanted);
    if (reason.empty()) return;
    Trace("autostart entry not changed: %s\n", reason.c_str());
    // Back to what is on disk, without asking for the change again.
    box->SetCheck(!wanted, false);
    const std::string text =
        CResourceManager::GetInstance().GetText("setwnd_autostart_failed") + reason;
    CMsgWnd::MessageBox(GetHWND(), "", text, m_scale, false, CMsgWnd::Buttons::ConfirmOnly);
}

void CSetWnd::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    const std::string& name = sender->GetName();
    // The close button and "laterbtn" both close through TryClose with IDCANCEL; SystemCommandOf
    // gives 0 for a control that is not a title button.
    if (sender == m_title.close || sender == m_laterButton) {
        TryClose(IDCANCEL);
    } else if (const WParam command = m_title.SystemCommandOf(sender)) {
        SendMessage(WM_SYSCOMMAND, command, 0);
    } else if (EqualsNoCase(name, "set_in_update_wnd_btn")) {
        if (CControlUI* tip = m_pm.FindControl("update_tishi_layout")) tip->SetVisible(false);
        // After the tip is hidden, the client size goes back to the scaled kWidth by kHeight.
        ResizeClient(m_pm.Scale(kWidth), m_pm.Scale(kHeight));
    } else if (EqualsNoCase(name, "update_fw_and_ap")) {
        if (m_tabs != nullptr) m_tabs->SelectItem(1);
    } else if (EqualsNoCase(name, "update_OK_btn")) {
        OnUpdateOk();
    }
    // "menubtn" and "homepage_btn" have nothing to do.
}

bool CSetWnd::MayClose() const {
    // Scans every item; with no items the window may always close.
    for (const CUpdateInfoListItemUI* item : Items()) {
        if (item->GetState() == kItemWaiting || item->GetState() == kItemDownloading) return false;
    }
    return true;
}

void CSetWnd::TryClose(uint32_t result) {
    // Refused before anything stops: a refused close leaves the work running.
    if (!MayClose()) {
        Trace("settings window: close refused while downloading\n");
        return;
    }
    Close(result);
}

LResult CSetWnd::OnClose(uint32_t, WParam, LParam, bool& handled) {
    // Marking the close handled swallows it; otherwise the work stops and the base handling goes
    // on.
    if (!MayClose()) {
        handled = true;
        return 0;
    }
    if (m_work != nullptr) m_work->Stop();
    handled = false;
    return 0;
}

LResult CSetWnd::OnSysCommand(uint32_t message, WParam wParam, LParam lParam, bool& handled) {
    // The window manager's close closes this window, never the program.
    if (wParam == SC_CLOSE) {
        handled = true;
        TryClose(IDCANCEL);
        return 0;
    }
    return WindowImplBase::OnSysCommand(message, wParam, lParam, handled);
}

void CSetWnd::OnDpiChanged(int dpi, LParam suggested) {
    // An unlisted dpi changes nothing here, unlike CheckedScale, which substitutes 96.
    if (std::find(kScales.begin(), kScales.end(), dpi) == kScales.end()) {
        Trace("SET_WND DPI SET ERROR");
        return;
    }
    m_scale = dpi;
    m_pm.SetDPI(dpi);
    m_pm.ResetDPIAssets();
    // suggested is read as a pointer to the proposed Rect; when it is 0 only the DPI and assets
    // change.
    if (const auto* rect = reinterpret_cast<const Rect*>(suggested)) {
        ResizeClient(rect->Width(), rect->Height());
    }
    m_pm.NeedUpdate();
}

LResult CSetWnd::HandleCustomMessage(uint32_t message, WParam wParam, LParam lParam,
                                     bool& handled) {
    // Registered once, on the first message this window handles.
    static const uint32_t relay = RegisterWindowMessage(kSettingsRelayMessage);
    handled = true;
    if (message == relay) {
        OnRelay(wParam, lParam);
    } else if (message == kMsgSetWndReports) {
        TakeReports();
    } else if (message == kMsgLanguageChanged) {
        // State 4's text carries the date after the language's words.
        if (m_state == kSetWndCurrent) {
            // Cleared first so the state is set again from a different value and its text is
            // rebuilt.
            m_state = -1;
            SetState(kSetWndCurrent);
        }
        m_pm.NeedUpdate();
        m_pm.Invalidate();
    } else if (message == WM_DPICHANGED) {
        // Only the low 16 bits of wParam are taken as the new dpi.
        OnDpiChanged(static_cast<int>(wParam & 0xFFFF), lParam);
    } else {
        handled = false;
    }
    return 0;
}

void CSetWnd::OnFinalMessage(WindowHandle handle) {
    // Destroyed without WM_CLOSE (the owner went first): the workers still end.
    if (m_work != nullptr) m_work->Stop();
    WindowImplBase::OnFinalMessage(handle);
    // The object is gone after this line; nothing may use it afterwards.
    delete this;
}

}  // namespace warden
