// Device pages: one page and one list entry per device kind, built once at
// "windowinit"; arrivals and removals of the discovery thread open and close
// the devices' connections and show and hide their entries; the device list
// is navigated here.

#include "audio/CMpDevicePowerUI.h"
#include "devices/COrmandelUSBDevice.h"
#include "devices/IPowerPanel.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/MainWndMessages.h"
#include "panels/CDeviceOptionUI.h"
#include "platform/QueuedFileWriter.h"
#include "platform/Trace.h"
#include "transport/DeviceIdOverrides.h"
#include "transport/DeviceKindTable.h"
#include "transport/DeviceLayoutTable.h"
#include "ui/CDialogBuilder.h"
#include "ui/controls/CTabLayoutUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {

namespace {

// The container that holds every device's list entry; entries are found by asking each of its
// items for the "DeviceOption" interface, and items without it are skipped.
constexpr std::string_view kDeviceList = "device_select_layout";
constexpr std::string_view kDeviceSwitch = "device_switch";
constexpr std::string_view kPowerSwitch = "device_power_switch";
// Loaded once for each page that BuildPage builds, so each page gets its own power panel in the
// power switch.
constexpr std::string_view kPowerPanelLayout = "XML\\CustomControlXML\\MpDevicePower.xml";
// Set as the entry's tooltip when the command channel of an arrived device fails to open.
constexpr std::string_view kNoAccessKey = "device_no_access_text";
// Stored in m_syncFileBase and given to every device as its profile base name, so all pages share
// one base name.
constexpr std::string_view kSyncFileBase = "SyncLighting";
// SelectEntry offers the synchro choice only when at least this many entries are visible, and
// clears every synchro check when fewer than this many visible entries are checked.
constexpr int kSynchroMinimum = 2;

// A receiver mouse is a mouse.
int PageKind(int kind) {
    // Every other kind passes through unchanged, so both mouse kinds share m_mice and count as the
    // same preferred kind.
    return kind == kKindWirelessMouse ? kKindMouse : kind;
}

// The interface role and path are not compared, so a notification slot matches the device built
// from the command slot of the same product; for example, a wireless-mouse notification slot
// matches a mouse device with the same vendor and product ids.
bool SameDevice(const DeviceCatalogueEntry& a, const DeviceCatalogueEntry& b) {
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           PageKind(a.deviceKind) == PageKind(b.deviceKind);
}

}  // namespace

// Gives 0 when no visible entry is selected.
int CMainWnd::SelectedPageKind() const {
    const COrmandelUSBDevice* selected = SelectedDevice();
    return selected != nullptr ? PageKind(selected->GetDeviceKind()) : 0;
}

// Unknown kinds give nullptr; a wireless mouse goes to m_mice through PageKind.
std::vector<COrmandelUSBDevice*>* CMainWnd::ListOfKind(int kind) {
    switch (PageKind(kind)) {
        case kKindKeyboard:
            return &m_keyboards;
        case kKindMouse:
            return &m_mice;
        case kKindMousePad:
            return &m_mousePads;
        case kKindHeadset:
            return &m_headsets;
        default:
            return nullptr;
    }
}

// The const_cast lets the const path reuse ListOfKind without writing to any list. Unknown kinds
// get a shared empty list, so callers can loop without a null check.
const std::vector<COrmandelUSBDevice*>& CMainWnd::DevicesOfKind(int kind) const {
    static const std::vector<COrmandelUSBDevice*> none;
    const auto* list = const_cast<CMainWnd*>(this)->ListOfKind(kind);
    return list != nullptr ? *list : none;
}

void CMainWnd::ForEachDevice(const std::function<void(COrmandelUSBDevice&)>& visit) const {
    // The visiting order is mice, keyboards, mouse pads, then headsets.
    for (const auto* list : {&m_mice, &m_keyboards, &m_mousePads, &m_headsets}) {
        for (COrmandelUSBDevice* device : *list) visit(*device);
    }
}

// --- Building ----------------------------------------------------------------

