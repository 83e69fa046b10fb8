#pragma once
// What a device object needs of its entry in the device list: the entry
// owns the UI timers that drive the device (see DeviceEvents.h).

#include <cstdint>

#include "devices/DeviceIoWorker.h"

namespace warden {

class IDeviceListEntry {
public:
    virtual ~IDeviceListEntry() = default;
    // Starts (or restarts) the entry's timer `id` with `elapseMs`. Called from
    // the device's synchronisation thread, so an implementation hands the
    // request to the UI thread; it must not block on the UI thread.
    virtual void StartDeviceTimer(uint32_t id, uint32_t elapseMs) = 0;
    // A long write of the device started, finished or was dropped. Called
    // from the device's I/O worker (or the thread stopping it), so an
    // implementation hands it to the UI thread without blocking.
    virtual void ReportLongWrite(const LongWriteEvent& event) = 0;
    // The device's lighting changed while the entry's preview slept (see
    // COrmandelUSBDevice::SleepPreviewUntilChange): the entry looks at it
    // again. Called from the lighting thread or the UI thread, at most once
    // per sleep; an implementation hands it to the UI thread without
    // blocking.
    virtual void WakePreview() = 0;
};

}  // namespace warden
