// The main window's worker slots: slot 0 the discovery thread, slot 2 the
// background update check, slot 8 the synchronised lighting; the others stay
// empty. Every slot is stopped by its event within its bound, never killed.

#include "devices/DeviceEvents.h"
#include "mainwnd/CMainWnd.h"
#include "platform/Trace.h"
#include "transport/CDeviceDiscovery.h"

namespace warden {

void CMainWnd::StartWorkers() {
    CSlotTable* slots = m_slots.get();
    MessageTarget* target = m_selfTarget.get();
    m_workers[kDiscoverySlot].Start(this, [slots, target](WorkerContext context) {
        CDeviceDiscovery discovery(*slots, *target);
        discovery.Run(*context.stop);
    });
    m_workers[kSyncLightingSlot].Start(
        this, [this](WorkerContext context) { RunSyncLightingThread(*context.stop); });
    StartUpdateCheck();
}

void CMainWnd::StopWorkers() {
    ShowWindow(false, false);
    StopWorkerThreads();
}

void CMainWnd::StopWorkerThreads() {
    // A request in flight ends at once rather than at its time-out.
    if (m_updateChecker != nullptr) m_updateChecker->Cancel();
    // Every thread learns of the stop first, so none waits on another (a
    // discovery send to this window gives up when its event is set).
    for (WorkerThread& worker : m_workers) {
        if (Event* stop = worker.StopEvent()) stop->Set();
    }
    for (size_t slot = 0; slot < m_workers.size(); ++slot) {
        switch (m_workers[slot].Stop(device::kThreadStopBoundMs)) {
            case StopOutcome::Ended:
                TraceText("所有对象处于激发状态\n");
                break;
            case StopOutcome::TimedOut:
                TraceText("所有对象处于非激发状态，超时\n");
                break;
            case StopOutcome::NotRunning:
                break;
        }
    }
}

bool CMainWnd::IsWorkerRunning(size_t slot) const {
    return slot < m_workers.size() && m_workers[slot].IsRunning();
}

}  // namespace warden
