#pragma once
// A keyboard device against an emulated keyboard, with its profile files in
// a temporary user folder. The firmware's LED map is permuted, so that a
// frame that ignored the map would put colours on the wrong LEDs.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/EmulatedSlot.h"
#include "emulator/CVirtualDevice.h"
#include "platform/Trace.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/TempDir.h"

namespace warden::test {

// The keyboard with its protected hooks in reach of the tests. As the most
// derived class it stops the threads before any destructor rewrites the
// object's virtual table under a running lighting pass.
class TestKeyboard : public COrmandelKeyboardDevice {
public:
    ~TestKeyboard() override {
        StopLightingThread();
        StopSyncThread();
    }
    using COrmandelKeyboardDevice::OnDeviceKeyEvent;
};

// LED of key position p: a permutation of 0..125.
inline uint8_t PermutedLed(size_t position) {
    return static_cast<uint8_t>((position * 5 + 3) % 126);
}

inline FirmwareConfig PermutedKeyboard(const std::vector<uint8_t>& order = {}) {
    FirmwareConfig config = KeyboardFirmware(order);
    for (size_t p = 0; p < config.ledMap.size(); ++p) config.ledMap[p] = PermutedLed(p);
    return config;
}

class KeyboardFixture : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever a test wrote beside the stream, no light frame landed
        // inside a configuration transaction.
        if (m_keyboard) {
            EXPECT_EQ(Firmware().LightFramesInConfig(), 0u);
        }
    }
    void Plug(FirmwareConfig config = PermutedKeyboard()) {
        m_keyboard = CVirtualDevice::Plug(*m_backend, EmulatedKind::Keyboard, std::move(config));
        ASSERT_NE(m_keyboard, nullptr);
    }
    // Plugs the keyboard (when not yet) and opens the device's command channel.
    void Connect() {
        if (!m_keyboard) Plug();
        ASSERT_EQ(m_device->OpenCommand(CommandSlot(*m_keyboard, kKindKeyboard)), 1);
    }
    CEmulatedFirmware& Firmware() { return m_keyboard->Firmware(); }

    // Waits (bounded) until `ready` holds; the bound only keeps a broken
    // build from hanging, it is never what a test checks.
    static bool Eventually(const std::function<bool()>& ready) {
        for (int i = 0; i < 5000; ++i) {
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return ready();
    }

    TempDir m_home;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scoped{m_backend};
    std::unique_ptr<CVirtualDevice> m_keyboard;
    std::unique_ptr<TestKeyboard> m_device = [] {
        auto device = std::make_unique<TestKeyboard>();
        device->SetDeviceFolderName("keyboard");
        device->SetProfileBaseName("20260101120000");
        device->SetLightConfigBaseName("tavix_light");
        device->SetZoneCount(126);
        device->SetKeyCount(126);
        return device;
    }();
};

}  // namespace warden::test
