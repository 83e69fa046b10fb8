// --list below the window: one discovery pass against the emulated devices,
// and the text scripts read back.

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DeviceListing.h"
#include "devices/DeviceFiles.h"
#include "emulator/Emulation.h"
#include "profiles/ProfileStore.h"
#include "support/TempDir.h"
#include "transport/DeviceCatalogue.h"

namespace warden {
namespace {

// Points the XDG data and config folders at a temporary home, so each test starts with no profile
// lists; TearDown stops emulation after each test.
class DeviceListingTest : public ::testing::Test {
protected:
    void Start(std::string_view kinds) {
        std::string error;
        ASSERT_TRUE(StartEmulation(kinds, &error)) << error;
    }
    void TearDown() override { StopEmulation(); }

    // Declared before the ScopedEnv members, which build their values from it, so it is
    // constructed first.
    test::TempDir m_home;
    test::ScopedEnv m_data{"XDG_DATA_HOME", (m_home / "data").string()};
    test::ScopedEnv m_config{"XDG_CONFIG_HOME", (m_home / "config").string()};
};

Json::Value ParseJson(const std::string& text) {
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    return root;
}

TEST_F(DeviceListingTest, ListsEveryEmulatedKindWithItsInterfacesAndProfile) {
    Start("all");
    const DeviceListing listing = ListDevices();
    ASSERT_TRUE(listing.ok);
    std::vector<std::string> kinds;
    for (const auto& device : listing.devices) {
        kinds.push_back(device.kind);
        EXPECT_FALSE(device.paths.empty()) << device.kind;
        // First use: the profile list is made as the window makes it.
        EXPECT_EQ(device.profile, "Profile1") << device.kind;
        EXPECT_NE(device.vendorId, 0) << device.kind;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"mouse", "keyboard", "mousepad", "headset"}));
    // Vendor and product IDs of the emulated mouse, the first device listed.
    EXPECT_EQ(listing.devices[0].vendorId, 0x320F);
    EXPECT_EQ(listing.devices[0].productId, 0x220F);
    // The mouse's command and notification collections.
    EXPECT_EQ(listing.devices[0].paths.size(), 2u);
}

TEST_F(DeviceListingTest, SelectedProfileNameTravelsIntactThroughJson) {
    Start("mouse");
    // Another profile, selected and named with a tab, a newline and non-ASCII text.
    ProfileStore store;
    store.SetDeviceKind(kKindMouse);
    store.SetFolders(devicefiles::UserFolder("mouse"), devicefiles::DefaultProfilePath("mouse"));
    ASSERT_TRUE(store.Load().Ok());
    ASSERT_TRUE(store.New().Ok());
    ASSERT_TRUE(store.Select(1).Ok());
    const std::string name = "Tab\there\nnext line \xC3\x9C \xE4\xB8\xAD";
    ASSERT_TRUE(store.Rename(name).Ok());
    // The stored name is compared rather than the given one, because Rename may store it changed.
    const std::string stored = store.Entries()[1].name;

    const DeviceListing listing = ListDevices();
    ASSERT_EQ(listing.devices.size(), 1u);
    const Json::Value root = ParseJson(FormatDeviceList(listing.devices, true));
    ASSERT_EQ(root["devices"].size(), 1u);
    const Json::Value& mouse = root["devices"][0];
    EXPECT_EQ(mouse["kind"].asString(), "mouse");
    // IDs are written as lowercase hex strings: 0x320F gives "320f".
    EXPECT_EQ(mouse["vendorId"].asString(), "320f");
    EXPECT_EQ(mouse["productId"].asString(), "220f");
    EXPECT_EQ(mouse["firmware"].asString().size(), 4u);
    EXPECT_EQ(mouse["paths"].size(), 2u);
    EXPECT_EQ(mouse["profile"].asString(), stored);
    EXPECT_NE(stored.find("\xE4\xB8\xAD"), std::string::npos);
}

TEST_F(DeviceListingTest, NoDeviceIsAnEmptyList) {
    Start("mouse");
    std::string error;
    // Unplugging the only emulated device leaves discovery with nothing to find.
    ASSERT_TRUE(EmulationUnplug("mouse", &error)) << error;
    const DeviceListing listing = ListDevices();
    ASSERT_TRUE(listing.ok);
    EXPECT_TRUE(listing.devices.empty());
    // The empty JSON form is an object with an empty array plus a newline, while the text form is
    // an empty string.
    EXPECT_EQ(FormatDeviceList(listing.devices, true), "{\"devices\":[]}\n");
    EXPECT_EQ(FormatDeviceList(listing.devices, false), "");
}

}  // namespace
}  // namespace warden
