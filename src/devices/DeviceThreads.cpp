// The device's two worker threads: the lighting thread that computes zone
// colours, and the synchronisation thread that reads the notification
// interface.

#include <algorithm>

#include "devices/COrmandelUSBDevice.h"
#include "devices/DeviceEvents.h"
#include "devices/IDeviceListEntry.h"
#include "platform/Clock.h"
#include "platform/Trace.h"

namespace warden {

namespace {

// Per-tick passes (custom effects, animated zones) render at most this often.
constexpr uint32_t kRenderIntervalMs = 5;
// After a long sleep the per-tick passes catch up at most this many ticks.
constexpr uint32_t kMaxCatchUpTicks = 64;
// A notification read that failed (device gone) is retried after this.
constexpr uint32_t kFailedReadPauseMs = 100;

}  // namespace

int NotificationEventCode(CHidConnection& connection, const uint8_t* report, uint32_t length) {
    HidReportItem* items = connection.Items(HidReportType::Input);
    const uint32_t count = connection.ItemCount(HidReportType::Input);
    if (items == nullptr || count == 0) return -1;
    if (!CHidConnection::DecodeReport(report, length, HidReportType::Input, items, count,
                                      connection.ParserData())) {
        return -1;
    }
    const HidReportItem& first = items[0];
    if (!first.isButton || first.usageListLength == 0 || first.usageList.empty()) return -1;
    return first.usageList[0];
}

// --- Lighting thread -------------------------------------------------------

const char* COrmandelUSBDevice::LightingExitTrace() const {
    return "MS灯光线程设定退出";
}

void COrmandelUSBDevice::StartLightingThread() {
    m_lightingThread.Start(this,
                           [this](WorkerContext context) { RunLightingThread(*context.stop); });
}

void COrmandelUSBDevice::StopLightingThread() {
    m_lightingThread.Stop(device::kThreadStopBoundMs);
}

void COrmandelUSBDevice::WakeLighting(bool changed) {
    if (changed) m_lightingChanged.store(true);
    m_lightingWake.Set();
    // Zone colours set from outside the thread show without a pass of it.
    NotePreviewChange();
}

void COrmandelUSBDevice::NotePreviewChange() {
    m_previewChanges.fetch_add(1);
    if (!m_previewAsleep.load() || !m_previewAsleep.exchange(false)) return;
    if (IDeviceListEntry* entry = m_listEntry.load()) entry->WakePreview();
}

bool COrmandelUSBDevice::SleepPreviewUntilChange(uint64_t seen) {
    m_previewAsleep.store(true);
    if (m_previewChanges.load() == seen) return true;
    // A change came while the entry looked. Unless its wake already took
    // the flag (and so is on its way), the entry keeps looking.
    return !m_previewAsleep.exchange(false);
}

void COrmandelUSBDevice::SetAllZoneColours(uint32_t colour) {
    for (size_t zone = 0; zone < m_engine.ZoneCount(); ++zone) {
        m_engine.SetZoneColour(zone, colour);
    }
    WakeLighting(false);
}

void COrmandelUSBDevice::SetPreviewShown(bool shown) {
    if (m_previewShown.exchange(shown) != shown && shown) WakeLighting();
}

void COrmandelUSBDevice::RunZonePass() {
    m_engine.RunZonePass(m_zoneSettings);
}

void COrmandelUSBDevice::ReplaceZoneSettings(std::vector<LightZoneRecord> zones) {
    {
        ScopedLock lock(m_zoneLock);
        zones.resize(m_engine.ZoneCount());
        m_zoneSettings = std::move(zones);
        m_engine.RestartZonePass();
        m_zonesAnimate.store(LightingEngine::ZonesAnimate(m_zoneSettings));
    }
    WakeLighting();
}

void COrmandelUSBDevice::ReplaceEffectSteps(std::vector<LightEffectStep> steps) {
    {
        ScopedLock lock(m_effectLock);
        m_effectSteps = std::move(steps);
        m_engine.RestartCustomPlayer();
    }
    WakeLighting();
}

void COrmandelUSBDevice::RunLightingThread(warden::Event& stop) {
    warden::Event* events[] = {&stop, &m_lightingWake};
    m_lightingTimes = {};
    uint32_t wait = 0;
    while (warden::Event::WaitAny(events, wait) != 0) wait = LightingPass(GetTickCount());
    TraceText(LightingExitTrace());
}

uint32_t COrmandelUSBDevice::LightingPass(uint32_t now) {
    if (!m_command.IsOpen()) {
        // Back to a fresh start once the device returns; OpenCommand wakes
        // the thread then.
        m_lightingTimes.primed = false;
        return kInfinite;
    }
    if (!m_previewShown.load() && !StreamsLighting()) {
        // Nobody sees the preview: sleep until it is shown again.
        m_lightingTimes.primed = false;
        return kInfinite;
    }
    ApplyPostedLighting();
    const bool changed = m_lightingChanged.exchange(false);
    // Synchronised lighting writes the zones itself; only deliver them.
    const uint32_t wait = m_command.SyncLightingMark() ? kInfinite : AdvanceLighting(now, changed);
    return std::min(wait, DeliverFrame(now));
}

uint32_t COrmandelUSBDevice::AdvanceLighting(uint32_t now, bool changed) {
    LightingTimes& t = m_lightingTimes;
    const uint32_t tickMs = TickMs();
    const uint32_t stepMs = m_engine.StepPeriod() * tickMs;
    if (!t.primed) {
        t = {true, now - stepMs, now - tickMs};
        changed = true;
    }
    const uint32_t ticks = (now - t.lastTick) / tickMs;
    t.lastTick += ticks * tickMs;
    const bool custom = PlaysCustomEffect();
    const bool animate = custom || m_zonesAnimate.load();
    const bool still = !custom && EffectIsStill();
    bool render = changed;
    if (custom) {
        ScopedLock lock(m_effectLock);
        for (uint32_t i = 0; i < std::min(ticks, kMaxCatchUpTicks); ++i) {
            m_engine.RunCustomPass(m_effectSteps);
        }
        render = render || ticks > 0;
    } else if ((changed || !still) && now - t.lastStep >= stepMs) {
        StepEffect();
        // Keep the cadence unless the thread fell a whole step behind.
        t.lastStep = now - t.lastStep >= 2 * stepMs ? now : t.lastStep + stepMs;
        render = true;
    } else if (changed) {
        StepEffect();
    }
    if (render || (animate && ticks > 0)) {
        {
            ScopedLock lock(m_zoneLock);
            const uint32_t passes = animate ? std::clamp<uint32_t>(ticks, 1, kMaxCatchUpTicks) : 1;
            for (uint32_t i = 0; i < passes; ++i) RunZonePass();
        }
        // Nobody sees a step while every preview control is on a hidden tab.
        if (m_previewInSight.load()) NotePreviewChange();
    }
    if (animate) return std::max(kRenderIntervalMs, tickMs);
    if (still) return kInfinite;
    const uint32_t since = now - t.lastStep;
    return since >= stepMs ? 1 : stepMs - since;
}

// --- Synchronisation thread ------------------------------------------------

void COrmandelUSBDevice::StopSyncThread() {
    if (!m_syncThread.IsRunning()) return;
    // Signal first, then cut the read short: the thread either sees the stop
    // event or finds the abort pending when it enters its next read.
    if (warden::Event* stop = m_syncThread.StopEvent()) stop->Set();
    m_notification.Connection().Abort();
    m_syncThread.Stop(device::kThreadStopBoundMs);
}

void COrmandelUSBDevice::RunSyncThread(warden::Event& stop) {
    while (!stop.IsSet()) {
        m_syncPasses.fetch_add(1);
        CHidConnection& connection = m_notification.Connection();
        const uint32_t length = connection.Caps().inputReportByteLength;
        uint8_t* report = connection.ReportBuffer(HidReportType::Input);
        if (!m_notification.IsOpen() || report == nullptr || length == 0) {
            // Nothing to read until the interface is opened again, which
            // restarts this thread: sleep until stopped.
            stop.Wait(kInfinite);
            break;
        }
        uint32_t read = 0;
        if (connection.ReadReport(report, length, kInfinite, &read) != 1) {
            if (SleepUnlessStopped(stop, kFailedReadPauseMs)) break;
            continue;
        }
        OnDeviceAnswered();
        const int code = NotificationEventCode(connection, report, read);
        if (code < 0) {
            Trace("notification report without an event code\n");
            continue;
        }
        HandleNotification(static_cast<uint32_t>(code));
    }
    TraceText("MS设备同步线程设定退出");
}

void COrmandelUSBDevice::OnDeviceAnswered() {
    if (!m_command.MarkAnswered()) return;
    // Its commands were refused meanwhile, the connection's among them:
    // connect again, which also sends the profile back.
    if (IDeviceListEntry* entry = m_listEntry.load()) {
        entry->StartDeviceTimer(device::kTimerConnect, device::kConnectDelayMs);
    }
}

void COrmandelUSBDevice::HandleNotification(uint32_t code) {
    TraceText("接收到自动添加设备的同步信息要求  TEST");
    if (code == device::kCodeSyncRequest) {
        TraceText("接收到自动添加设备的同步信息要求");
        if (IDeviceListEntry* entry = m_listEntry.load()) {
            entry->StartDeviceTimer(device::kTimerReload, GetDeviceKind() == kKindKeyboard
                                                              ? device::kReloadDelayKeyboardMs
                                                              : device::kReloadDelayOtherMs);
        }
    } else if (code == device::kCodeCounter) {
        m_notificationCounter.store((m_notificationCounter.load() + 1) % 4);
    } else if (code >= device::kCodeKeyDownFirst && code <= device::kCodeKeyUpLast) {
        const int eventKind =
            code >= device::kCodeKeyUpFirst ? device::kKeyEventUp : device::kKeyEventDown;
        OnDeviceKeyEvent(static_cast<int>(code & 0xFF), eventKind);
    }
}

}  // namespace warden
