/*
 * Checks the shared USB device base in two settings: on its own, and on a page built from a layout
 * file. It covers the disconnected defaults, the catalogue entry, the zone frame, the
 * reactive-lighting primitives, the binding of key and zone buttons, zone painting, tab-page
 * selection by device kind and tab, and where the user and default files live. DevicePage builds
 * the page through a layout callback that creates the device, then takes the device from the root
 * by its interface name and owns it for the test. Button and Tab search the device's controls by
 * name, and tests that need no page use a bare device.
 */
#include <gtest/gtest.h>

#include <memory>

#include "devices/COrmandelUSBDevice.h"
#include "devices/DeviceFiles.h"
#include "devices/DeviceTestSupport.h"
#include "support/TempDir.h"
#include "ui/CDialogBuilder.h"
#include "ui/controls/CTabLayoutUI.h"

namespace warden {
namespace {

using test::DeviceLayoutCallback;
using test::TestKeyButton;

// The page of tests/data/devices/device_page.xml, built as the main window
// builds a device page.
class DevicePage : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceLayoutCallback callback([] { return new COrmandelUSBDevice; });
        CDialogBuilder builder;
        CControlUI* root =
            builder.Create(WARDEN_TESTDATA_DIR "/devices/device_page.xml", &callback);
        ASSERT_NE(root, nullptr);
        // The device is reached through its interface name rather than the root's class, and this
        // fixture owns it from here on.
        m_device.reset(static_cast<COrmandelUSBDevice*>(root->GetInterface("OrmandelUSBDevice")));
        ASSERT_NE(m_device, nullptr);
    }

    TestKeyButton* Button(std::string_view name) {
        TestKeyButton* found = nullptr;
        m_device->ForEach([&](CControlUI* control) {
            // Only key buttons match, so a plain button that shares a name is never returned.
            if (control->GetName() != name || control->GetClass() != "DeviceKeyButton") {
                return false;
            }
            found = static_cast<TestKeyButton*>(control);
            return true;
        });
        return found;
    }

    CTabLayoutUI* Tab(std::string_view name) {
        CTabLayoutUI* found = nullptr;
        m_device->ForEach([&](CControlUI* control) {
            if (control->GetName() != name) return false;
            // A named control that is not a tab layout gives null here.
            found = static_cast<CTabLayoutUI*>(control->GetInterface("TabLayout"));
            return true;
        });
        return found;
    }

    std::unique_ptr<COrmandelUSBDevice> m_device;
};

TEST(DeviceBase, StartsDisconnectedWithTheDocumentedState) {
    COrmandelUSBDevice device;
    EXPECT_EQ(device.GetClass(), "OrmandelUSBDevice");
    EXPECT_FALSE(device.CommandChannel().IsOpen());
    EXPECT_FALSE(device.NotificationChannel().IsOpen());
    EXPECT_FALSE(device.IsLightingThreadRunning());
    EXPECT_FALSE(device.IsSyncThreadRunning());
    EXPECT_EQ(device.GetPageTab(), 1);
    EXPECT_EQ(device.GetPageType(), 0);
    EXPECT_EQ(device.GetSelectedKey(), -1);
    EXPECT_EQ(device.GetDeviceKind(), 0);
    EXPECT_TRUE(device.IsLightOutputEnabled());
    EXPECT_TRUE(device.IsPreviewRefresh());
    EXPECT_EQ(device.GetLightSettings(), LightInfoRecord{});
    // With nothing open, every call that needs the device returns 0, and the profile file is
    // empty.
    EXPECT_EQ(device.ReloadLighting(), 0);
    EXPECT_EQ(device.LoadCurrentProfile(), 0);
    EXPECT_EQ(device.SendKeys(0), 0);
    EXPECT_EQ(device.WriteMacros(), 0);
    EXPECT_EQ(device.Send(0, 0, 1, 1920, 1080), 0);
    EXPECT_EQ(device.GetProfileFile(), "");
}

TEST(DeviceBase, CatalogueEntryGivesKindAndRole) {
    COrmandelUSBDevice device;
    // Row 3 of the catalogue is a mouse's notification interface; the path set afterwards is kept
    // as given.
    DeviceCatalogueEntry entry = DeviceCatalogueEntry::FromRow(kDeviceCatalogue[3]);
    entry.devicePath = "emulated/mouse";
    device.SetCatalogueEntry(entry);
    EXPECT_EQ(device.GetDeviceKind(), kKindMouse);
    EXPECT_EQ(device.GetInterfaceRole(), kRoleNotification);
    EXPECT_EQ(device.GetCatalogueEntry().devicePath, "emulated/mouse");
}

