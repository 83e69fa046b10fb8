/*
 * Tests that emulated HID devices show up on an emulated backend with the expected path shape,
 * capabilities and attributes, and that the emulation start, stop and hot-plug entry points
 * behave. The fixture creates an EmulatedHidBackend and installs it through ScopedHidBackend for
 * the fixture's lifetime, next to one CHidConnection that a test reopens on different paths.
 * Fixture tests plug a CVirtualDevice onto that backend, open its notification or command path and
 * check what the connection reports. The Emulation tests use StartEmulation and StopEmulation
 * instead, and find paths through CurrentHidBackend.
 */
#include <gtest/gtest.h>

#include "emulator/CVirtualDevice.h"
#include "emulator/Emulation.h"
#include "platform/Text.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "transport/CCommandChannel.h"
#include "transport/CHidConnection.h"

namespace warden {
namespace {

class VirtualDevice : public ::testing::Test {
protected:
    // Members are built in declaration order, so the backend exists before m_scoped receives it.
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scoped{m_backend};
    // Caps and Attributes read after an Open describe the path opened most recently, so one test
    // can check two collections in turn.
    CHidConnection m_connection;
};

// The expected shape of one kind. Keyboard and MousePad expect vendor and product id 0, so their
// paths must parse to 0.
struct ShapeCase {
    EmulatedKind kind;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t interfaceNumber;
    uint16_t hidVersion;
};

// Gives the kind's name. It serves both as gtest's case-name suffix and as PrintTo's text, so
// failure output shows "Mouse" rather than raw struct bytes.
std::string CaseName(const ShapeCase& c) {
    return std::string(EmulatedKindName(c.kind));
}
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << CaseName(c);
}

// Adds the ShapeCase parameter to the plain fixture, so each kind gets a fresh backend and
// connection.
class VirtualDeviceShape : public VirtualDevice, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(VirtualDeviceShape, InterfaceOneCarriesNotificationsAndCommands) {
    const ShapeCase& c = GetParam();
    auto device = CVirtualDevice::Plug(*m_backend, c.kind);
    ASSERT_NE(device, nullptr);
    const std::vector<std::string> paths = device->Paths();
    // Every kind in this suite exposes four collections on one interface.
    ASSERT_EQ(paths.size(), 4u);
    for (size_t i = 0; i < paths.size(); ++i) {
        // Paths come in collection order: paths[0] is collection 1 and paths[3] is collection 4.
        EXPECT_EQ(ParseCollectionNumber(paths[i]), i + 1);
        EXPECT_EQ(ParseInterfaceNumber(paths[i]), c.interfaceNumber);
        EXPECT_EQ(ParseVendorId(paths[i]), c.vendorId);
        EXPECT_EQ(ParseProductId(paths[i]), c.productId);
    }
    // A result of 1 is success. The notification collection has a different usage page and usage
    // from the command collection opened next.
    ASSERT_EQ(m_connection.Open(device->NotificationPath(), 1, 0, 1, 0), 1);
    EXPECT_EQ(m_connection.Caps().usagePage, 0x000C);
    EXPECT_EQ(m_connection.Caps().usage, 0x0001);
    // The command collection carries 64-byte input and output reports.
    ASSERT_EQ(m_connection.Open(device->CommandPath(), 1, 1, 1, 0), 1);
    EXPECT_EQ(m_connection.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(m_connection.Caps().usage, 0x0092);
    EXPECT_EQ(m_connection.Caps().inputReportByteLength, 64);
    EXPECT_EQ(m_connection.Caps().outputReportByteLength, 64);
    EXPECT_EQ(m_connection.Attributes().vendorId, c.vendorId);
    // The version number differs per kind, for example 0x0102 for the mouse and 0x0105 for the
    // keyboard.
    EXPECT_EQ(m_connection.Attributes().versionNumber, c.hidVersion);
}

// The name lambda turns each case into its kind's name, which gtest needs as a valid test-name
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VirtualDeviceShape,
    ::testing::Values(ShapeCase{EmulatedKind::Mouse, 0x320F, 0x220F, 1, 0x0102},
                      ShapeCase{EmulatedKind::Keyboard, 0, 0, 1, 0x0105},
                      ShapeCase{EmulatedKind::MousePad, 0, 0, 1, 0x0101}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return CaseName(p.param); });

// The headset is the odd shape: one top-level collection on interface 3 that takes lighting output
// reports, with no notification collection.
TEST_F(VirtualDevice, HeadsetHasOneCollectionAndTakesLightingReports) {
    auto headset = CVirtualDevice::Plug(*m_backend, EmulatedKind::Headset);
    ASSERT_NE(headset, nullptr);
    ASSERT_EQ(headset->Paths().size(), 1u);
    const std::string path = headset->CommandPath();
    // With a single collection the path has no "&col" part, so collection parsing does not apply
    // to it.
    EXPECT_FALSE(ContainsNoCase(path, "&col"));
    EXPECT_EQ(ParseInterfaceNumber(path), 3);
    ASSERT_EQ(m_connection.Open(path, 1, 1, 1, 0), 1);
    EXPECT_EQ(m_connection.Caps().usagePage, 0x000C);
    EXPECT_EQ(m_connection.Caps().usage, 0x0001);
    EXPECT_EQ(m_connection.Caps().outputReportByteLength, 64);

    // Aggregate initialisation zero-fills bytes 11 to 16. Byte 4 holds 1, which the firmware's
    // stored report is expected to repeat.
    uint8_t light[17] = {0xFF, 0x22, 0xAA, 0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_TRUE(m_connection.SetOutputReport(light, sizeof light));
    // Only byte 2 differs from the accepted report. The write fails, no second light report is
    // stored, and the rejection is counted instead.
    light[2] = 0xB0;
    EXPECT_FALSE(m_connection.SetOutputReport(light, sizeof light));
    ASSERT_EQ(headset->Firmware().LightReports().size(), 1u);
    EXPECT_EQ(headset->Firmware().LightReports()[0][4], 1);
    EXPECT_EQ(headset->Firmware().RejectedReportCount(), 1u);
    EXPECT_EQ(headset->Notify(kSyncRequestCode), 0u) << "the headset has no notifications";
}

// Each notification code must decode as the first usage of the input report it produces. The loop
// covers two plain codes and two key codes built as (high << 8) | 17, for example 0x5 << 8 | 17 =
// 0x0511.
TEST_F(VirtualDevice, NotificationCodesDecodeAsTheFirstUsage) {
    auto keyboard = CVirtualDevice::Plug(*m_backend, EmulatedKind::Keyboard);
    ASSERT_EQ(m_connection.Open(keyboard->NotificationPath(), 1, 1, 1, 0), 1);
    // The read and the decode both use the collection's own input report length.
    const uint32_t length = m_connection.Caps().inputReportByteLength;
    for (uint16_t code : {kSyncRequestCode, kNotification404Code, uint16_t(0x5 << 8 | 17),
                          uint16_t(0x6 << 8 | 17)}) {
        // The key-up base is tested before the key-down base. Codes at or above a base come from
        // NotifyKey with key 17 rather than Notify, and the decoded usage must still equal the
        // code.
        if (code >= kKeyUpCodeBase) {
            EXPECT_EQ(keyboard->NotifyKey(17, 2), 1u);
        } else if (code >= kKeyDownCodeBase) {
            EXPECT_EQ(keyboard->NotifyKey(17, 1), 1u);
        } else {
            EXPECT_EQ(keyboard->Notify(code), 1u);
        }
        // The buffer and the item array belong to the connection. The report is read into one and
        // decoded into the other.
        uint8_t* buffer = m_connection.ReportBuffer(HidReportType::Input);
        uint32_t read = 0;
        ASSERT_EQ(m_connection.ReadReport(buffer, length, 1000, &read), 1);
        HidReportItem* items = m_connection.Items(HidReportType::Input);
        ASSERT_TRUE(CHidConnection::DecodeReport(buffer, length, HidReportType::Input, items,
                                                 m_connection.ItemCount(HidReportType::Input),
                                                 m_connection.ParserData()));
        ASSERT_GT(items[0].usageListLength, 0u);
        EXPECT_EQ(items[0].usageList[0], code);
    }
}

// StartEmulation refuses a list that contains any unknown kind and names that kind in the error.
// "all" installs every device on the current backend.
TEST(Emulation, StartInstallsTheDevicesAndRefusesUnknownKinds) {
    std::string error;
    EXPECT_FALSE(StartEmulation("mouse,joystick", &error));
    EXPECT_NE(error.find("joystick"), std::string::npos);

    ASSERT_TRUE(StartEmulation("all", &error)) << error;
    std::vector<std::string> paths;
    ASSERT_TRUE(CurrentHidBackend()->EnumerateInterfaces(paths));
    EXPECT_EQ(paths.size(), 13u);  // three interfaces of four collections, the headset's one
    CCommandChannel mouse;
    // The mouse's command channel is found by its vendor id, product id and collection 4 among all
    // enumerated paths.
    for (const std::string& path : paths) {
        if (ParseVendorId(path) == 0x320F && ParseProductId(path) == 0x220F &&
            ParseCollectionNumber(path) == 4) {
            mouse.Connect(path);
        }
    }
    DeviceInfoBlock info;
    EXPECT_EQ(mouse.ReadInfo(info), 1);
    // A ReadInfo result of 1 is success. The information block comes from the emulated mouse
    // firmware.
    EXPECT_EQ(info.DpiStep(), 100);
    mouse.Disconnect();
    StopEmulation();
    // The second StopEmulation runs on an emulation that is already stopped and is expected to be
    // harmless.
    StopEmulation();
}

}  // namespace
}  // namespace warden

