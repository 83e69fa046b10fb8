// The shooting panel painted by the Qt host: the skin's layout and pictures
// must draw the selected gun and bullet in the accent colour. With
// WARDEN_PICTURE_DIR set the picture is also written there as a PNG, one per
// language.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "panels/CShootControlUI.h"
#include "support/TempDir.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/qt/QtHost.h"

namespace warden {
namespace {

class PanelWindow : public WindowImplBase {
public:
    // Only the "ShootControl" class name is built here; any other name returns null.
    CControlUI* CreateControl(std::string_view className) override {
        return className == "ShootControl" ? new CShootControlUI : nullptr;
    }
    CPaintManagerUI& Manager() { return m_pm; }

protected:
    std::string GetWindowClassName() const override { return "ShootPicture"; }
    // The inline skin declares the fonts and dark background the panel is drawn with and includes
    // the shooting panel's own layout file.
    std::string GetSkinFile() override {
        // The size of the mouse page's function column, where the panel lives.
        return R"(<Window size="504,436">)"
               R"(<Font id="4" size="16"/><Font id="7" size="14"/><Font id="8" size="12"/>)"
               R"(<VerticalLayout bkcolor="#FF0F1115">)"
               R"(<Include source="XML\CustomControlXML\ShootControl.xml"/>)"
               R"(</VerticalLayout></Window>)";
    }
};

// A pixel counts as accent when green and blue are both above 120 and red is below 100.
bool IsAccent(const QColor& colour) {
    return colour.green() > 120 && colour.blue() > 120 && colour.red() < 100;
}

// Whether some pixel inside `control` shows the accent colour.
bool ShowsAccent(const QImage& image, const CControlUI* control) {
    // Every pixel from the rect's top-left corner up to, but not including, its right and bottom
    // edges is scanned, stopping at the first accent pixel.
    const Rect& rc = control->GetPos();
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (IsAccent(image.pixelColor(x, y))) return true;
        }
    }
    return false;
}

class ShootControlPicture : public testing::TestWithParam<std::string> {};

TEST_P(ShootControlPicture, SelectedGunAndBulletShowInTheAccentColour) {
    QtHost host;
    // The host is set before any window exists and cleared only after the inner scope has
    // destroyed the window.
    SetHost(&host);
    CPaintManagerUI::SetResourcePath(WARDEN_SOURCE_DIR "/data/skin/");
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage(GetParam() + ".xml"));
    test::TempDir user;
    {
        PanelWindow window;
        window.Create(0, "shoot", UI_WNDSTYLE_FRAME & ~WS_VISIBLE, 0, Rect{0, 0, 504, 436});
        auto* panel = static_cast<CShootControlUI*>(
            window.Manager().FindControl("ShootControlItem")->GetInterface("ShootControl"));
        ASSERT_NE(panel, nullptr);
        // The panel writes its gun files into the temporary user folder and copies them from the
        // source tree's defaults.
        panel->SetFolders(user.Path(), std::string(WARDEN_SOURCE_DIR) + "/data/DefaultData");
        panel->InitShootPanel();
        panel->SelectGun(2);
        panel->SelectBullet(6);

        const QImage image = QtHost::RenderWindow(window.GetNative());
        ASSERT_FALSE(image.isNull());
        // The PNG is written only when WARDEN_PICTURE_DIR is set, named after the language being
        // tested.
        if (const char* folder = std::getenv("WARDEN_PICTURE_DIR")) {
            image.save(QString::fromStdString(std::string(folder) + "/shoot_control_" + GetParam() +
                                              ".png"));
        }
        CPaintManagerUI& pm = window.Manager();
        EXPECT_TRUE(ShowsAccent(image, pm.FindControl("shoot_gun_op_2")));
        // The neighbours of the selected gun and bullet must not show the accent, so the colour
        // comes from selection rather than from every option.
        EXPECT_FALSE(ShowsAccent(image, pm.FindControl("shoot_gun_op_1")));
        EXPECT_TRUE(ShowsAccent(image, pm.FindControl("bullet_op_6")));
        EXPECT_FALSE(ShowsAccent(image, pm.FindControl("bullet_op_7")));
        EXPECT_TRUE(ShowsAccent(image, pm.FindControl("shoot_image_display_switch")));
        window.DestroyWindow();
    }
    SetHost(nullptr);
}

// Each language file is rendered and checked separately.
INSTANTIATE_TEST_SUITE_P(Languages, ShootControlPicture, testing::Values("lan_en", "lan_cn"));

}  // namespace
}  // namespace warden
