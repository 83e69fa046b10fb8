// The main window as it starts in English (LANG=C) and in Chinese
// (zh_CN.UTF-8), in each language's face, and the skin frame open under its
// button. With WARDEN_SCREENSHOT_DIR set the pictures are kept there.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "app/FontStandIns.h"
#include "mainwnd/CMainWnd.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/controls/CControlUI.h"
#include "ui/qt/QtHost.h"
#include "widgets/CSkinFrame.h"

namespace warden {
namespace {

struct LanguageCase {
    const char* name;
    const char* locale;
    const char* caption;
};

// Members are built in declaration order before SetUp runs, so the locale and data variables are
// already in place when the window is created there.
class LanguagePicture : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        SetHost(&m_host);
        UseSystemStandIns();
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        m_window = std::make_unique<CMainWnd>();
        ASSERT_NE(m_window->Create(0, "VDL-K42 WARDEN", 0x86CA0000u, 0, 0, 0, 1000, 640), 0u);
        // The picture is dropped; each test renders again after this first pass.
        QtHost::RenderWindow(m_window->GetNative());  // "windowinit": the language
    }
    void TearDown() override {
        // A frame opened by SkinFrameOpensUnderItsButton is closed first, while its owner window
        // still exists.
        if (const WindowHandle frame = CSkinFrame::OpenHandle())
            CWindowWnd::FromHandle(frame)->DestroyWindow();
        m_window->DestroyWindow();
        m_window.reset();
        // Messages posted while the windows were destroyed are handled here, and the queue's quit
        // state is reset, so neither carries into the next case.
        MessageQueue::Instance().DispatchPending();
        MessageQueue::Instance().ResetQuit();
        CResourceManager::GetInstance().Reset();
        SetHost(nullptr);
    }
    // Saving happens only when WARDEN_SCREENSHOT_DIR is set; a failed save is ignored and does not
    // fail the test.
    void Keep(const QImage& picture, const std::string& name) {
        if (const char* folder = std::getenv("WARDEN_SCREENSHOT_DIR"))
            picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }

    test::TempDir m_home;
    // Relies on WARDEN_SOURCE_DIR being a string literal, since the two are joined by literal
    // concatenation.
    test::ScopedEnv m_data{"WARDEN_DATA_DIR", WARDEN_SOURCE_DIR "/data"};
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are emptied to let LANG alone pick
    // the language.
    test::ScopedEnv m_all{"LC_ALL", ""};
    test::ScopedEnv m_messages{"LC_MESSAGES", ""};
    test::ScopedEnv m_lang{"LANG", GetParam().locale};
    // m_home must stay declared above this member and m_settings, or its path would be read before
    // it exists.
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    ScopedUserSettings m_settings{m_home / "settings.json"};
    QtHost m_host;
    std::unique_ptr<CMainWnd> m_window;
};

TEST_P(LanguagePicture, MainWindowStartsInTheLocalesLanguage) {
    const QImage picture = QtHost::RenderWindow(m_window->GetNative());
    ASSERT_FALSE(picture.isNull());
    // "devices_caption" is the text that changes with the language: "DEVICES" under C, "设备" under
    // zh_CN.UTF-8.
    EXPECT_EQ(m_window->GetPaintManager().FindControl("devices_caption")->GetText(),
              GetParam().caption);
    Keep(picture, std::string("main-window-") + GetParam().name);
}

TEST_P(LanguagePicture, SkinFrameOpensUnderItsButton) {
    CControlUI* button = m_window->GetPaintManager().FindControl("skinbtn");
    ASSERT_NE(button, nullptr);
    const Rect& pos = button->GetPos();
    // The frame gets the button's rectangle as its anchor.
    ASSERT_TRUE(CSkinFrame::Open(m_window->GetHWND(), {pos.left, pos.top, pos.right, pos.bottom}));
    auto* frame = CWindowWnd::FromHandle(CSkinFrame::OpenHandle());
    const QImage picture = QtHost::RenderWindow(frame->GetNative());
    ASSERT_FALSE(picture.isNull());
    // The frame renders at a fixed 340 by 268 size in both languages.
    EXPECT_EQ(picture.size(), QSize(340, 268));
    // The first picture button shows the skin's own dark background.
    EXPECT_LT(QColor(picture.pixel(60, 90)).lightness(), 60);
    Keep(picture, std::string("skin-frame-") + GetParam().name);
}

// The name field becomes the test's suffix, for example
// LanguagePicture.MainWindowStartsInTheLocalesLanguage/cn.
INSTANTIATE_TEST_SUITE_P(Languages, LanguagePicture,
                         ::testing::Values(LanguageCase{"en", "C", "DEVICES"},
                                           LanguageCase{"cn", "zh_CN.UTF-8", "设备"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace warden