namespace warden {
namespace {

// Unplug and Replug act on the same CVirtualDevice object. Memory written before the unplug is
// read back after the replug.
TEST_F(VirtualDevice, ReplugKeepsTheFirmwareAndComesBackWithTheSamePaths) {
    std::unique_ptr<CVirtualDevice> mouse = CVirtualDevice::Plug(*m_backend, EmulatedKind::Mouse);
    const uint8_t block[] = {1, 2, 3};
    // Writes three bytes at offset 0 of the firmware memory. Memory(0, 3) must return them after
    // the replug.
    mouse->Firmware().WriteMemoryDirect(0, block);
    const std::string command = mouse->CommandPath();
    mouse->Unplug();
    EXPECT_FALSE(mouse->IsPlugged());
    ASSERT_TRUE(mouse->Replug());
    EXPECT_TRUE(mouse->IsPlugged());
    EXPECT_EQ(mouse->Firmware().Memory(0, 3), std::vector<uint8_t>(block, block + 3));
    EXPECT_EQ(ParseProductId(mouse->CommandPath()), ParseProductId(command));
}

// Hot-plug calls fail with "no emulation" until StartEmulation has run. Each call takes exactly
// one known kind name.
TEST(Emulation, HotPlugByKindNameOnlyWhileEmulating) {
    std::string error;
    EXPECT_FALSE(EmulationUnplug("mouse", &error));
    EXPECT_NE(error.find("no emulation"), std::string::npos);
    ASSERT_TRUE(StartEmulation("mouse", &error)) << error;
    std::vector<std::string> paths;
    // paths is cleared before each enumeration, so a count never includes an earlier call's
    // entries.
    const auto count = [&] {
        paths.clear();
        CurrentHidBackend()->EnumerateInterfaces(paths);
        return paths.size();
    };
    const size_t withMouse = count();
    EXPECT_TRUE(EmulationUnplug("mouse", &error));
    // The mouse was the only emulated device, so unplugging it leaves nothing to enumerate.
    EXPECT_EQ(count(), 0u);
    EXPECT_TRUE(EmulationPlug("mouse", &error));
    EXPECT_TRUE(EmulationPlug("mouse", &error));  // already plugged: unchanged
    EXPECT_EQ(count(), withMouse);
    EXPECT_TRUE(EmulationPlug("keyboard", &error));  // never plugged: factory firmware
    // The keyboard exposes as many paths as the mouse (four each in the shape test), so the count
    // doubles.
    EXPECT_EQ(count(), 2 * withMouse);
    // A list of kinds is refused by EmulationPlug even though each kind in it is known.
    EXPECT_FALSE(EmulationPlug("mouse,keyboard", &error));
    EXPECT_FALSE(EmulationPlug("joystick", &error));
    StopEmulation();
}

}  // namespace
}  // namespace warden
