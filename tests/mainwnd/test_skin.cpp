/*
 * Checks that a background choice broadcast through the observer, either a colour or a picture, is
 * applied to the window's root and comes back after a restart once stored. It also checks that
 * stored values which cannot be used leave the skin's own background. Restart rebuilds the window
 * inside the same fixture, and XDG_DATA_HOME points at a temporary folder so the stored setting
 * belongs to the test alone.
 */
#include "mainwnd/MainWindowFixture.h"
#include "support/TextFiles.h"
#include "widgets/SkinChoice.h"

namespace warden::test {
namespace {

class MainWindowSkin : public MainWindowFixture {
protected:
    CControlUI* Root() { return Find("root"); }
    // Closes the window and starts a new one, as a restart does.
    void Restart() {
        m_window->DestroyWindow();
        m_window.reset();
        // Pumping lets the old window's destruction finish before the new one is created; the
        // assertion inside means callers wrap Restart in ASSERT_NO_FATAL_FAILURE.
        host.Pump();
        m_window = std::make_unique<CMainWnd>();
        m_handle = m_window->Create(0, "VDL-K42 WARDEN", 0x96CA0000u, 0, 0, 0, 800, 572);
        ASSERT_NE(m_handle, 0u);
        m_window->GetPaintManager().UpdateLayout();
    }
    TempDir m_data;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_data.Path().string()};
};

TEST_F(MainWindowSkin, ColourAndPictureSurviveARestart) {
    const SkinChangedParam colour{true, 0xFF1B2233u, {}};
    ObserverImpl::Instance().Broadcast(colour);
    EXPECT_EQ(Root()->GetBkColor(), 0xFF1B2233u);
    EXPECT_EQ(Root()->GetBkImage(), "");
    ASSERT_TRUE(StoreSkinChoice(colour));
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(Root()->GetBkColor(), 0xFF1B2233u);
    EXPECT_EQ(Root()->GetBkImage(), "");

    const SkinChangedParam picture{false, 0, "skin/aurora.svg"};
    ObserverImpl::Instance().Broadcast(picture);
    ASSERT_TRUE(StoreSkinChoice(picture));
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(Root()->GetBkImage(), "skin/aurora.svg");
    // A picture choice leaves the colour at 0, just as a colour choice leaves the picture empty.
    EXPECT_EQ(Root()->GetBkColor(), 0u);
}

TEST_F(MainWindowSkin, AStoredChoiceThatCannotBeUsedKeepsTheSkinsBackground) {
    const std::string before = Root()->GetBkImage();
    // Each of these stored strings must be refused, keeping the image the skin started with.
    for (const char* stored : {"x.png' dest='0,0,1,1", "/etc/passwd", "#zz"}) {
        ASSERT_TRUE(SettingsStore::User().SetString(kSkinSetting, stored));
        ASSERT_NO_FATAL_FAILURE(Restart());
        EXPECT_EQ(Root()->GetBkImage(), before) << stored;
    }
    // A custom copy that is gone.
    ASSERT_TRUE(SettingsStore::User().SetString(
        kSkinSetting, (CustomPictureFolder() / "custom-gone.png").string()));
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(Root()->GetBkImage(), before);
}

}  // namespace
}  // namespace warden::test
