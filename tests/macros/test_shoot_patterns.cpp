/*
 * Checks the gun files, one per gun, whose Events array holds a fixed block of events for each
 * bullet. SaveBullet rewrites one bullet's block and LoadBullet reads it back as BulletSettings.
 * ResetGun, ImportGun and ExportGun copy whole files between the folder, a defaults folder and
 * outside paths. The shipped default guns are checked against the events BulletEvents rebuilds
 * from their loaded settings.
 */
#include <gtest/gtest.h>

#include "MacroFolder.h"
#include "macros/ShootPatterns.h"

namespace warden {
namespace {

using ShootPatterns = test::MacroFolder;

// One expected event object holding the four members the gun files store.
Json::Value Element(const char* action, int button, int delay, int type) {
    Json::Value element;
    element["Action"] = action;
    element["Button"] = button;
    element["Delay"] = delay;
    element["Type"] = type;
    return element;
}

// There are six events per bullet, so bullet 29 of gun 3 starts at 29 * 6 = 174. Saving it alone
// pads the array with 174 nulls and ends it at 180. An unwritten bullet, here 28, loads as default
// BulletSettings.
TEST_F(ShootPatterns, LastBulletOfLastGunWritesElements174To179) {
    ASSERT_TRUE(SaveBullet(Folder(), 3, 29, {true, 3, false, 7, 95}));
    const Json::Value events = ReadJson("ShootData_3.Shoot")["Events"];
    ASSERT_EQ(events.size(), 180u);
    for (Json::ArrayIndex i = 0; i < 174; ++i) EXPECT_TRUE(events[i].isNull()) << i;
    EXPECT_EQ(events[174], Element("down", 1, 10, 1));
    EXPECT_EQ(events[175], Element("up", 1, 0, 1));
    EXPECT_EQ(events[176], Element("down", 3, 5, 4));
    EXPECT_EQ(events[177], Element("up", 7, 95, 5));
    EXPECT_EQ(events[178], Element("down", 0, 0, 4));
    EXPECT_EQ(events[179], Element("up", 0, 0, 5));
    EXPECT_EQ(LoadBullet(Folder(), 3, 29), (BulletSettings{true, 3, false, 7, 95}));
    EXPECT_EQ(LoadBullet(Folder(), 3, 28), BulletSettings{});
}

// Saving bullet 2 first fills bullet 1 with nulls. Rewriting bullet 0 afterwards keeps bullet 2,
// and the gun holds 3 * 6 = 18 events.
TEST_F(ShootPatterns, SavingABulletLeavesTheOthers) {
    ASSERT_TRUE(SaveBullet(Folder(), 0, 0, {false, 1, true, 2, 30}));
    ASSERT_TRUE(SaveBullet(Folder(), 0, 2, {true, 9, true, 8, 40}));
    ASSERT_TRUE(SaveBullet(Folder(), 0, 0, {true, 4, false, 5, 60}));
    EXPECT_EQ(LoadBullet(Folder(), 0, 2), (BulletSettings{true, 9, true, 8, 40}));
    EXPECT_EQ(LoadBullet(Folder(), 0, 0), (BulletSettings{true, 4, false, 5, 60}));
    EXPECT_EQ(LoadGunEvents(Folder(), 0).size(), 18u);
}

// Stored values are reduced on load: button 300 reads as 300 mod 256 = 44, and delay 70000 as
// 70000 mod 65536 = 4464.
TEST_F(ShootPatterns, StoredValuesShowAsTheDeviceKeepsThem) {
    Write("ShootData_1.Shoot",
          R"({"Events":[null,null,{"Action":"DOWN","Button":300,"Delay":5,"Type":4},)"
          R"({"Action":"up","Button":7,"Delay":70000,"Type":5}]})");
    EXPECT_EQ(LoadBullet(Folder(), 1, 0), (BulletSettings{true, 44, false, 7, 4464}));
}

// Gun 4 and bullet 30 lie past the ranges, -1 lies below them, and an empty folder fails before
// any write, so no shoot file appears.
TEST_F(ShootPatterns, OutOfRangeGunOrBulletOrNoFolderChangesNothing) {
    EXPECT_FALSE(SaveBullet("", 0, 0, {}));
    EXPECT_FALSE(ResetGun("", Folder(), 0));
    EXPECT_FALSE(SaveBullet(Folder(), 4, 0, {}));
    EXPECT_FALSE(SaveBullet(Folder(), 0, 30, {}));
    EXPECT_FALSE(SaveBullet(Folder(), -1, 0, {}));
    EXPECT_EQ(CountFiles("Shoot"), 0u);
}

// A gun file that does not parse is moved aside under a .corrupt- name, and the save then writes a
// fresh usable file in its place.
TEST_F(ShootPatterns, CorruptGunIsKeptAsideBeforeSaveOrReset) {
    Write("ShootData_2.Shoot", "garbage");
    EXPECT_FALSE(IsGunFileUsable(Folder(), 2));
    ASSERT_TRUE(SaveBullet(Folder(), 2, 0, {}));
    EXPECT_EQ(CountFiles("ShootData_2.Shoot.corrupt-"), 1u);
    EXPECT_TRUE(IsGunFileUsable(Folder(), 2));
}

// Reset copies the default gun verbatim and fails without writing when no default exists. Import
// refuses a non-gun file and keeps the current one. Export fails for a gun that has no file.
TEST_F(ShootPatterns, ResetImportAndExportCopyWholeFiles) {
    const std::filesystem::path defaults = Folder() / "defaults";
    std::filesystem::create_directory(defaults);
    const std::string gun = R"({"Events":[{"Action":"down","Button":1,"Delay":10,"Type":1}]})";
    ASSERT_TRUE(WriteFileAtomic(defaults / "ShootData_0.Shoot", gun));
    ASSERT_TRUE(ResetGun(Folder(), defaults, 0));
    EXPECT_EQ(Read("ShootData_0.Shoot"), gun);
    EXPECT_FALSE(ResetGun(Folder(), defaults, 1));  // no default: nothing written
    EXPECT_FALSE(std::filesystem::exists(File("ShootData_1.Shoot")));

    Write("text.txt", "not a gun");
    EXPECT_FALSE(ImportGun(Folder(), 0, File("text.txt")));
    EXPECT_EQ(Read("ShootData_0.Shoot"), gun);
    Write("mine.shoot", R"({"Events":[]})");
    ASSERT_TRUE(ImportGun(Folder(), 0, File("mine.shoot")));
    EXPECT_EQ(Read("ShootData_0.Shoot"), Read("mine.shoot"));

    ASSERT_TRUE(ExportGun(Folder(), 0, File("out.Shoot")));
    EXPECT_EQ(Read("out.Shoot"), Read("mine.shoot"));
    EXPECT_FALSE(ExportGun(Folder(), 3, File("none.Shoot")));
}

// The guns shipped with the program: 30 well-formed bullets each.
class DefaultGunFiles : public testing::TestWithParam<int> {};

// Each bullet's stored slice of kEventsPerBullet events must equal what BulletEvents rebuilds from
// the settings LoadBullet reads from that slice.
TEST_P(DefaultGunFiles, HoldThirtyWellFormedBullets) {
    const std::filesystem::path folder =
        std::filesystem::path(WARDEN_SOURCE_DIR) / "data" / "DefaultData";
    const int gun = GetParam();
    ASSERT_TRUE(IsGunFileUsable(folder, gun)) << GunFileName(gun);
    const MacroRecord events = LoadGunEvents(folder, gun);
    ASSERT_EQ(events.size(), kGunEvents);
    for (int bullet = 0; bullet < kBulletCount; ++bullet) {
        const MacroRecord expected = BulletEvents(LoadBullet(folder, gun, bullet));
        const MacroRecord stored(events.begin() + bullet * kEventsPerBullet,
                                 events.begin() + (bullet + 1) * kEventsPerBullet);
        EXPECT_EQ(stored, expected) << "gun " << gun << " bullet " << bullet;
    }
}

// One instance per gun, from 0 up to kGunCount - 1.
INSTANTIATE_TEST_SUITE_P(Guns, DefaultGunFiles, testing::Range(0, kGunCount));

}  // namespace
}  // namespace warden
