#pragma once
// A device kind against its emulated device: the emulated HID backend, the
// program's own default data, a fresh user data folder and a manual clock
// (so EndConfig's pause costs nothing).

#include <gtest/gtest.h>

#include <memory>

#include "devices/COrmandelUSBDevice.h"
#include "devices/DeviceTestSupport.h"
#include "devices/EmulatedSlot.h"
#include "emulator/CVirtualDevice.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/TempDir.h"
#include "transport/DeviceCatalogue.h"

namespace warden::test {

class EmulatedDeviceTest : public ::testing::Test {
protected:
    std::unique_ptr<CVirtualDevice> Plug(EmulatedKind kind) {
        return CVirtualDevice::Plug(*m_backend, kind);
    }
    // Frames of `command` the device received.
    static size_t FramesOf(CEmulatedFirmware& firmware, uint8_t command) {
        return firmware.FrameCountOf(command);
    }

    TempDir m_userData;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_userData.Path().string()};
    ScopedEnv m_programData{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
    ManualClock m_clock{1000};
    ScopedClock m_scopedClock{m_clock};
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scoped{m_backend};
    TraceCapture m_traces;
};

}  // namespace warden::test