void CMainWnd::BuildPages() {
    // Set before any page is built, because BuildPage hands this value to each device.
    m_syncFileBase = kSyncFileBase;
    // For each kind row (as adjusted by EffectiveKindRow), only the first catalogue slot matching
    // vendor, product, kind and role builds a page; the break keeps it to at most one page per
    // row.
    for (size_t row = 0; row < kDeviceKinds.size(); ++row) {
        const DeviceKindRow kind = EffectiveKindRow(kDeviceKinds[row]);
        for (size_t index = 0; index < m_slots->Size(); ++index) {
            const DeviceCatalogueEntry slot = m_slots->At(index);
            if (slot.vendorId == kind.vendorId && slot.productId == kind.productId &&
                slot.deviceKind == kind.deviceKind && slot.interfaceRole == kind.interfaceRole) {
                BuildPage(row, index);
                break;
            }
        }
    }
}

// kindRow indexes both kDeviceKinds and kDeviceLayouts, so the two tables must stay parallel row
// for row.
void CMainWnd::BuildPage(size_t kindRow, size_t catalogueIndex) {
    const DeviceCatalogueEntry slot = m_slots->At(catalogueIndex);
    const DeviceKindRow kind = EffectiveKindRow(kDeviceKinds[kindRow]);
    const DeviceLayoutRow& layout = kDeviceLayouts[kindRow];
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(kDeviceList));
    auto* pages = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kDeviceSwitch));
    auto* powers = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kPowerSwitch));
    // Without all three containers nothing is built, and the kind gets no page or entry.
    if (list == nullptr || pages == nullptr || powers == nullptr) {
        Trace("page of %s not built: the main layout lacks its containers\n", kind.kindName.data());
        return;
    }
    // The three controls stay owned by unique_ptr until every check has passed, so an early return
    // frees whichever ones were created.
    CDialogBuilder powerBuilder;
    std::unique_ptr<CControlUI> power(powerBuilder.Create(kPowerPanelLayout, this, &m_pm));
    CDialogBuilder entryBuilder;
    std::unique_ptr<CControlUI> entryControl(
        entryBuilder.Create(kind.optionLayoutFile, this, &m_pm));
    CDialogBuilder pageBuilder;
    std::unique_ptr<CControlUI> page(pageBuilder.Create(layout.layoutFile, this, &m_pm));
    auto* entry = entryControl
                      ? static_cast<CDeviceOptionUI*>(entryControl->GetInterface("DeviceOption"))
                      : nullptr;
    auto* device =
        page ? static_cast<COrmandelUSBDevice*>(page->GetInterface("OrmandelUSBDevice")) : nullptr;
    if (!power || entry == nullptr || device == nullptr) {
        // A kind whose class is not part of this build has no page.
        Trace("no page for %s (%s)\n", kind.kindName.data(), layout.layoutFile.data());
        return;
    }

    // Ownership moves to the power tab layout only here, after all checks have passed.
    CControlUI* powerPanel = power.release();
    powers->Add(powerPanel);
    m_powerPanels.push_back(powerPanel);
    // This may be null; the entry then gets power tab -1 (see below), and ShowPowerPanelOf hides
    // the power switch for it.
    auto* powerInterface = static_cast<IPowerPanel*>(powerPanel->GetInterface("PowerPanel"));
    if (auto* powerDisplay =
            static_cast<CMpDevicePowerUI*>(powerPanel->GetInterface("MpDevicePower")))
        powerDisplay->SetPowerKind(kind.deviceKind, kind.interfaceRole);

    device->SetLayoutFile(layout.layoutFile);
    device->SetMainWindow(m_selfTarget.get());
    // Each message key the device reports is shown in a confirm-only box over this window.
    device->SetMessageSink([this](std::string_view key) {
        CMsgWnd::MessageBox(GetHWND(), "", key, GetScale(), true, CMsgWnd::Buttons::ConfirmOnly);
    });
    device->SetKeyCount(layout.keyCount);
    device->SetZoneCount(layout.lightZoneCount);
    device->SetPowerPanelMode(layout.powerPanelMode);
    device->SetProfileBaseName(m_syncFileBase);
    device->SetDeviceFolderName(kind.kindName);
    device->AttachPowerPanel(powerInterface);
    device->SetCatalogueEntry(slot);
    device->SetPageType(kind.pageType);
    device->SetLightConfigBaseName(layout.lightConfigBaseName);
    // The page must be in the tab layout before BindTab below, since its tab index is read with
    // GetItemIndex.
    pages->Add(page.release());
    device->BindLayout();
    // From here on FindDevice, DevicesOfKind and ForEachDevice all see the device.
    ListOfKind(kind.deviceKind)->push_back(device);

    // The entry is added hidden (SetVisible(false) below) and is shown only when the device
    // arrives.
    list->Add(entryControl.release());
    entry->ShowSynchro(false);
    entry->SetGroup(kind.tabHeaderName);
    entry->BindTab(kDeviceSwitch, pages->GetItemIndex(device));
    entry->BindPowerTab(kind.powerSwitchName,
                        powerInterface != nullptr ? powers->GetItemIndex(powerPanel) : -1);
    entry->SetDeviceKind(kind.deviceKind, kind.interfaceRole);
    entry->SetVisible(false);
    entry->SetName(kind.kindName);
    entry->SetDevice(device);
    entry->SetTag(kind.kindName, kind.pageType);
}

