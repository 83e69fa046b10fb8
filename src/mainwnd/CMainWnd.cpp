/*
 * Runs the program's main window. It builds its layout from XML sub-layouts, lives mostly hidden
 * in the tray, and scales itself to the screen. It turns notifications, tray clicks, timers and
 * window messages into calls on the devices, the notify router and the capture code. OnWindowInit
 * runs once at window-init and starts the workers. HandleCustomMessage first answers the messages
 * that must never be lost, then drops the rest while m_awake is false. WM_DESTROY shuts down in a
 * fixed order, and the destructor stops the workers again for a window deleted without it.
 */
#include "mainwnd/CMainWnd.h"

#include <atomic>

#include "devices/COrmandelUSBDevice.h"
#include "macros/CDeviceHook.h"
#include "mainwnd/FontTable.h"
#include "mainwnd/MainWndMessages.h"
#include "mainwnd/NotifyRouter.h"
#include "panels/CDeviceOptionUI.h"
#include "platform/Folders.h"
#include "platform/QueuedFileWriter.h"
#include "platform/RegisteredMessages.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "transport/CDeviceDiscovery.h"
#include "transport/DeviceIdOverrides.h"
#include "ui/CControlFactory.h"
#include "ui/CDialogBuilder.h"
#include "ui/CMenuWnd.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "ui/controls/CButtonUI.h"
#include "ui/controls/CContainerUI.h"
#include "widgets/CAboutWnd.h"