TEST(DeviceBase, ZoneCountZeroesTheFrameAndZoneAccessIgnoresOutsiders) {
    COrmandelUSBDevice device;
    device.SetZoneCount(3);
    device.SetZoneColour(2, 0x11223344u);
    // Only zones 0 to 2 exist, so indices 3 and -1 are ignored when set and read back as 0.
    device.SetZoneColour(3, 0xFFFFFFFFu);
    device.SetZoneColour(-1, 0xFFFFFFFFu);
    EXPECT_EQ(device.GetZoneColour(2), 0x11223344u);
    EXPECT_EQ(device.GetZoneColour(3), 0u);
    EXPECT_EQ(device.GetZoneColour(-1), 0u);
    // Setting the count again, even to the same value, zeroes the frame.
    device.SetZoneCount(3);
    EXPECT_EQ(device.GetZoneColour(2), 0u);
    // A negative count leaves no zone controls and no engine zones.
    device.SetZoneCount(-4);
    EXPECT_EQ(device.GetZoneControls().size(), 0u);
    EXPECT_EQ(device.Engine().ZoneCount(), 0u);
}

TEST(DeviceBase, PrimitivesAndReactiveStateReachTheEngine) {
    COrmandelUSBDevice device;
    device.SetZoneCount(2);
    // Word 1: SelectItem, Light, Speed, Fx; word 2: MultiColor, Red, Green, Blue.
    device.SetLightInfo(0x00000000u, 0x30201000u, 0);
    // Word 2, 0x30201000, unpacks from its low byte as multiColor 0, red 0x10, green 0x20 and blue
    // 0x30; word 1 of 0 gives brightness 0.
    EXPECT_EQ(device.GetLightSettings().red, 0x10);
    device.StepStatic();
    // A zone colour packs red into the low byte, then green and blue, with the level in the top
    // byte: 0x1E302010 is level 30 with the light colour.
    EXPECT_EQ(device.GetZoneColour(1), 0x1E302010u) << "brightness 0 is level 30";
    device.StepOff();
    EXPECT_EQ(device.GetZoneColour(1), 0u);

    device.Engine().KeyIntensities()[5] = 255;
    device.FadeKey(5, 1);
    // Keys run from 0 to 125, so -1 and 126 are ignored, while key 5 fades by 40, from 255 to 215.
    device.FadeKey(-1, 1);
    device.FadeKey(126, 1);
    EXPECT_EQ(device.Engine().KeyIntensities()[5], 215);
    device.Engine().Ripple()[0] = 1;
    // ShiftRipple(1) moves the set place from 0 to 1. LightPressedKeys then gives that key full
    // intensity, and ClearReactive zeroes both arrays.
    device.ShiftRipple(1);
    EXPECT_EQ(device.Engine().Ripple()[1], 1);
    device.LightPressedKeys();
    EXPECT_EQ(device.Engine().KeyIntensities()[1], 255);
    device.ClearReactive();
    EXPECT_EQ(device.Engine().KeyIntensities()[1], 0);
    EXPECT_EQ(device.Engine().Ripple()[1], 0);
}

TEST(DeviceBase, SettersPassThePowerModeToThePanel) {
    COrmandelUSBDevice device;
    test::RecordingPowerPanel panel;
    // A mode set before any panel is attached reaches the panel when it is attached; modes set
    // later reach it at once.
    device.SetPowerPanelMode(2);
    device.AttachPowerPanel(&panel);
    EXPECT_EQ(panel.mode, 2);
    device.SetPowerPanelMode(0);
    EXPECT_EQ(panel.mode, 0);
    device.SetKeyCount(7);
    EXPECT_EQ(device.GetKeyButtons().size(), 7u);
    device.SelectKey(4);
    EXPECT_EQ(device.GetSelectedKey(), 4);
    device.SetPageType(3);
    EXPECT_EQ(device.GetPageType(), 3);
}

