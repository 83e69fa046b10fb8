/*
 * A device list entry: a horizontal layout holding a selection option that carries the device
 * picture, a synchronisation box and a name label, bound to one COrmandelUSBDevice. Each entry
 * takes a process-wide serial and registers itself under it in a UI-thread map. Through that
 * serial, code holding only the entry can post timer requests and long-write reports to the paint
 * window, and FromSerial resolves them there, dropping those for destroyed entries. The connect
 * timer brings the device up: OnConnected, a profile write, the preview and power polling. The
 * preview timer looks at the colours, sleeps while nothing changes and stops when nobody can see
 * the entry.
 */
#include "panels/CDeviceOptionUI.h"

#include <unordered_map>
#include <utility>

#include "devices/COrmandelUSBDevice.h"
#include "devices/DeviceEvents.h"
#include "panels/DeviceIconTable.h"
#include "platform/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"
#include "ui/Host.h"
#include "ui/MessageQueue.h"
#include "ui/controls/CLabelUI.h"
#include "ui/controls/COptionUI.h"

namespace warden {

namespace {

// These names are looked up only inside this entry's own subtree.
constexpr std::string_view kSelectName = "device_select";
constexpr std::string_view kSynchroName = "synchro_device_select";
constexpr std::string_view kNameLabel = "device_select_name";
// The preview looks at the device's colours when the device reports a
// change (WakePreview), and once a display frame while changes keep coming; it sleeps
// as soon as a look finds nothing new. A still effect costs no wake-up, an
// animated one a look per step of its own pace, never faster than the
// frame tick.
constexpr uint32_t kPowerPeriodMs = 5000;

// Live entries by serial; touched on the UI thread only.
std::unordered_map<uint64_t, CDeviceOptionUI*>& LiveEntries() {
    // A function-local static, so the map exists before the first entry registers itself.
    static std::unordered_map<uint64_t, CDeviceOptionUI*> entries;
    return entries;
}

uint64_t NextSerial() {
    static std::atomic<uint64_t> serial{0};
    // Pre-increment from 0 makes the first serial 1. Serials are not reused, so a late message for
    // a destroyed entry cannot reach a newer entry.
    return ++serial;
}

std::string IconPath(std::string_view base, std::string_view suffix) {
    return std::string(kDeviceIconFolder) + std::string(base) + std::string(suffix);
}

}  // namespace

CDeviceOptionUI::CDeviceOptionUI() : m_serial(NextSerial()) {
    // The entry starts with the unknown-device pictures until SetDeviceKind finds a row.
    const DeviceIconRow& row = kUnknownDeviceIcon;
    m_normalImage = IconPath(row.imageBase, kIconNormalSuffix);
    m_selectedImage = IconPath(row.imageBase, kIconSelectedSuffix);
    m_synchroNormalImage = IconPath(row.imageBase, kIconSynchroNormalSuffix);
    m_synchroSelectedImage = IconPath(row.imageBase, kIconSynchroSelectedSuffix);
    LiveEntries()[m_serial] = this;
}

CDeviceOptionUI::~CDeviceOptionUI() {
    // The entry unregisters first, so later messages for this serial find nothing; then it lets go
    // of its device.
    LiveEntries().erase(m_serial);
    SetDevice(nullptr);
}

std::string_view CDeviceOptionUI::GetClass() const {
    return "DeviceOptionUI";
}

void* CDeviceOptionUI::GetInterface(std::string_view name) {
    if (name == "DeviceOption") return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CDeviceOptionUI::DoInit() {
    CHorizontalLayoutUI::DoInit();
    // The handle goes into the atomic m_window, from which StartDeviceTimer and ReportLongWrite
    // post; while it is 0 those posts are dropped.
    if (m_pManager != nullptr) m_window.store(m_pManager->GetPaintWindowHandle());
    // Earlier ApplyPictures calls did nothing without a manager, so the pictures are applied here.
    ApplyPictures();
}

COptionUI* CDeviceOptionUI::SelectOption() const {
    if (m_pManager == nullptr) return nullptr;
    // The const_cast is there because the lookup takes a non-const root; the result is null when
    // there is no manager or the control is not an option.
    return dynamic_cast<COptionUI*>(
        m_pManager->FindSubControlByName(const_cast<CDeviceOptionUI*>(this), kSelectName));
}

COptionUI* CDeviceOptionUI::SynchroOption() const {
    if (m_pManager == nullptr) return nullptr;
    return dynamic_cast<COptionUI*>(
        m_pManager->FindSubControlByName(const_cast<CDeviceOptionUI*>(this), kSynchroName));
}

void CDeviceOptionUI::SetDeviceKind(int kind, int variant) {
    m_kind = kind;
    m_variant = variant;
    const std::optional<DeviceIconRow> row = FindDeviceIcon(kind, variant);
    // Kind and variant are stored even without an icon row; the earlier pictures and tooltip then
    // stay.
    if (!row) return;
    m_normalImage = IconPath(row->imageBase, kIconNormalSuffix);
    m_selectedImage = IconPath(row->imageBase, kIconSelectedSuffix);
    m_synchroNormalImage = IconPath(row->imageBase, kIconSynchroNormalSuffix);
    m_synchroSelectedImage = IconPath(row->imageBase, kIconSynchroSelectedSuffix);
    if (COptionUI* select = SelectOption()) {
        select->SetToolTip(row->tooltipKey);
        select->SetResourceText(true);
    }
    ApplyPictures();
}

void CDeviceOptionUI::ApplyPictures() {
    COptionUI* select = SelectOption();
    if (select == nullptr) return;
    const bool synchro = IsSynchro();
    // Checking the synchronisation box swaps both pictures for the synchro pair. Hot and selected
    // share one picture, and disabled shares the normal one.
    const std::string& normal = synchro ? m_synchroNormalImage : m_normalImage;
    const std::string& selected = synchro ? m_synchroSelectedImage : m_selectedImage;
    select->SetAttribute("normalimage", normal);
    select->SetAttribute("hotimage", selected);
    select->SetAttribute("selectedimage", selected);
    select->SetAttribute("disabledimage", normal);
    select->Invalidate();
}

void CDeviceOptionUI::SetSynchro(bool synchro) {
    if (COptionUI* check = SynchroOption()) check->Selected(synchro);
    // The pictures are redone because ApplyPictures reads the box's state.
    ApplyPictures();
}

void CDeviceOptionUI::ShowSynchro(bool show) {
    if (COptionUI* check = SynchroOption()) check->SetVisible(show);
    ApplyPictures();
}

bool CDeviceOptionUI::IsSynchro() const {
    const COptionUI* check = SynchroOption();
    return check != nullptr && check->IsSelected();
}

void CDeviceOptionUI::SetSelected(bool selected) {
    if (COptionUI* select = SelectOption()) select->Selected(selected);
}

bool CDeviceOptionUI::IsSelected() const {
    const COptionUI* select = SelectOption();
    return select != nullptr && select->IsSelected();
}

void CDeviceOptionUI::SetName(std::string_view name) {
    if (m_pManager == nullptr) return;
    if (CControlUI* label = m_pManager->FindSubControlByName(this, kNameLabel)) {
        label->SetText(name);
    }
}

void CDeviceOptionUI::BindTab(std::string_view layoutName, int index) {
    m_bindTabLayout = layoutName;
    m_bindTabIndex = index;
}

void CDeviceOptionUI::BindPowerTab(std::string_view layoutName, int index) {
    m_powerTabLayout = layoutName;
    m_powerTabIndex = index;
}

void CDeviceOptionUI::SetGroup(std::string_view group) {
    if (COptionUI* select = SelectOption()) select->SetGroup(group);
}

void CDeviceOptionUI::SetTag(std::string_view text, int index) {
    // Empty text leaves the tag untouched; a negative index keeps the previous index.
    if (text.empty()) return;
    m_tagText = text;
    if (index >= 0) m_tagIndex = index;
}

void CDeviceOptionUI::SetDevice(COrmandelUSBDevice* device) {
    // The old device is detached only if it still points back at this entry, so a device already
    // attached to another entry keeps that attachment.
    if (m_device != nullptr && m_device->GetListEntry() == this) m_device->AttachListEntry(nullptr);
    m_device = device;
    if (m_device != nullptr) m_device->AttachListEntry(this);
}

void CDeviceOptionUI::StartConnectTimer() {
    if (m_pManager == nullptr) return;
    // m_connected stays false until the connect timer has written the profile.
    m_connected = false;
    m_pManager->SetTimer(this, device::kTimerConnect, device::kConnectDelayMs);
}

void CDeviceOptionUI::StopDeviceTimers() {
    // KillTimer without an id stops every timer of this entry. The preview flags are cleared so
    // that ResumePreview can start the preview again after the next connect.
    if (m_pManager != nullptr) m_pManager->KillTimer(this);
    m_previewRunning = false;
    m_previewAsleep = false;
    m_connected = false;
}

void CDeviceOptionUI::SetVisible(bool visible) {
    // CanShowPreview reads this flag.
    m_entryVisible = visible;
    CHorizontalLayoutUI::SetVisible(visible);
}

bool CDeviceOptionUI::CanShowPreview() const {
    if (!m_entryVisible || !IsSelected() || m_pManager == nullptr) return false;
    const CWindowWnd* window = m_pManager->GetPaintWindow();
    if (window == nullptr || !window->IsVisible()) return false;
    const NativeWindow* native = window->GetNative();
    // A window with no native object counts as not minimized.
    return native == nullptr || !native->IsMinimized();
}

void CDeviceOptionUI::ResumePreview() {
    if (m_previewRunning || !m_connected || m_device == nullptr || m_pManager == nullptr) return;
    // The device is told whether its preview is shown even when it is not.
    const bool shown = m_device->CommandChannel().IsOpen() && CanShowPreview();
    m_device->SetPreviewShown(shown);
    if (shown) {
        // m_previewRunning takes SetTimer's result, so a failed timer leaves the preview stopped
        // and a later ResumePreview tries again.
        m_previewRunning = m_pManager->SetTimer(this, device::kTimerPreview, kPreviewPeriodMs);
        m_previewAsleep = false;
    }
}

void CDeviceOptionUI::OnPreviewTick() {
    // The previews whose colours changed mark themselves for the next
    // display frame; the page is never repainted whole.
    const uint64_t changes = m_device->PreviewChanges();
    m_device->ShowLighting();
    ++m_previewLooks;
    const bool sleep = m_device->SleepPreviewUntilChange(changes);
    // The timer is killed only on the step into sleep and set again only on the step out of it.
    if (sleep && !m_previewAsleep) {
        m_pManager->KillTimer(this, device::kTimerPreview);
    } else if (!sleep && m_previewAsleep) {
        m_pManager->SetTimer(this, device::kTimerPreview, kPreviewPeriodMs);
    }
    m_previewAsleep = sleep;
    // Nobody sees the preview while the window is hidden or another page
    // is shown: stop until ResumePreview.
    if (!m_device->CommandChannel().IsOpen() || !CanShowPreview()) {
        m_pManager->KillTimer(this, device::kTimerPreview);
        m_previewRunning = false;
        m_previewAsleep = false;
        m_device->SetPreviewShown(false);
    }
}

void CDeviceOptionUI::OnPreviewWake() {
    // Only a running, sleeping preview gets an immediate look; an awake one will look at its next
    // tick anyway.
    if (m_previewRunning && m_previewAsleep && m_device != nullptr && m_pManager != nullptr)
        OnPreviewTick();
}

void CDeviceOptionUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_TIMER:
            OnDeviceTimer(static_cast<uint32_t>(event.wParam));
            return;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_BUTTONUP:
            // A click anywhere on the entry (its name, its status line, its
            // background) selects it, as one on the picture does; only the
            // synchronisation box keeps its own meaning.
            if (event.pSender != nullptr && event.pSender == SynchroOption()) break;
            if (event.Type == UIEVENT_BUTTONDOWN) {
                m_pressed = true;
            } else if (std::exchange(m_pressed, false) && m_rcItem.Contains(event.ptMouse)) {
                if (COptionUI* select = SelectOption()) select->Activate();
            }
            return;
        default:
            break;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CDeviceOptionUI::OnDeviceTimer(uint32_t id) {
    if (m_pManager == nullptr) return;
    // Every timer except the preview fires once: it is killed on arrival and set again where it is
    // needed. With no device the preview is killed too.
    if (id != device::kTimerPreview || m_device == nullptr) m_pManager->KillTimer(this, id);
    if (m_device == nullptr) {
        m_previewRunning = false;
        return;
    }
    switch (id) {
        case device::kTimerConnect:
            // A device that does not answer was waited on once already; its
            // synchronisation thread starts this timer again when it does.
            if (m_device->CommandChannel().IsUnresponsive()) break;
            m_device->OnConnected();
            // If OnConnected finds the device unresponsive, nothing is written and m_connected
            // stays false.
            if (m_device->CommandChannel().IsUnresponsive()) break;
            // A device that was away (unplugged, or the system slept) may
            // have lost or changed its settings: the profile's go back.
            m_device->WriteProfile({});
            m_connected = true;
            // Cleared so that ResumePreview starts the preview afresh instead of returning early.
            m_previewRunning = false;
            ResumePreview();
            if (m_device->GetPowerPanelMode() != 0) {
                m_pManager->SetTimer(this, device::kTimerPowerStatus, kPowerPeriodMs);
            }
            break;
        case device::kTimerPreview:
            OnPreviewTick();
            break;
        case device::kTimerReload:
            m_device->ReloadFromDevice();
            break;
        case device::kTimerReserved1:
            m_device->ReservedOperation1();
            break;
        case device::kTimerReserved2:
            m_device->ReservedOperation2();
            break;
        case device::kTimerPowerStatus:
            // Skipped while the device does not answer; polled again after.
            if (!m_device->CommandChannel().IsUnresponsive()) m_device->ReadPowerStatus();
            // Polling continues only while the mode is nonzero and the channel is open; once it
            // stops, the next connect starts it again.
            if (m_device->GetPowerPanelMode() != 0 && m_device->CommandChannel().IsOpen()) {
                m_pManager->SetTimer(this, device::kTimerPowerStatus, kPowerPeriodMs);
            }
            break;
        default:
            break;
    }
}

void CDeviceOptionUI::StartDeviceTimer(uint32_t id, uint32_t elapseMs) {
    const WindowHandle window = m_window.load();
    if (window == 0) return;
    // The id goes in the high 32 bits and the delay in the low 32; for example id 3 with 5000 ms
    // gives (3 << 32) | 5000.
    const LParam request = static_cast<LParam>((uint64_t{id} << 32) | elapseMs);
    if (!PostMessage(window, kMsgEntryTimerRequest, static_cast<WParam>(m_serial), request)) {
        Trace("device timer %u request dropped: window gone\n", id);
    }
}

void CDeviceOptionUI::WakePreview() {
    // The wake goes through the same message, so it runs on the UI thread as OnPreviewWake.
    StartDeviceTimer(device::kTimerPreview, kPreviewPeriodMs);
}

void CDeviceOptionUI::ReportLongWrite(const LongWriteEvent& event) {
    // The event is packed by PackLongWrite and posted with this entry's serial.
    const WindowHandle window = m_window.load();
    if (window == 0 ||
        !PostMessage(window, kMsgLongWrite, static_cast<WParam>(m_serial), PackLongWrite(event))) {
        Trace("long write report dropped: window gone\n");
    }
}

CDeviceOptionUI* CDeviceOptionUI::FromSerial(WParam serial) {
    // An unknown or already erased serial gives null.
    const auto found = LiveEntries().find(static_cast<uint64_t>(serial));
    return found != LiveEntries().end() ? found->second : nullptr;
}

bool CDeviceOptionUI::DeliverTimerRequest(WParam serial, LParam request) {
    CDeviceOptionUI* entry = FromSerial(serial);
    if (entry == nullptr) {
        Trace("device timer request for a gone entry dropped\n");
        return false;
    }
    const auto bits = static_cast<uint64_t>(request);
    const auto id = static_cast<uint32_t>(bits >> 32);
    const auto elapse = static_cast<uint32_t>(bits & 0xFFFFFFFFu);
    if (id == device::kTimerPreview) {
        // Only a sleeping preview restarts; a stopped one waits for ResumePreview.
        entry->OnPreviewWake();
        return true;
    }
    // Any other id sets a timer with the requested delay; the result is false when there is no
    // manager or SetTimer fails.
    return entry->m_pManager != nullptr && entry->m_pManager->SetTimer(entry, id, elapse);
}

}  // namespace warden
