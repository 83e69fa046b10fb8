// The shooting panel on the real mouse page of the window, against the
// emulated mouse: a fresh user folder gets the four default guns, the
// panel's controls reach it through the window's routing, and
// "shootdate_save_btn" puts the packed guns into the mouse's shoot memory
// from the mouse's I/O worker.

#include <gtest/gtest.h>

#include <filesystem>

#include "devices/COrmandelMouseDevice.h"
#include "macros/ImageUpload.h"
#include "macros/MacroImage.h"
#include "macros/ShootPatterns.h"
#include "panels/CShootControlUI.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "ui/controls/COptionUI.h"

namespace warden::test {
namespace {

namespace fs = std::filesystem;

// The COrmandelMouseDevice kind is registered so the mouse page is built as that device. The
// environment members are built before SetUp, so the window uses the temporary user data folder
// and the source tree's program data.
class ShootPanelEndToEnd : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Plug returns the emulated device, which is kept so its firmware memory can be read at
        // the end.
        emulated = &Plug(EmulatedKind::Mouse);
        ASSERT_TRUE(EntryShown(kKindMouse));
        mouse = static_cast<COrmandelMouseDevice*>(m_window->SelectedDevice());
        ASSERT_NE(mouse, nullptr);
        host.AdvanceTime(500);  // 1001
        // Time is advanced first so any long writes under way have finished before a test queues
        // its own.
        ASSERT_TRUE(LongWritesSettled());
        // The user folder is taken once the device has settled; the gun files are read from it.
        folder = mouse->UserFolder();
    }
    CControlUI* PageControl(const std::string& name) {
        CControlUI* control = m_window->GetPaintManager().FindSubControlByName(mouse, name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // As a user's choice: the option's "selectchanged" goes to the window.
    void Choose(const std::string& option) {
        static_cast<COptionUI*>(PageControl(option)->GetInterface("Option"))->Selected(true);
    }
    void Notify(const std::string& name, std::string_view type) {
        m_window->GetPaintManager().SendNotify(PageControl(name), type);
    }

    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    ScopedEnv programData{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
    CVirtualDevice* emulated = nullptr;
    COrmandelMouseDevice* mouse = nullptr;
    fs::path folder;
};

TEST_F(ShootPanelEndToEnd, AFreshMouseFolderGetsTheFourDefaultGuns) {
    const fs::path defaults = fs::path(WARDEN_SOURCE_DIR) / "data" / "DefaultData";
    // Each of the kGunCount default gun files must have been copied unchanged into the fresh user
    // folder.
    for (int gun = 0; gun < kGunCount; ++gun) {
        std::string shipped;
        std::string user;
        ASSERT_TRUE(ReadWholeFile(GunFilePath(defaults, gun), shipped));
        ASSERT_TRUE(ReadWholeFile(GunFilePath(folder, gun), user)) << gun;
        EXPECT_EQ(user, shipped) << gun;
    }
    EXPECT_TRUE(static_cast<COptionUI*>(PageControl("shoot_gun_op_0")->GetInterface("Option"))
                    ->IsSelected());
    // The bullet index is shown one-based: bullet 0 shows "1", and bullet_op_29 below shows "30".
    EXPECT_EQ(PageControl("bullet_select_index")->GetText(), "1");
}

TEST_F(ShootPanelEndToEnd, TheLastBulletOfGun4ReachesTheMouseByteForByte) {
    Choose("shoot_gun_op_3");
    Choose("bullet_op_29");
    EXPECT_EQ(PageControl("bullet_select_index")->GetText(), "30");
    PageControl("bullet_x_eidt")->SetText("12");
    PageControl("bullet_y_eidt")->SetText("7");
    PageControl("bullet_delay_eidt")->SetText("140");
    Choose("bullet_x_check");
    // The killfocus on the delay edit stores the bullet; the y direction is not set here, so the
    // expectation takes whatever the y option shows.
    Notify("bullet_delay_eidt", DUI_MSGTYPE_KILLFOCUS);
    const bool up = static_cast<COptionUI*>(PageControl("bullet_y_check")->GetInterface("Option"))
                        ->IsSelected();
    EXPECT_EQ(LoadBullet(folder, 3, 29), (BulletSettings{true, 12, up, 7, 140}));

    Notify("shootdate_save_btn", DUI_MSGTYPE_CLICK);
    EXPECT_TRUE(mouse->IsLongWriteBusy()) << "queued: the handler does not write";
    ASSERT_TRUE(PumpUntil(
        [&] { return !mouse->IsLongWriteBusy() && !Find("setting_progress")->IsVisible(); }));
    // The expected image is packed from the gun files just saved, and the mouse's shoot memory
    // must begin with the same 2920 bytes.
    const std::optional<std::vector<uint8_t>> image = PackMacroImage(LoadGunRecords(folder));
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->size(), 2920u);
    const std::vector<uint8_t> memory = emulated->Firmware().ShootMemory();
    ASSERT_GE(memory.size(), image->size());
    EXPECT_TRUE(std::equal(image->begin(), image->end(), memory.begin()));
    const std::vector<PackedMacroRecord> guns = emulated->Firmware().ShootImage();
    ASSERT_EQ(guns.size(), 4u);
    // Parsed back, records 176 and 177 of gun index 3 hold the edited 12 and 140, and the firmware
    // has left configuration mode.
    EXPECT_EQ(guns[3][176].button, 12);
    EXPECT_EQ(guns[3][177].delay, 140);
    EXPECT_FALSE(emulated->Firmware().InConfig());
}

}  // namespace
}  // namespace warden::test