TEST_F(DevicePage, BindLayoutTakesNumberedButtonsOfTheFirstSelectPanel) {
    m_device->SetKeyCount(3);
    m_device->SetZoneCount(3);
    // With 3 keys and 3 zones, only indices 0 to 2 of the first select panel can bind, and their
    // prefixes are compared without regard to case.
    m_device->BindLayout();

    const auto& keys = m_device->GetKeyButtons();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], Button("key_0"));
    EXPECT_EQ(keys[1], nullptr) << "a plain button and the second panel's key are not bound";
    EXPECT_EQ(keys[2], Button("KEY_2")) << "prefixes compare without regard to case";

    const auto& zones = m_device->GetZoneControls();
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[0], Button("light_0")) << "buttons nested in the panel count";
    EXPECT_EQ(zones[1], Button("light_1"));
    EXPECT_EQ(zones[2], Button("Light_2"));
    // Each of these names exists on the page but stays unbound: an index past the count, a missing
    // or non-numeric index, another prefix, or an index too large to parse.
    for (std::string_view skipped : {"key_3", "light_9", "light_x", "light_", "lightless", "logo_1",
                                     "key_99999999999999999999999"}) {
        const CControlUI* button = Button(skipped);
        ASSERT_NE(button, nullptr) << skipped;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), button), 0) << skipped;
        EXPECT_EQ(std::count(zones.begin(), zones.end(), button), 0) << skipped;
    }
}

TEST_F(DevicePage, ShowLightingPaintsVisibleZonesInRedGreenBlueOrder) {
    m_device->SetZoneCount(3);
    m_device->BindLayout();
    // ShowLighting skips a hidden zone, so its button sees no update.
    Button("Light_2")->SetVisible(false);
    // Bytes: red 0x10, green 0x20, blue 0x30, level 0x40.
    m_device->SetZoneColour(0, 0x40302010u);
    m_device->SetZoneColour(2, 0x40302010u);
    m_device->ShowLighting();

    TestKeyButton* zone0 = Button("light_0");
    // The button takes the low three bytes as its colour and the top byte as its level; zone 1,
    // never set, shows 0.
    EXPECT_EQ(zone0->colour, 0x302010u);
    EXPECT_EQ(zone0->level, 0x40u);
    EXPECT_TRUE(zone0->lightOn);
    EXPECT_EQ(Button("light_1")->colour, 0u);
    EXPECT_EQ(Button("Light_2")->updates, 0) << "hidden zones keep their colour";

    m_device->SetLightOutputEnabled(false);
    m_device->SetZoneColour(0, 0xFF0000FFu);
    m_device->ShowLighting();
    // With light output off, ShowLighting leaves the buttons alone: zone 0 keeps its colour and
    // its single update.
    EXPECT_EQ(zone0->colour, 0x302010u);
    EXPECT_EQ(zone0->updates, 1);
}

struct PageTabCase {
    int kind;
    int tab;
    int functionPage;
    int keyPage;
};

// Names each case by kind and tab, both for the test name and for gtest's printing of the
// parameter.
std::string CaseName(const PageTabCase& c) {
    return test::DeviceKindName(c.kind) + "Tab" + std::to_string(c.tab);
}
void PrintTo(const PageTabCase& c, std::ostream* os) {
    *os << CaseName(c);
}

class DevicePageTab : public DevicePage, public ::testing::WithParamInterface<PageTabCase> {};

// Both tabs start on a page no case selects, so an untouched tab shows.
constexpr int kUntouchedFunctionPage = 4;
constexpr int kUntouchedKeyPage = 3;

TEST_P(DevicePageTab, SelectsTheFunctionAndKeyPages) {
    const PageTabCase& c = GetParam();
    DeviceCatalogueEntry entry;
    entry.deviceKind = static_cast<uint16_t>(c.kind);
    m_device->SetCatalogueEntry(entry);
    Tab("device_function_switch")->SelectItem(kUntouchedFunctionPage);
    Tab("device_key_function_switch")->SelectItem(kUntouchedKeyPage);

    // The function tab the device reports must be the page's device_function_switch layout.
    m_device->SetPageTab(c.tab);
    EXPECT_EQ(m_device->GetPageTab(), c.tab);
    EXPECT_EQ(m_device->GetFunctionTab(), Tab("device_function_switch"));
    EXPECT_EQ(Tab("device_function_switch")->GetCurSel(), c.functionPage);
    EXPECT_EQ(Tab("device_key_function_switch")->GetCurSel(), c.keyPage);
}

