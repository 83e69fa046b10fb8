// The device's interfaces coming and going, and the power status read that
// every kind shares.

#include <array>

#include "devices/COrmandelUSBDevice.h"
#include "devices/ConfigTransaction.h"
#include "devices/DeviceEvents.h"
#include "devices/IDeviceListEntry.h"
#include "devices/IPowerPanel.h"
#include "platform/Trace.h"

namespace warden {

int COrmandelUSBDevice::OpenCommand(const DeviceCatalogueEntry& slot) {
    // The I/O lock is held across the open and the state changes, so no transfer sees a
    // half-opened channel.
    ScopedLock lock(m_command.IoLock());
    if (m_command.Connection().Open(slot.devicePath, 1, 1, 1, 0) != 1) {
        Trace("command interface %s could not be opened\n", slot.devicePath.c_str());
        return 0;
    }
    m_command.SetOpen(true);
    // Only the wireless mouse kind marks the channel as wireless.
    m_command.SetWireless(slot.deviceKind == kKindWirelessMouse);
    SetCatalogueEntry(slot);
    // Lighting is woken only after a successful open.
    WakeLighting();
    return 1;
}

void COrmandelUSBDevice::CloseCommand() {
    // Closed first, so that a running long write ends at its next frame.
    m_command.Disconnect();
    StopIoWorker();
}

int COrmandelUSBDevice::OpenNotification(const std::string& path) {
    // An open channel returns 1 without restarting the synchronisation thread.
    if (m_notification.IsOpen()) return 1;
    // A thread left idling by an earlier failed open must be gone before the
    // channel opens, or it could enter a read that nothing cuts short.
    StopSyncThread();
    {
        ScopedLock lock(m_notification.IoLock());
        if (m_notification.Connection().Open(path, 1, 1, 1, 0) == 1) {
            m_notification.SetOpen(true);
        } else {
            Trace("notification interface %s could not be opened\n", path.c_str());
        }
    }
    // The thread starts even when the open failed; the return value still reports the failure.
    m_syncThread.Start(this, [this](WorkerContext context) { RunSyncThread(*context.stop); });
    return m_notification.IsOpen() ? 1 : 0;
}

void COrmandelUSBDevice::CloseNotification() {
    if (!m_notification.IsOpen()) return;
    // The thread is stopped before the channel closes under its lock.
    StopSyncThread();
    ScopedLock lock(m_notification.IoLock());
    m_notification.SetOpen(false);
    m_notification.Connection().Close();
}

// --- Long writes -----------------------------------------------------------------

uint16_t COrmandelUSBDevice::WriteProfile(const ProfileWriteRequest& request) {
    if (DeviceIoWorker::Job job = MakeProfileJob(request)) {
        // A job goes to the I/O worker and Post's value is returned; otherwise the parts are
        // written here and 0 is returned.
        return m_ioWorker.Post(LongWrite::Profile, request.parts, request.tellUser, std::move(job));
    }
    // Send's result is not used here, and it writes to profile number 0.
    if (request.parts & kWriteSettings) Send(0, 0, 1, request.screenWidth, request.screenHeight);
    // With no macro part the image counts as done, so the keys can still go.
    const int image = request.parts & kWriteMacros ? WriteMacros() : kLongWriteDone;
    // Keys naming macros the device did not take are held back.
    if ((request.parts & kWriteKeys) && image == kLongWriteDone) SendKeys(0);
    return 0;
}

void COrmandelUSBDevice::QueueLongWrite(LongWrite kind, bool tellUser, DeviceIoWorker::Job job) {
    m_ioWorker.Post(kind, 0, tellUser, std::move(job));
}

void COrmandelUSBDevice::StopIoWorker() {
    // The channel is disconnected only when a write is running, so that write ends at its next
    // frame within the stop bound.
    if (m_ioWorker.IsBusy()) m_command.Disconnect();
    m_ioWorker.Stop(device::kThreadStopBoundMs);
}

int COrmandelUSBDevice::RunTransaction(const std::function<int()>& body) {
    // The turn object lives until the function returns, so it covers the whole transaction.
    DeviceIoWorker::Turn turn = TakeTurn();
    return RunConfigTransaction(m_command, body);
}

void COrmandelUSBDevice::ReportLongWrite(const LongWriteEvent& event) {
    // The entry pointer is loaded atomically; with no entry the outcome is only traced.
    if (IDeviceListEntry* entry = m_listEntry.load()) {
        entry->ReportLongWrite(event);
    } else {
        Trace("long write %d (phase %d) gave %d; no list entry to tell\n",
              static_cast<int>(event.kind), static_cast<int>(event.phase), event.result);
    }
}

void COrmandelUSBDevice::ReadPowerStatus() {
    if (!m_command.IsOpen()) return;
    std::array<uint8_t, device::kPowerStatusSize> status{};
    const int result = m_command.ReadStatus(status, 0);
    // A failed read leaves the panel and the window untouched.
    if (result != kResultOk) {
        Trace("power status read failed (%d)\n", result);
        return;
    }
    // Status byte 3 is overwritten with the channel's wireless flag before anyone sees the status.
    status[device::kPowerStatusWirelessByte] = m_command.IsWireless() ? 1 : 0;
    if (m_powerPanel != nullptr) m_powerPanel->ShowPowerStatus(status);
    if (m_mainWindow != nullptr) {
        m_mainWindow->Send(device::kMsgPowerStatus, status[device::kPowerStatusMessageByte], 0);
    }
}

}  // namespace warden