// --- Arrival and removal -----------------------------------------------------

COrmandelUSBDevice* CMainWnd::FindDevice(const DeviceCatalogueEntry& slot) const {
    // Only the list of the slot's page kind is searched, and the match is decided by SameInterface
    // on the stored catalogue entry.
    for (COrmandelUSBDevice* device : DevicesOfKind(slot.deviceKind)) {
        if (device->GetCatalogueEntry().SameInterface(slot)) return device;
    }
    return nullptr;
}

// Linear scan over the list entries; gives null if no entry is bound to the device.
CDeviceOptionUI* CMainWnd::EntryOf(const COrmandelUSBDevice* device) const {
    for (CDeviceOptionUI* entry : Entries()) {
        if (entry->GetDevice() == device) return entry;
    }
    return nullptr;
}

// Out-of-range indexes are ignored. The command role opens the command channel and shows the
// entry. The notification role opens the notification channel of every device that SameDevice
// matches.
void CMainWnd::OnDeviceArrived(size_t index) {
    if (m_slots == nullptr || index >= m_slots->Size()) return;
    const DeviceCatalogueEntry slot = m_slots->At(index);
    Trace("device arrived: slot %zu, kind %u, role %u\n", index, unsigned{slot.deviceKind},
          unsigned{slot.interfaceRole});
    // Raising starts from whether the system is awake; a failed open can turn it off below.
    bool raise = m_awake.load();
    if (slot.interfaceRole == kRoleCommand) {
        COrmandelUSBDevice* device = FindDevice(slot);
        CDeviceOptionUI* entry = device != nullptr ? EntryOf(device) : nullptr;
        // A channel that is already open counts as opened without being opened again; OpenCommand
        // reports success only with 1.
        bool opened = device != nullptr && device->CommandChannel().IsOpen();
        if (device != nullptr && !opened) {
            opened = device->OpenCommand(slot) == 1;
            if (!opened) {
                // Access may come a moment later (udev sets the ACL after
                // the node appears): free the slot so that discovery claims
                // it again, and say what grants the access.
                Trace(
                    "device %s not opened; the udev rule 70-vdl-k42-warden.rules grants "
                    "access\n",
                    slot.devicePath.c_str());
                // Once the slot is released, discovery claims it again and this handler runs
                // again, which is how the open is retried.
                m_slots->Release(index);
                if (entry != nullptr) entry->SetToolTip(kNoAccessKey);
                // Retries are not worth raising the window each time.
                raise = raise && entry != nullptr && !entry->IsEntryVisible();
            }
        }
        // The entry is shown even when the open failed. It is selected if its kind is preferred,
        // if no entry was visible before this one (the count is taken before the call), or if
        // nothing is selected; so the first device to arrive is always selected.
        if (entry != nullptr) {
            const int position =
                static_cast<CContainerUI*>(m_pm.FindControl(kDeviceList))->GetItemIndex(entry);
            const bool preferred = PageKind(slot.deviceKind) == m_preferredKind;
            SelectEntry(position, true,
                        preferred || VisibleEntryCount() == 0 || SelectedEntry() == nullptr);
            // While the system sleeps the device is read on resume instead.
            if (opened && m_awake.load()) entry->StartConnectTimer();
        }
        // Only an open channel is reported on.
        if (opened) OnUpdateDeviceArrived(slot.deviceKind);
    } else if (slot.interfaceRole == kRoleNotification) {
        for (COrmandelUSBDevice* device : DevicesOfKind(slot.deviceKind)) {
            if (SameDevice(device->GetCatalogueEntry(), slot)) {
                device->OpenNotification(slot.devicePath);
            }
        }
    }
    // Staying in the tray overrides every reason to raise the window.
    if (raise && !m_stayInTray) BringToFront();
}