// In these cases, tab 4 gives function page 0 and key page 2 on a headset or mouse pad, but
// function page 3 with the key tab untouched on keyboards and mice. Tabs 3, 5 and 8 set only
// function pages 1, 2 and 1. Tabs 0, 1, 2, 6, 7 and 9 give function page 0 with key pages 0, 0, 1,
// 1, 2 and 0.
INSTANTIATE_TEST_SUITE_P(
    Tabs, DevicePageTab,
    ::testing::Values(PageTabCase{kKindHeadset, 4, 0, 2}, PageTabCase{kKindMousePad, 4, 0, 2},
                      PageTabCase{kKindKeyboard, 4, 3, kUntouchedKeyPage},
                      PageTabCase{kKindMouse, 4, 3, kUntouchedKeyPage},
                      PageTabCase{kKindWirelessMouse, 4, 3, kUntouchedKeyPage},
                      PageTabCase{kKindMouse, 3, 1, kUntouchedKeyPage},
                      PageTabCase{kKindHeadset, 8, 1, kUntouchedKeyPage},
                      PageTabCase{kKindMouse, 5, 2, kUntouchedKeyPage},
                      PageTabCase{kKindMouse, 1, 0, 0}, PageTabCase{kKindMouse, 2, 0, 1},
                      PageTabCase{kKindKeyboard, 6, 0, 1}, PageTabCase{kKindMouse, 7, 0, 2},
                      PageTabCase{kKindMouse, 0, 0, 0}, PageTabCase{kKindMouse, 9, 0, 0}),
    [](const ::testing::TestParamInfo<PageTabCase>& p) { return CaseName(p.param); });

TEST(DeviceBase, PageTabWithoutTabLayoutsOnlyStoresTheTab) {
    COrmandelUSBDevice device;
    // A device built without a page has no tab layouts, so SetPageTab only stores the tab.
    device.SetPageTab(5);
    EXPECT_EQ(device.GetPageTab(), 5);
    EXPECT_EQ(device.GetFunctionTab(), nullptr);
    EXPECT_EQ(device.GetKeyFunctionTab(), nullptr);
}

TEST(DeviceFiles, LiveInTheUserAndDataFolders) {
    test::TempDir data;
    test::TempDir program;
    test::ScopedEnv dataHome("XDG_DATA_HOME", data.Path().string());
    test::ScopedEnv dataDir("WARDEN_DATA_DIR", program.Path().string());
    COrmandelUSBDevice device;
    device.SetDeviceFolderName("keyboard");
    device.SetProfileBaseName("20260101120000");
    device.SetLightConfigBaseName("tavix_light");

    // The user folder is a fixed subfolder of XDG_DATA_HOME followed by the device folder name,
    // and asking for it creates it.
    const std::filesystem::path user = data.Path() / "VDL-K42 WARDEN" / "keyboard";
    EXPECT_EQ(device.UserFolder(), user);
    EXPECT_TRUE(std::filesystem::is_directory(user));
    EXPECT_EQ(device.ProfilePath(), user / "20260101120000.Json");
    EXPECT_EQ(device.LightConfigPath(), user / "tavix_light.config");
    // Default data comes from WARDEN_DATA_DIR instead, with the default profile named after the
    // device folder.
    EXPECT_EQ(device.DefaultFolder(), program.Path() / "DefaultData");
    EXPECT_EQ(device.DefaultProfilePath(), program.Path() / "DefaultData" / "keyboard.Json");

    std::filesystem::remove_all(user);
    EXPECT_EQ(device.ProfilePath(), user / "20260101120000.Json");
    EXPECT_TRUE(std::filesystem::is_directory(user)) << "created again when missing";
}

TEST(DeviceFiles, RefuseFolderNamesThatLeaveTheUserFolder) {
    test::TempDir data;
    test::ScopedEnv dataHome("XDG_DATA_HOME", data.Path().string());
    // Empty, dot, dot-dot and names containing a path separator all give empty paths, and nothing
    // is created outside the user folder.
    for (std::string_view name : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_TRUE(devicefiles::UserFolder(name).empty()) << name;
        EXPECT_TRUE(devicefiles::ProfilePath(name, "p").empty()) << name;
        EXPECT_TRUE(devicefiles::LightConfigPath(name, "tavix_light").empty()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "escape"));
}

TEST(DeviceFiles, RefuseProfileNamesThatLeaveTheUserFolder) {
    test::TempDir data;
    test::ScopedEnv dataHome("XDG_DATA_HOME", data.Path().string());
    // Empty names, dot segments, slashes, backslashes and absolute paths all give empty paths,
    // while a name of digits and underscores is accepted.
    for (std::string_view name : {"", ".", "..", "../x", "a\\b", "/etc/passwd"}) {
        EXPECT_TRUE(devicefiles::ProfilePath("mouse", name).empty()) << name;
        EXPECT_TRUE(devicefiles::LightConfigPath("mouse", name).empty()) << name;
    }
    EXPECT_FALSE(devicefiles::ProfilePath("mouse", "2026_01_01_12_00_00_000").empty());
}

}  // namespace
}  // namespace warden