namespace warden {
namespace {

using namespace mainwnd;

// Hit testing for moving the frameless window by its caption area.
constexpr uint32_t kWmNcHitTest = 0x0084;
// Answers to kWmNcHitTest: client keeps the click for the controls, while caption lets the system
// drag the frameless window.
constexpr LResult kHtClient = 1;
constexpr LResult kHtCaption = 2;

// InitWindow stores the button named at position i in m_titleButtons[i], so the indices OnClick
// uses (kMin, kClose, kSet and the rest) must match these positions.
constexpr std::array<const char*, 9> kTitleButtonNames = {"closebtn", "maxbtn",       "restorebtn",
                                                          "minbtn",   "skinbtn",      "gamemodebtn",
                                                          "cloudbtn", "smarteyesbtn", "setbtn"};

constexpr const char* kNoDeviceOverlay = "No_device_Link";
constexpr const char* kAppIcon = "common/app_icon.svg";
constexpr const char* kLightStatus = "control_light_status";
constexpr const char* kLightControlOnKey = "main_light_control";
constexpr const char* kLightControlOffKey = "main_light_control_off";

// Scaling: the window's layout size at 96 dpi and the screens that get 144.
constexpr int kLayoutWidth = 1000;
constexpr int kLayoutHeight = 640;
// Both bounds must be exceeded: 1920 by 1080 gets 144, while 1500 by 1000 gets 96.
constexpr int kLargeScreenMinWidth = 1500;  // wider than this
constexpr int kLargeScreenMinHeight = 960;  // and taller than this
// RunScaling falls back to 96, and OnDpiChanged ignores a DPI outside this list.
constexpr std::array<int, 7> kAllowedScales{48, 72, 96, 120, 144, 168, 192};

// Sub-layouts the layouts name by class.
struct SubLayoutRow {
    std::string_view className;
    std::string_view file;
};
// CreateControl matches these names without regard to case and builds the named XML file in place
// of a control.
constexpr std::array<SubLayoutRow, 9> kSubLayouts{{
    {"DeviceProfileUI", "XML\\CustomControlXML\\DeviceProfile.xml"},
    {"LightSetControlUI", "XML\\CustomControlXML\\LightControl.xml"},
    {"Voice6533SetControlUI", "XML\\CustomControlXML\\Voice6533Control.xml"},
    {"MagicSetControlUI", "XML\\CustomControlXML\\MagicControl.xml"},
    {"KeySetControlUI", "XML\\CustomControlXML\\KeySetControl.xml"},
    {"MacroSetControlUI", "XML\\CustomControlXML\\MacroControl.xml"},
    {"MacroSetControlNarrowUI", "XML\\CustomControlXML\\MacroControlNarrow.xml"},
    {"ShootKeySetControlUI", "XML\\CustomControlXML\\ShootControl.xml"},
    {"VirtualSetControlUI", "XML\\CustomControlXML\\VirtualSet.xml"},
}};

// Set by InitWindow and cleared by OnDestroy; it is atomic so that MainWindowHandle can be read
// from threads other than the window's.
std::atomic<WindowHandle> g_mainWindow{0};

}  // namespace

CMainWnd::CMainWnd() : m_router(std::make_unique<CNotifyRouter>(*this)) {}

CMainWnd::~CMainWnd() {
    // A window destroyed without WM_DESTROY (its owner just deletes it) still
    // has running threads, which use members that die before m_workers.
    StopWorkerThreads();
    // InitWindow registered this window as the text query interface, so the manager must not keep
    // a pointer to it.
    CResourceManager::GetInstance().SetTextQueryInterface(nullptr);
    // A tray menu still open would outlive the window it reports to.
    if (auto* open = dynamic_cast<CMenuWnd*>(CWindowWnd::FromHandle(m_trayMenu))) {
        open->DestroyMenu();
    }
}

WindowHandle CMainWnd::MainWindowHandle() {
    return g_mainWindow.load();
}

CControlUI* CMainWnd::CreateControl(std::string_view className) {
    // Sub-layouts come first, so a class named in kSubLayouts is always built as an XML tree,
    // never as a factory control.
    for (const SubLayoutRow& row : kSubLayouts) {
        if (EqualsNoCase(row.className, className)) {
            CDialogBuilder builder;
            return builder.Create(row.file, this, &m_pm);
        }
    }
    const std::string name(className);
    // Other classes try "C<name>UI" and then "C<name>": "Button" asks for "CButtonUI" first.
    if (CControlUI* control = CControlFactory::GetInstance()->CreateControl("C" + name + "UI")) {
        return control;
    }
    return CControlFactory::GetInstance()->CreateControl("C" + name);
}

void CMainWnd::InitWindow() {
    Trace("InitWindow");
    auto& resources = CResourceManager::GetInstance();
    resources.SetTextQueryInterface(this);
    ObserverImpl::Instance().AddReceiver(this);
    if (!resources.LoadLanguage("lan_cn.xml")) Trace("language file lan_cn.xml not loaded\n");
    for (size_t i = 0; i < kTitleButtonNames.size(); ++i) {
        // dynamic_cast leaves a null entry for a missing control or one that is not a button, and
        // OnClick then never matches it.
        m_titleButtons[i] = dynamic_cast<CButtonUI*>(m_pm.FindControl(kTitleButtonNames[i]));
    }
    // From here on, MainWindowHandle returns this window.
    g_mainWindow = GetHWND();
    m_selfTarget = std::make_unique<WindowMessageTarget>(GetHWND());
    CreateDeviceHook();
    WatchFileWrites(true);
    const std::string icon = CPaintManagerUI::ResolvePath(kAppIcon);
    SetIcon(icon);
    // Tray clicks come back as kMsgTray and reach OnTrayMouse.
    m_trayIcon.CreateTrayIcon(GetHWND(), icon, folders::kProductName, kMsgTray);
}

void CMainWnd::ApplyFonts(std::string_view face) {
    m_pm.RemoveAllFonts();
    CPaintManagerUI::RemoveAllSharedFonts();
    for (const auto& row : kFontTable) {
        // A row with a negative id sets the default font; every other row is added under its id.
        if (row.id < 0) {
            m_pm.SetDefaultFont(face, row.size, row.bold, row.underline, false, true);
        } else {
            m_pm.AddFont(row.id, face, row.size, row.bold, row.underline, false, true);
        }
    }
}

void CMainWnd::OnWindowInit() {
    // 1. Other programs driving the lighting learn that this one does.
    BroadcastLightControl(1);
    // 2. The language (and its faces): the user's choice, else the locale's.
    StartLanguage();
    RestoreSkin();
    // 3. The catalogue, with the user's USB ids for the rows that have none.
    if (auto ids = SettingsStore::User().GetStringMap(std::string(kDeviceIdsSetting))) {
        // The overrides are loaded before CSlotTable is built below.
        DeviceIdOverrides::Load(*ids);
    }
    m_slots = std::make_unique<CSlotTable>();
    // 4. One page per kind whose class exists.
    BuildPages();
    // 5. The screen, handed to every send of a device's settings.
    if (NativeWindow* native = GetNative()) {
        const Rect monitor = native->GetMonitorRect();
        m_screenWidth = monitor.Width();
        m_screenHeight = monitor.Height();
    }
    // 6. The window waits in the tray until the user (or an arrival) shows it.
    ShowWindow(false, true);
    // 7, 8. Discovery and synchronised lighting.
    StartWorkers();
    // 9.
    SetTimer(kTimerScaling, kTimerScalingMs);
    // Set just before the overlay update, which is the last step.
    m_windowInitialised = true;
    UpdateNoDeviceOverlay();
}

void CMainWnd::UpdateNoDeviceOverlay() {
    // With no visible entry the overlay is shown and the header and pages are hidden; otherwise
    // the reverse.
    const bool none = VisibleEntryCount() == 0;
    if (CControlUI* overlay = m_pm.FindControl(kNoDeviceOverlay)) {
        // Traced only when the visibility actually changes.
        if (overlay->IsVisible() != none)
            Trace("%s %s\n", kNoDeviceOverlay, none ? "shown" : "hidden");
        overlay->SetVisible(none);
    }
    if (CControlUI* header = m_pm.FindControl("tab_header_device")) header->SetVisible(!none);
    // With no device the overlay stands alone: a page left behind it would
    // show its controls through the overlay's picture and text.
    if (CControlUI* pages = m_pm.FindControl("device_switch")) pages->SetVisible(!none);
}

void CMainWnd::Notify(TNotifyUI& msg) {
    // Every notification except timers is traced.
    if (msg.sType != DUI_MSGTYPE_TIMER) {
        Trace("%s %s\n", msg.sType.c_str(), msg.pSender ? msg.pSender->GetName().c_str() : "");
    }
    // Window-init runs the start-up sequence instead of routing; every other notification goes to
    // RouteNotification.
    if (msg.sType == DUI_MSGTYPE_WINDOWINIT) {
        OnWindowInit();
    } else {
        RouteNotification(msg);
    }
    // These two notifications are kept from the base class's handling.
    if (msg.sType == "click_wpremove" || msg.sType == "click_wpedit") return;
    WindowImplBase::Notify(msg);
}

void CMainWnd::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    if (sender == m_titleButtons[kMin]) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (sender == m_titleButtons[kMax]) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (sender == m_titleButtons[kRestore]) {
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (sender == m_titleButtons[kClose]) {
        // The close button hides the window to the tray, and the program keeps running.
        HideToTray();
    } else if (sender == m_titleButtons[kSet]) {
        OpenSettings(false);
    } else if (sender == m_titleButtons[kSkin]) {
        OpenSkinFrame();
    }
}

void CMainWnd::HideToTray() {
    // A box of ours must not stay up over a window that is gone.
    if (const WindowHandle about = CAboutWnd::OpenHandle())
        warden::PostMessage(about, WM_CLOSE, IDCANCEL, 0);
    CloseSettings();
    // Without a tray (some desktops have none) a hidden window could only be
    // brought back by starting the program again: minimise it instead.
    if (m_trayIcon.IsVisible()) {
        ShowWindow(false, false);
    } else {
        Trace("no tray icon: minimising instead of hiding\n");
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

void CMainWnd::BringToFront() {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ShowWindow(true, true);
    // Topmost lifts the window above the others; kTimerTopmostPulse clears it again in OnTimer,
    // leaving the window active but not always on top.
    if (NativeWindow* native = GetNative()) {
        native->SetTopmost(true);
        native->Activate();
        SetTimer(kTimerTopmostPulse, kTimerTopmostPulseMs);
    }
    OnShown();
}

void CMainWnd::OnShown() {
    for (CDeviceOptionUI* entry : Entries()) entry->ResumePreview();
    // A settings request made while the window was hidden is posted once it shows.
    if (m_settingsPending) PostMessage(kMsgOpenSettings, 0, 0);
}

void CMainWnd::OnTrayMouse(LParam mouseMessage) {
    if (mouseMessage == kTrayLeftButtonUp) {
        UpdateNoDeviceOverlay();
        // A minimised window counts as hidden, so a left click restores it rather than hiding it.
        const bool shown = IsVisible() && !(GetNative() && GetNative()->IsMinimized());
        if (shown) {
            HideToTray();
        } else {
            RunScaling();
            // A click by the user ends the stay in the tray that the product message honours.
            m_stayInTray = false;
            BringToFront();
            m_pm.NeedUpdate();
            m_pm.Invalidate();
        }
    } else if (mouseMessage == kTrayRightButtonUp) {
        // The menu opens later, from OnTimer, not here.
        SetTimer(kTimerTrayMenu, kTimerTrayMenuMs);
    }
}

void CMainWnd::RunScaling() {
    NativeWindow* native = GetNative();
    if (native == nullptr) return;
    // Taken before the restore below, so a window that was minimised or hidden is not shown by the
    // rescale.
    const bool shown = IsVisible() && !native->IsMinimized();
    if (native->IsMinimized()) SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    const Rect monitor = native->GetMonitorRect();
    // Only 144 or 96 is chosen here; other scales come only through WM_DPICHANGED.
    int scale = monitor.Width() > kLargeScreenMinWidth && monitor.Height() > kLargeScreenMinHeight
                    ? 144
                    : 96;
    if (std::find(kAllowedScales.begin(), kAllowedScales.end(), scale) == kAllowedScales.end()) {
        Trace("MAIN_WND DPI SET ERROR");
        scale = 96;
    }
    m_scale = scale;
    // Assets are rebuilt only when the scale changed, while the resize and centring happen every
    // time.
    if (m_pm.GetDPI() != scale) {
        m_pm.SetDPI(scale);
        m_pm.ResetDPIAssets();
    }
    // The layout's 1000 by 640 at 96 dpi, scaled to the current DPI.
    ResizeClient(m_pm.Scale(kLayoutWidth), m_pm.Scale(kLayoutHeight));
    CenterWindow();
    ShowWindow(shown, false);
    m_pm.NeedUpdate();
    m_pm.Invalidate();
}

bool CMainWnd::OnTrayCommand(const std::string& name) {
    // An unknown name returns false, so HandleCustomMessage hands it to the router.
    if (name == "exit") {
        Close(IDOK);
    } else if (name == "about_menu") {
        // The window is shown before the about box opens over it.
        BringToFront();
        CAboutWnd::Open(GetHWND(), WARDEN_VERSION);
    } else if (name == "setwnd_menu") {
        BringToFront();
        OpenSettings(false);
    } else {
        return false;
    }
    return true;
}

void CMainWnd::OnTimer(uint32_t id) {
    // Every timer is killed first, so each SetTimer gives exactly one call here; repeating a timer
    // means setting it again.
    KillTimer(id);
    switch (id) {
        case kTimerScaling:
            RunScaling();
            break;
        case kTimerTrayMenu:
            OpenTrayMenu();
            break;
        case kTimerTopmostPulse:
            if (NativeWindow* native = GetNative()) {
                native->SetTopmost(false);
                native->Activate();
            }
            break;
        case kTimerProfileSwitch:
            m_router->OnProfileSwitchTimer();
            break;
        case kTimerCaptureWatch:
            OnCaptureWatch();
            break;
        default:
            break;
    }
}

void CMainWnd::OpenTrayMenu() {
    // Only one tray menu is open at a time: an open one is destroyed first.
    if (auto* open = dynamic_cast<CMenuWnd*>(CWindowWnd::FromHandle(m_trayMenu))) {
        open->DestroyMenu();
    }
    // Without a host, the menu opens at 0,0.
    const Point cursor = GetHost() ? GetHost()->GetCursorPos() : Point{};
    CMenuWnd* menu = CMenuWnd::CreateMenu("menu.xml", cursor, &m_pm);
    // Holds 0 when the menu could not be made, so the next open and the destructor find nothing to
    // destroy.
    m_trayMenu = menu != nullptr ? menu->GetHWND() : 0;
}

void CMainWnd::BroadcastLightControl(int flag) {
    // Does nothing until a broadcaster is set.
    if (m_broadcastLightControl) m_broadcastLightControl(flag);
}

void CMainWnd::SetLightControl(int flag) {
    m_lightControl = flag;
    if (CControlUI* status = m_pm.FindControl(kLightStatus)) {
        // The status shows a language key, the on key for any non-zero flag.
        status->SetText(flag != 0 ? kLightControlOnKey : kLightControlOffKey);
    }
    TellDevicesLightControl(flag);
}

void CMainWnd::TellDevicesLightControl(int flag) {
    // Any non-zero flag enables light output.
    ForEachDevice([flag](COrmandelUSBDevice& device) { device.SetLightOutputEnabled(flag != 0); });
}

void CMainWnd::TellDevicesPointerInside(bool inside) {
    // The device base keeps no focus state yet; the window keeps it.
    m_pointerInside = inside;
}

void CMainWnd::OnPowerBroadcast(WParam event) {
    // On resume, the user's light setting goes back to the devices and open devices reconnect; on
    // suspend, output is turned off whatever the setting.
    if (event == kPowerResumeAutomatic) {
        m_awake = true;
        TellDevicesLightControl(m_lightControl);
        // Whatever changed while asleep, every connected device reads its
        // state and gets its profile again (without taking the focus).
        for (CDeviceOptionUI* entry : Entries()) {
            COrmandelUSBDevice* device = entry->GetDevice();
            // Only devices whose command channel is still open are reconnected.
            if (device != nullptr && device->CommandChannel().IsOpen()) entry->StartConnectTimer();
        }
    } else if (event == kPowerSuspend) {
        m_awake = false;
        TellDevicesLightControl(0);
    }
}

bool CMainWnd::HandleAlwaysMessage(uint32_t message, WParam wParam, LParam lParam,
                                   LResult& result) {
    // Registered once, on the first message; every program that registers the same name gets the
    // same number.
    static const uint32_t productMessage = RegisterWindowMessage(kProductMessage);
    static const uint32_t lightRequest = RegisterWindowMessage(kLightingRequestMessage);
    result = 0;
    if (message == productMessage) {
        Trace("软件标示 %d，%xd%xd", message, static_cast<unsigned>(wParam),
              static_cast<unsigned>(lParam));
        UpdateNoDeviceOverlay();
        // When lParam is 0 and no check is due yet, an update check is requested.
        if (lParam == 0 && !m_updateCheckDue) RequestUpdateCheck();
        // Discovery's first pass posts it with lParam 0; a second start of
        // the program with 1, and only the user's start leaves the tray.
        if (m_stayInTray && lParam == 0) return true;
        m_stayInTray = false;
        BringToFront();
        return true;
    }
    if (message == lightRequest) {
        // Only wParam 1 with lParam 0 or 1 changes the light control; anything else is swallowed.
        if (wParam == 1 && (lParam == 0 || lParam == 1)) SetLightControl(static_cast<int>(lParam));
        return true;
    }
    switch (message) {
        case WM_ACTIVATE:
            // A non-zero wParam means the window was activated.
            m_windowActive = wParam != 0;
            TellDevicesPointerInside(m_windowActive);
            return true;
        case WM_MOUSELEAVE:
        case WM_MOUSEHOVER:
            TraceText(message == WM_MOUSELEAVE ? "鼠标移出" : "鼠标移入");
            // Hover and leave count only while the window is inactive; while it is active,
            // WM_ACTIVATE decides.
            if (!m_windowActive) TellDevicesPointerInside(message == WM_MOUSEHOVER);
            return true;
        case WM_POWERBROADCAST:
            OnPowerBroadcast(wParam);
            return true;
        // Arrivals and removals change the slot table whether or not the
        // system sleeps, so they are never dropped.
        case UWM_DEVICE_ARRIVED:
            OnDeviceArrived(static_cast<size_t>(wParam));
            return true;
        case UWM_DEVICE_REMOVED:
            OnDeviceRemoved(static_cast<size_t>(wParam));
            return true;
        case kMsgEntryTimerRequest:
            CDeviceOptionUI::DeliverTimerRequest(wParam, lParam);
            return true;
        // Counted whether awake or not, so that the overlay never stays.
        case kMsgLongWrite:
            OnLongWrite(wParam, UnpackLongWrite(lParam));
            return true;
        default:
            // False lets HandleCustomMessage go on to the messages handled only while awake.
            return false;
    }
}

LResult CMainWnd::HandleCustomMessage(uint32_t message, WParam wParam, LParam lParam,
                                      bool& handled) {
    LResult result = 0;
    if (message == WM_DESTROY) {
        Trace("退出测试");
        // A recording ends saved before anything else goes.
        StopCapture("window closing");
        m_deviceHook.reset();
        StopWorkers();
        CloseAllDevices();
        // The profiles saved last reach the disk before the program ends.
        WatchFileWrites(false);
        FileWrites().Flush(kFileFlushBoundMs);
        // The controls die in tree order next: whichever of an entry and its
        // device goes first, the other must no longer point at it.
        for (CDeviceOptionUI* entry : Entries()) entry->SetDevice(nullptr);
        PostQuitMessage(0);
        handled = true;
        return 0;
    }
    // Handled for every point, so the default frame hit test never runs.
    if (message == kWmNcHitTest) {
        handled = true;
        const Rect window = GetWindowRect();
        // lParam holds screen coordinates, which are made relative to the window's top-left
        // corner.
        const Point pt{LParamX(lParam) - window.left, LParamY(lParam) - window.top};
        const Rect caption = m_pm.GetCaptionRect();
        const Rect client = GetClientRect();
        // A caption rectangle's bottom counts from the top of the window.
        const Rect area{client.left + caption.left, client.top + caption.top,
                        client.right - caption.right, client.top + caption.bottom};
        // With client 0,0,1000,640 and caption 0,0,0,40, rows 0 to 39 across the full width form
        // the caption area; everything outside it is client.
        if (!area.Contains(pt)) return kHtClient;
        CControlUI* control = m_pm.FindControl(pt);
        // A button inside the caption area keeps its clicks, and any other spot there drags the
        // window.
        const bool takesInput = control != nullptr && control->GetInterface("Button");
        return takesInput ? kHtClient : kHtCaption;
    }
    if (HandleAlwaysMessage(message, wParam, lParam, result)) return result;
    // While asleep, every other message is answered with 0 and dropped.
    if (!m_awake.load()) return 0;
    switch (message) {
        case WM_DISPLAYCHANGE:
            TraceText("显示器分辨率发生变化");
            m_displayChanged = true;
            RunScaling();
            return 0;
        case WM_TIMER:
            // WM_TIMER is handled here, not by the base class.
            OnTimer(static_cast<uint32_t>(wParam));
            handled = true;
            return 0;
        case kMsgTray:
            OnTrayMouse(lParam);
            return 0;
        case WM_MENUCLICK: {
            handled = true;
            const auto* command = reinterpret_cast<const MenuCmd*>(wParam);
            // The name is copied before ReleaseCmd, so the command is not read after it is handed
            // back.
            const std::string name = command != nullptr ? command->szName : std::string();
            CMenuWnd::ReleaseCmd(wParam);
            // Tray commands come first, and any other menu name goes to the router.
            if (!name.empty() && !OnTrayCommand(name)) m_router->RouteMenuCommand(name);
            return 0;
        }
        case kMsgDpiTrace:
            TraceText("界面 DPI 1发生变化");
            return 0;
        case kMsgShowProgress:
            ShowProgress(true);
            return 0;
        case WM_DPICHANGED:
            // The low word of wParam carries the new DPI; lParam points at the suggested window
            // rectangle.
            OnDpiChanged(static_cast<int>(wParam & 0xFFFF), lParam);
            return 0;
        case kMsgLanguageChanged:
            OnLanguagePicked(wParam);
            return 0;
        case kMsgKeyCaptureHook:
            OnKeyCaptureHook(wParam);
            return 0;
        case WM_SHOWWINDOW:
            // Hiding the window ends a capture, as closing the window or locking the session does.
            if (wParam == 0) StopCapture("window hidden");
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // handled is the capture's answer, so keys the capture does not take reach the base
            // handler.
            handled = CaptureWindowKey(message, wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            handled = CaptureWindowButton(message, lParam);
            return 0;
        case kMsgSessionLocked:
            StopCapture("session locked");
            return 0;
        case kMsgFileWriteFailed:
            OnFileWriteFailed();
            return 0;
        case kMsgOpenSettings:
            OnUpdateFound();
            return 0;
        case kMsgClearUpdateMark:
            if (m_titleButtons[kSet] != nullptr)
                m_titleButtons[kSet]->SetAttribute("foreimage", "");
            return 0;
        default:
            // Settings relay messages are tried first; only the rest are compared with the hook
            // messages.
            if (!ForwardSettingsRelay(message, wParam, lParam)) {
                RouteHookMessage(message, wParam, lParam);
            }
            return 0;
    }
}

void CMainWnd::OnDpiChanged(int dpi, LParam suggested) {
    TraceText("界面 DPI 发生变化");
    if (std::find(kAllowedScales.begin(), kAllowedScales.end(), dpi) == kAllowedScales.end()) {
        Trace("DPI %d is not a scale of ours: ignored\n", dpi);
        return;
    }
    m_scale = dpi;
    m_pm.SetDPI(dpi);
    m_pm.ResetDPIAssets();
    // A zero lParam leaves the size as it is.
    if (const auto* rect = reinterpret_cast<const Rect*>(suggested)) {
        ResizeClient(rect->Width(), rect->Height());
    }
    CenterWindow();
    m_pm.NeedUpdate();
}

void CMainWnd::RouteHookMessage(uint32_t message, WParam wParam, LParam lParam) {
    // Registered once, with index i matching kHookMessages[i].
    static const std::array<uint32_t, kHookMessages.size()> numbers = [] {
        std::array<uint32_t, kHookMessages.size()> registered{};
        for (size_t i = 0; i < kHookMessages.size(); ++i)
            registered[i] = RegisterWindowMessage(kHookMessages[i].name);
        return registered;
    }();
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (message == numbers[i]) {
            // The router gets the message's own id from kHookMessages, not the registered number,
            // which can differ between sessions.
            m_router->RouteHookMessage(kHookMessages[i].message, wParam, lParam);
            return;
        }
    }
}

LResult CMainWnd::OnDestroy(uint32_t message, WParam wParam, LParam lParam, bool& handled) {
    m_trayIcon.DeleteTrayIcon();
    PostQuitMessage(0);
    g_mainWindow = 0;
    WindowImplBase::OnDestroy(message, wParam, lParam, handled);
    // handled ends false whatever the base class set.
    handled = false;
    return 0;
}

}  // namespace warden
