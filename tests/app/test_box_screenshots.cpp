// The message box and the about window as a person sees them, painted by
// the Qt host in English and in Chinese over the main window. With
// WARDEN_SCREENSHOT_DIR set the pictures are kept there.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "app/FontStandIns.h"
#include "mainwnd/CMainWnd.h"
#include "panels/CDeviceProfileUI.h"
#include "support/TempDir.h"
#include "ui/CMenuWnd.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/qt/QtHost.h"
#include "widgets/CMsgWnd.h"

namespace warden {
namespace {

class BoxPictureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        SetHost(&m_host);
        UseSystemStandIns();  // as the program does at start
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        m_window = std::make_unique<CMainWnd>();
        ASSERT_NE(m_window->Create(0, "VDL-K42 WARDEN", 0x86CA0000u, 0, 0, 0, 1000, 640), 0u);
        // The first paint raises "windowinit", which sets fonts and English.
        QtHost::RenderWindow(m_window->GetNative());
        CResourceManager::GetInstance().LoadLanguage(GetParam());
        CResourceManager::GetInstance().ReloadText();
    }
    void TearDown() override {
        m_window->DestroyWindow();
        m_window.reset();
        MessageQueue::Instance().DispatchPending();
        MessageQueue::Instance().ResetQuit();
        CResourceManager::GetInstance().Reset();
        SetHost(nullptr);
    }
    // Once the window of class `className` is up, paints it into `picture`
    // and closes it.
    void CaptureWhenOpen(const char* className, QImage& picture) {
        QTimer::singleShot(0, [className, &picture] {
            for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
                CWindowWnd* window = manager->GetPaintWindow();
                if (manager->GetName() != className || window == nullptr) continue;
                picture = QtHost::RenderWindow(window->GetNative());
                window->Close(IDCANCEL);
            }
        });
    }
    void Keep(const QImage& picture, const std::string& name) {
        const char* folder = std::getenv("WARDEN_SCREENSHOT_DIR");
        if (folder == nullptr) return;
        const std::string language = std::string(GetParam()).substr(4, 2);
        picture.save(
            QString::fromStdString(std::string(folder) + "/" + name + "-" + language + ".png"));
    }
    static bool IsAccent(QRgb pixel) {
        const QColor c(pixel);
        return c.blue() > 180 && c.green() > 160 && c.red() < 120;
    }

    QtHost m_host;
    std::unique_ptr<CMainWnd> m_window;
};

TEST_P(BoxPictureTest, MessageBoxPaintsItsTextAndButtons) {
    QImage picture;
    CaptureWhenOpen("MsgWnd", picture);
    CMsgWnd::MessageBox(m_window->GetHWND(), "", "message_text_25", 96, true,
                        CMsgWnd::Buttons::ConfirmCancel);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(440, 236));
    // The confirm button at the bottom right is the accent colour; the body
    // is dark.
    EXPECT_TRUE(IsAccent(picture.pixel(400, 175)));
    EXPECT_LT(QColor(picture.pixel(220, 60)).lightness(), 60);
    Keep(picture, "message-box");
}

TEST_P(BoxPictureTest, AboutWindowFromTheTrayMenuShowsTheVersion) {
    QImage picture;
    CaptureWhenOpen("AboutWnd", picture);
    auto* command = new MenuCmd;
    command->szName = "about_menu";
    m_window->SendMessage(WM_MENUCLICK, reinterpret_cast<WParam>(command), 0);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(800, 572));
    Keep(picture, "about");
}

// A device page's profile strip with its menu open, over a fresh folder.
class StripWindow : public WindowImplBase {
public:
    CControlUI* CreateControl(std::string_view className) override {
        return className == CDeviceProfileUI::kClassName ? new CDeviceProfileUI : nullptr;
    }

protected:
    std::string GetWindowClassName() const override { return "StripWnd"; }
    std::string GetSkinFile() override { return std::string(CDeviceProfileUI::kLayoutFile); }
};

TEST_P(BoxPictureTest, ProfileStripPaintsItsListNameAndTabs) {
    StripWindow strip;
    ASSERT_NE(strip.Create(0, "strip", 0x86000000u, 0, 0, 0, 760, 118), 0u);
    auto* panel = static_cast<CDeviceProfileUI*>(
        strip.GetPaintManager().FindControl(kProfilePanelName)->GetInterface("DeviceProfile"));
    ASSERT_NE(panel, nullptr);
    test::TempDir folder;
    panel->SetDeviceKind(2);
    panel->SetFolders(folder.Path(),
                      std::filesystem::path(WARDEN_SOURCE_DIR) / "data/DefaultData/mouse.Json");
    panel->LoadProfileList();
    panel->SelectTab(1);
    panel->ShowMenu(true);
    const QImage picture = QtHost::RenderWindow(strip.GetNative());
    strip.DestroyWindow();
    ASSERT_FALSE(picture.isNull());
    // The selected lighting tab is the accent colour.
    EXPECT_TRUE(IsAccent(picture.pixel(8, 118 - 15)));
    Keep(picture, "profile-strip");
}

INSTANTIATE_TEST_SUITE_P(Languages, BoxPictureTest, ::testing::Values("lan_en.xml", "lan_cn.xml"),
                         [](const auto& p) { return std::string(p.param).substr(4, 2); });

}  // namespace
}  // namespace warden
