// Synchronised lighting: "deng_same_mode" gives the selected device's effect
// to every connected device and marks them; the thread of slot 8 then steps
// the effect in software and hands each step's colour to every marked
// device.

#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/SyncLightingTables.h"
#include "platform/Clock.h"
#include "platform/Trace.h"

namespace warden {

namespace {

bool IsSynchronised(const COrmandelUSBDevice& device) {
    auto& channel = const_cast<COrmandelUSBDevice&>(device).CommandChannel();
    return channel.IsOpen() && channel.SyncLightingMark();
}

}  // namespace

void CMainWnd::WriteLighting(COrmandelUSBDevice& device, const LightInfoRecord& record) {
    device.SetLightInfo(record.Word1(), record.Word2(), record.Word3());
    device.Save();
    device.ReloadLighting();
    device.Send(0, 0, 1, m_screenWidth, m_screenHeight);
}

void CMainWnd::OnSameMode() {
    COrmandelUSBDevice* selected = SelectedDevice();
    if (selected == nullptr) return;
    const LightInfoRecord source = selected->GetLightSettings();
    const int kind = selected->GetDeviceKind();
    SyncEffect effect = m_sync.Effect();
    // Kinds 4 to 6 keep the current effect type.
    if (kind < 4 || kind > 6) {
        const std::optional<int> type = synclight::EffectOfMode(kind, source.selectItem);
        if (!type) return;
        effect.effect = *type;
    }
    effect.brightness = source.light;
    effect.speed = source.speed;
    effect.direction = source.fx != 0;
    effect.sevenColour = source.multiColor != 0;
    effect.red = source.red;
    effect.green = source.green;
    effect.blue = source.blue;
    m_sync.SetEffect(effect);
    for (const auto* list : {&m_keyboards, &m_mice, &m_mousePads, &m_headsets}) {
        for (COrmandelUSBDevice* device : *list) {
            if (!device->CommandChannel().IsOpen()) continue;
            device->CommandChannel().SetSyncLightingMark(true);
            LightInfoRecord record = device->GetLightSettings();
            const LightInfoRecord keep = record;
            record = source;
            record.logoSelectItem = keep.logoSelectItem;
            record.selectItem = static_cast<uint8_t>(
                synclight::ModeOfEffect(device->GetDeviceKind(), m_sync.Effect().effect)
                    .value_or(source.selectItem));
            WriteLighting(*device, record);
        }
    }
    WakeSyncLighting();
}

bool CMainWnd::AnyDeviceSynchronised() const {
    for (const auto* list : {&m_mice, &m_keyboards, &m_mousePads, &m_headsets}) {
        for (const COrmandelUSBDevice* device : *list) {
            if (IsSynchronised(*device)) return true;
        }
    }
    return false;
}

void CMainWnd::WakeSyncLighting() {
    m_syncLightingWake.Set();
}

void CMainWnd::RunSyncLightingThread(Event& stop) {
    // The device lists are complete before this thread starts and never
    // change while it runs. With no device synchronised it sleeps until
    // "deng_same_mode" or an arrival wakes it; otherwise until the next step.
    Event* events[] = {&stop, &m_syncLightingWake};
    uint32_t wait = 0;
    while (Event::WaitAny(events, wait) != 0) {
        if (!AnyDeviceSynchronised()) {
            m_sync.Restart();
            wait = kInfinite;
            continue;
        }
        const uint32_t now = GetTickCount();
        if (const std::optional<uint32_t> word = m_sync.Tick(now)) {
            for (const auto* list : {&m_mice, &m_mousePads, &m_headsets, &m_keyboards}) {
                for (COrmandelUSBDevice* device : *list) {
                    if (IsSynchronised(*device)) device->SetAllZoneColours(*word);
                }
            }
        }
        wait = m_sync.MsUntilStep(now);
    }
    TraceText("同步灯光线程设定退出");
}

}  // namespace warden
