// The settings window as a person sees it, painted by the Qt host in its
// real modal loop: the language box, the background check box, and the
// update list after the loopback service answered (one newer firmware, the
// rest up to date). With WARDEN_SCREENSHOT_DIR set the picture is kept there
// as settings-window.png.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>
#include <cstdlib>

#include "platform/SettingsStore.h"
#include "support/TempDir.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/qt/QtHost.h"
#include "update/CSetWnd.h"
#include "update/UpdatePeer.h"

namespace warden {
namespace {

class NoOpener : public IFolderOpener {
public:
    bool OpenFolder(const std::filesystem::path&) override { return false; }
};

TEST(SetWndPicture, TheUpdateListAfterTheServiceAnswered) {
    QtHost host;
    SetHost(&host);
    CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
    CResourceManager::GetInstance().Reset();
    ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lan_en.xml"));
    // The shared fonts and styles come with the main window's layout.
    CPaintManagerUI styles;
    CDialogBuilder builder;
    styles.AttachDialog(builder.Create("main.xml", nullptr, &styles));

    test::LoopbackHttpServer server([](const test::ReceivedRequest& request) {
        if (request.body.find("K42M") != std::string::npos) {
            return test::Answer(200, R"({"name":"m","version":"0103","path":"https://x/m.bin"})");
        }
        if (request.body.find("K42K") != std::string::npos) {
            return test::Answer(200, R"({"name":"k","version":"0100"})");
        }
        return test::Answer(200, R"({"name":"ap","version":"10","version_name":"0.1.0"})");
    });
    test::TempDir folder;
    SettingsStore settings(folder / "settings.json");
    NoOpener opener;
    SetWndOptions options;
    options.centred = true;
    options.rows = {{&kUpdateProducts[0], 0x0102},
                    {&kUpdateProducts[1], 0x0100},
                    {&kUpdateProducts.back(), ApplicationVersion()}};
    options.languageKeys = {"English", "简体中文"};
    options.languageIndex = 0;
    options.endpoint = server.Url("/api/");
    options.testCaFile = server.CaFile();
    options.downloadFolder = folder.Path();
    options.updateTimeFile = folder / "updatetime.config";
    options.opener = &opener;
    options.settings = &settings;

    QImage picture;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<CSetWnd*>(CWindowWnd::FromHandle(CSetWnd::OpenHandle()));
        if (window == nullptr) return;
        // Bounded: 10 s for the service to answer.
        if (window->GetState() == kSetWndHaveNew || ++ticks > 500) {
            timer.stop();
            picture = QtHost::RenderWindow(window->GetNative());
            window->Close(IDOK);
        }
    });
    timer.start(20);
    EXPECT_TRUE(CSetWnd::Open(0, options));
    MessageQueue::Instance().DispatchPending();
    SetHost(nullptr);

    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), CSetWnd::kWidth);
    EXPECT_EQ(picture.height(), CSetWnd::kHeight);
    if (const char* keep = std::getenv("WARDEN_SCREENSHOT_DIR")) {
        picture.save(QString::fromStdString(std::string(keep) + "/settings-window.png"));
    }
}

}  // namespace
}  // namespace warden
