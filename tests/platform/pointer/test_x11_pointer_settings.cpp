/*
 * Tests X11PointerSettings on Xvfb. The backend only changes devices whose "Device Product ID"
 * matches the vendor and product it was opened with, so the fixture writes that property onto the
 * XTest pointer. On a device with libinput properties, precision switches the acceleration profile
 * and speed sets "libinput Accel Speed". Without them, precision changes the core pointer
 * acceleration. The tests also cover trapping X errors, losing the server, and choosing a backend
 * from the session.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/pointer/IPointerSettings.h"
#include "platform/pointer/X11ErrorTrap.h"
#include "platform/pointer/X11PointerSettings.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

// Xlib's macros (None, Status, Bool) clash with GoogleTest's names: last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace warden {
namespace {

// The vendor and product the backend is opened with; DressAsMouse writes the same pair, so that
// device counts as the mouse.
constexpr uint16_t kVendor = 0x320F;
constexpr uint16_t kProduct = 0x220F;

// Xvfb with a client of the test's own that dresses its XTEST pointer as
// the mouse (the properties a real driver would have).
class X11PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_server.Display().empty()) GTEST_SKIP() << "Xvfb is not available: X11 tests SKIPPED";
        m_client = XOpenDisplay(m_server.Display().c_str());
        ASSERT_NE(m_client, nullptr);
        // Xvfb's XTest virtual pointer; FindDevice returns -1 when no device has that name.
        m_xtestPointer = FindDevice("Virtual core XTEST pointer");
        ASSERT_GT(m_xtestPointer, 0);
    }
    void TearDown() override {
        if (m_client != nullptr) XCloseDisplay(m_client);
    }

    int FindDevice(const char* name) {
        int count = 0;
        XIDeviceInfo* info = XIQueryDevice(m_client, XIAllDevices, &count);
        int found = -1;
        for (int i = 0; i < count; ++i) {
            // If several devices had the name, the last one would win.
            if (std::strcmp(info[i].name, name) == 0) found = info[i].deviceid;
        }
        XIFreeDeviceInfo(info);
        return found;
    }
    void SetProperty(const char* name, Atom type, int format, const void* data, int items) {
        // PropModeReplace overwrites any earlier value; XSync makes the change reach the server
        // before the backend opens or reads it.
        XIChangeProperty(m_client, m_xtestPointer, XInternAtom(m_client, name, False), type, format,
                         PropModeReplace, static_cast<unsigned char*>(const_cast<void*>(data)),
                         items);
        XSync(m_client, False);
    }
    void DressAsMouse() {
        // Two 32-bit items, vendor first.
        const uint32_t ids[2] = {kVendor, kProduct};
        SetProperty("Device Product ID", XA_INTEGER, 32, ids, 2);
    }
    void AddLibinputProperties() {
        // One flag per profile, in libinput's order (adaptive, then flat); {0, 1, 0} enables flat.
        const uint8_t flat[3] = {0, 1, 0};
        SetProperty("libinput Accel Profile Enabled", XA_INTEGER, 8, flat, 3);
        const float speed = 0.0f;
        // libinput stores its speed with the FLOAT type atom.
        SetProperty("libinput Accel Speed", XInternAtom(m_client, "FLOAT", False), 32, &speed, 1);
    }
    std::vector<uint8_t> ReadBytes(const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 16 units without deleting; the byte count below is items times format / 8.
        XIGetProperty(m_client, m_xtestPointer, XInternAtom(m_client, name, False), 0, 16, False,
                      AnyPropertyType, &type, &format, &items, &after, &data);
        std::vector<uint8_t> bytes(data, data + items * static_cast<unsigned long>(format / 8));
        XFree(data);
        return bytes;
    }
    std::pair<int, int> CoreAcceleration() {
        int numerator = 0, denominator = 0, threshold = 0;
        // Only the acceleration fraction is returned; the threshold is not used.
        XGetPointerControl(m_client, &numerator, &denominator, &threshold);
        return {numerator, denominator};
    }
    std::unique_ptr<X11PointerSettings> OpenBackend() {
        return X11PointerSettings::Open(m_server.Display().c_str(), kVendor, kProduct);
    }

    test::XvfbServer m_server;
    Display* m_client = nullptr;
    int m_xtestPointer = -1;
};

TEST_F(X11PointerTest, OtherDevicesAreNeverTouched) {
    auto backend = OpenBackend();
    ASSERT_NE(backend, nullptr);
    // Before DressAsMouse no device matches, so there is nothing to set.
    EXPECT_TRUE(backend->MouseDevices().empty());
    // Sets core acceleration to 3/1 so the test can show the setters leave it alone.
    XChangePointerControl(m_client, True, False, 3, 1, 0);
    XSync(m_client, False);
    EXPECT_EQ(backend->SetPointerPrecision(false), 0);
    EXPECT_EQ(backend->SetPointerSpeed(15), 0);
    EXPECT_EQ(CoreAcceleration(), std::make_pair(3, 1));
    EXPECT_EQ(backend->State().precision, 0);
}

TEST_F(X11PointerTest, PrecisionUsesTheCoreAccelerationWithoutLibinput) {
    DressAsMouse();
    auto backend = OpenBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->MouseDevices(), std::vector<int>{m_xtestPointer});
    EXPECT_EQ(backend->SetPointerPrecision(true), 1);
    // Without libinput, precision on sets core acceleration to 2/1 and off sets it to 1/1.
    EXPECT_EQ(CoreAcceleration(), std::make_pair(2, 1));
    EXPECT_EQ(backend->SetPointerPrecision(false), 1);
    EXPECT_EQ(CoreAcceleration(), std::make_pair(1, 1));
    // Without the libinput speed property, no speed can be set, so the result is 0.
    EXPECT_EQ(backend->SetPointerSpeed(15), 0) << "no speed a client can set";
}

TEST_F(X11PointerTest, LibinputDevicesGetProfileAndSpeed) {
    DressAsMouse();
    AddLibinputProperties();
    // The core pointer starts at 3/1 so the libinput path can be shown to leave it unchanged.
    XChangePointerControl(m_client, True, False, 3, 1, 0);
    XSync(m_client, False);
    auto backend = OpenBackend();
    ASSERT_NE(backend, nullptr);

    EXPECT_EQ(backend->SetPointerPrecision(true), 1);
    EXPECT_EQ(ReadBytes("libinput Accel Profile Enabled"), (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(backend->SetPointerPrecision(false), 1);
    EXPECT_EQ(ReadBytes("libinput Accel Profile Enabled"), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(CoreAcceleration(), std::make_pair(3, 1)) << "the core pointer stays as it was";

    EXPECT_EQ(backend->SetPointerSpeed(15), 1);
    const std::vector<uint8_t> bytes = ReadBytes("libinput Accel Speed");
    ASSERT_EQ(bytes.size(), 4u);
    float speed = 0;
    std::memcpy(&speed, bytes.data(), 4);
    // 15 gives (15 - 10) / 10 = 0.5.
    EXPECT_FLOAT_EQ(speed, 0.5f);
    // Wheel lines and double-click time are not applied here (result 0), but State still reports
    // them, together with precision 0 from the last call.
    EXPECT_EQ(backend->SetWheelLines(3), 0);
    EXPECT_EQ(backend->SetDoubleClickTime(500), 0);
    EXPECT_EQ(backend->State(), (PointerState{0, 15, 3, 500}));
}

TEST_F(X11PointerTest, AnXErrorIsAResultNotAnExit) {
    auto backend = OpenBackend();
    ASSERT_NE(backend, nullptr);
    // Device 4000 does not exist, so the change fails; the trap on this client turns the error
    // into a nonzero Sync result instead of Xlib's default handler.
    X11ErrorTrap trap(m_client);
    const uint8_t byte = 1;
    XIChangeProperty(m_client, 4000, XInternAtom(m_client, "x", False), XA_INTEGER, 8,
                     PropModeReplace, const_cast<uint8_t*>(&byte), 1);
    EXPECT_NE(trap.Sync(), 0);
}

TEST_F(X11PointerTest, ALostServerLeavesTheProcessRunning) {
    DressAsMouse();
    auto backend = OpenBackend();
    ASSERT_NE(backend, nullptr);
    // The server stops under an open backend; its setters return 0 and IsConnected turns false
    // while the process keeps running.
    XCloseDisplay(m_client);
    m_client = nullptr;
    m_server.Stop();
    EXPECT_EQ(backend->SetPointerPrecision(true), 0);
    EXPECT_FALSE(backend->IsConnected());
    EXPECT_EQ(backend->SetPointerSpeed(4), 0);
}

TEST_F(X11PointerTest, TheChoiceFollowsTheSession) {
    {
        test::ScopedEnv display("DISPLAY", m_server.Display());
        test::ScopedEnv session("XDG_SESSION_TYPE", "x11");
        // With true as the first argument the memory backend is chosen even on an X11 session.
        EXPECT_EQ(ChoosePointerSettings(false, kVendor, kProduct)->BackendName(), "x11");
        EXPECT_EQ(ChoosePointerSettings(true, kVendor, kProduct)->BackendName(), "memory");
        // The inner ScopedEnv overrides the session type until the block ends.
        test::ScopedEnv wayland("XDG_SESSION_TYPE", "wayland");
        EXPECT_EQ(ChoosePointerSettings(false, kVendor, kProduct)->BackendName(), "memory");
    }
    test::ScopedEnv session("XDG_SESSION_TYPE", "x11");
    // No server listens on display :4095, so the choice falls back to the memory backend.
    test::ScopedEnv noServer("DISPLAY", ":4095");
    EXPECT_EQ(ChoosePointerSettings(false, kVendor, kProduct)->BackendName(), "memory");
}

}  // namespace
}  // namespace warden