void CMainWnd::OnDeviceRemoved(size_t index) {
    if (m_slots == nullptr || index >= m_slots->Size()) return;
    // Any capture stops on any in-range removal, whatever the interface role.
    StopCapture("device removed");
    const DeviceCatalogueEntry slot = m_slots->At(index);
    Trace("device removed: slot %zu, kind %u, role %u\n", index, unsigned{slot.deviceKind},
          unsigned{slot.interfaceRole});
    // Losing the notification interface leaves the entry and the command channel as they are.
    if (slot.interfaceRole == kRoleNotification) {
        for (COrmandelUSBDevice* device : DevicesOfKind(slot.deviceKind)) {
            if (SameDevice(device->GetCatalogueEntry(), slot)) device->CloseNotification();
        }
        return;
    }
    if (slot.interfaceRole != kRoleCommand) return;
    COrmandelUSBDevice* device = FindDevice(slot);
    // A device whose command channel never opened is left untouched, so its entry keeps whatever
    // visibility it had.
    if (device == nullptr || !device->CommandChannel().IsOpen()) return;
    // The sync lighting mark is cleared before the channel closes.
    device->CommandChannel().SetSyncLightingMark(false);
    device->CloseCommand();
    // What the device's page saved last is on disk before it may go away.
    FileWrites().Flush(mainwnd::kFileFlushBoundMs);
    CDeviceOptionUI* entry = EntryOf(device);
    if (entry == nullptr) return;
    entry->StopDeviceTimers();
    Trace("entry of %s hidden\n", std::string(device->GetClass()).c_str());
    // Read before SelectEntry hides the entry.
    const bool wasSelected = entry->IsSelected();
    auto* list = static_cast<CContainerUI*>(m_pm.FindControl(kDeviceList));
    // Hiding without selecting still makes SelectEntry recount the visible entries, the overlay
    // and the synchro offers.
    SelectEntry(list->GetItemIndex(entry), false, false);
    if (wasSelected) {
        entry->SetSelected(false);
        // The first visible entry in list order takes over; if none is left, SelectEntry has
        // already reset both tab layouts to item 0.
        for (CDeviceOptionUI* other : Entries()) {
            if (other->IsEntryVisible()) {
                SelectEntry(list->GetItemIndex(other), true, true);
                break;
            }
        }
    }
}

void CMainWnd::CloseAllDevices() {
    ForEachDevice([](COrmandelUSBDevice& device) {
        // The notification channel is closed before the command channel, for every device.
        device.CloseNotification();
        device.CloseCommand();
    });
}

// --- The device list ---------------------------------------------------------

std::vector<CDeviceOptionUI*> CMainWnd::Entries() const {
    std::vector<CDeviceOptionUI*> entries;
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(kDeviceList));
    // The order is the list's own order; a missing list gives an empty vector.
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        if (auto* entry =
                static_cast<CDeviceOptionUI*>(list->GetItemAt(i)->GetInterface("DeviceOption"))) {
            entries.push_back(entry);
        }
    }
    return entries;
}

int CMainWnd::VisibleEntryCount() const {
    int count = 0;
    for (const CDeviceOptionUI* entry : Entries()) count += entry->IsEntryVisible() ? 1 : 0;
    return count;
}

CDeviceOptionUI* CMainWnd::SelectedEntry() const {
    for (CDeviceOptionUI* entry : Entries()) {
        // A hidden entry that is still marked selected does not count.
        if (entry->IsEntryVisible() && entry->IsSelected()) return entry;
    }
    return nullptr;
}

COrmandelUSBDevice* CMainWnd::SelectedDevice() const {
    const CDeviceOptionUI* entry = SelectedEntry();
    return entry != nullptr ? entry->GetDevice() : nullptr;
}

void CMainWnd::ShowPowerPanelOf(const CDeviceOptionUI& entry) {
    auto* powers = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kPowerSwitch));
    if (powers == nullptr) return;
    // A negative power tab index means the entry has no power panel, so the whole power switch is
    // hidden.
    if (entry.GetPowerTabIndex() < 0) {
        powers->SetVisible(false);
    } else {
        powers->SetVisible(true);
        powers->SelectItem(entry.GetPowerTabIndex());
    }
}

void CMainWnd::SelectEntry(int index, bool visible, bool select) {
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(kDeviceList));
    CControlUI* item = list != nullptr ? list->GetItemAt(index) : nullptr;
    auto* entry = item != nullptr
                      ? static_cast<CDeviceOptionUI*>(item->GetInterface("DeviceOption"))
                      : nullptr;
    if (entry == nullptr) return;
    entry->SetVisible(visible);
    // Selecting first stops any capture, then shows the entry's page and power panel before
    // marking it selected.
    if (select) {
        StopCapture("another device selected");
        if (auto* pages = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kDeviceSwitch))) {
            pages->SelectItem(entry->GetBindTabIndex());
        }
        ShowPowerPanelOf(*entry);
        entry->SetSelected(true);
    }
    // The count is taken after this entry's visibility has changed.
    const int visibleCount = VisibleEntryCount();
    UpdateNoDeviceOverlay();
    // With no visible entry, both tab layouts fall back to item 0.
    if (visibleCount == 0) {
        if (auto* powers = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kPowerSwitch))) {
            powers->SelectItem(0);
        }
        if (auto* pages = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kDeviceSwitch))) {
            pages->SelectItem(0);
        }
    }
    // Synchronised lighting needs two devices to share an effect.
    const bool offered = visibleCount >= kSynchroMinimum;
    std::vector<CDeviceOptionUI*> entries = Entries();
    int checked = 0;
    for (CDeviceOptionUI* other : entries) {
        other->ShowSynchro(offered && other->IsEntryVisible());
        // Only visible entries that are checked count.
        checked += other->IsEntryVisible() && other->IsSynchro() ? 1 : 0;
    }
    if (!offered) {
        // When synchro is not offered, the sync lighting mark is cleared on every device,
        // including devices whose entries are hidden.
        ForEachDevice(
            [](COrmandelUSBDevice& device) { device.CommandChannel().SetSyncLightingMark(false); });
    }
    // Hidden entries are unchecked too. For example, with 3 visible entries and 1 checked, that
    // check is removed while synchro stays offered.
    if (checked < kSynchroMinimum) {
        for (CDeviceOptionUI* other : entries) {
            if (other->IsSynchro()) other->SetSynchro(false);
        }
    }
    // The preview is resumed on every entry after each call, whether or not anything was selected.
    for (CDeviceOptionUI* other : entries) other->ResumePreview();
}

// A step of 1 or -1 moves to the next visible entry in that direction, without wrapping at either
// end. For example, with A selected, B hidden and C visible, a step of 1 selects C. Nothing
// happens when no visible entry is selected.
void CMainWnd::SelectNeighbour(int step) {
    const std::vector<CDeviceOptionUI*> entries = Entries();
    const CDeviceOptionUI* selected = SelectedEntry();
    int current = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == selected) current = static_cast<int>(i);
    }
    if (current < 0) return;
    // Any step other than 0 ends the loop at a list end.
    for (int i = current + step; i >= 0 && i < static_cast<int>(entries.size()); i += step) {
        if (entries[static_cast<size_t>(i)]->IsEntryVisible()) {
            auto* list = static_cast<CContainerUI*>(m_pm.FindControl(kDeviceList));
            SelectEntry(list->GetItemIndex(entries[static_cast<size_t>(i)]), true, true);
            return;
        }
    }
}

void CMainWnd::OnSelectionChanged() {
    for (CDeviceOptionUI* entry : Entries()) {
        // Unlike SelectedEntry, this takes the first entry marked selected even if it is hidden;
        // it switches the tabs without stopping a capture.
        if (!entry->IsSelected()) continue;
        if (auto* pages = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kDeviceSwitch))) {
            pages->SelectItem(entry->GetBindTabIndex());
        }
        ShowPowerPanelOf(*entry);
        break;
    }
    for (CDeviceOptionUI* entry : Entries()) entry->ResumePreview();
}

}  // namespace warden
