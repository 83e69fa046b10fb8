// A user's journey through the real Qt host on a real X server: the built
// program on a private Xvfb with the xcb platform and an emulated mouse;
// XTest clicks the mouse's entry, the DPI tab and stage 3's box, types 5000
// and Tab, and the emulated mouse's memory must come to hold it. Where to
// click comes from a headless twin of the window (same skin, same scale).
// A picture of the X screen is kept.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "app/ProgramProcess.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/MouseSettingsBlock.h"
#include "support/TempDir.h"
#include "support/XTestDriver.h"
#include "support/XvfbServer.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "ui/controls/COptionUI.h"

namespace warden::test {
namespace {

constexpr int kStage2Byte = mouseblock::kStageXBytes[2];
// The code the mouse stores for 5000 DPI.
constexpr int kCodeOf5000 = 48;
// The X screen, and the same size for the twin: both windows take the scale
// of such a screen.
constexpr const char* kScreen = "1280x1024x24";
constexpr Rect kScreenRect{0, 0, 1280, 1024};

struct Point {
    int x;
    int y;
};

Point Centre(const Rect& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

class RealDisplayJourney : public MainWindowFixture {
protected:
    void SetUp() override {
        host.SetScreenRect(kScreenRect);
        MainWindowFixture::SetUp();
    }
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
    }

    // The twin's positions (client coordinates) of what the user aims at.
    struct Aims {
        Point entryName;
        Point dpiTab;
        Point stage3Edit;
        int width = 0;
        int height = 0;
    };
    std::optional<Aims> TwinAims() {
        Plug(EmulatedKind::Mouse);
        if (!EntryShown(kKindMouse)) return std::nullopt;
        host.AdvanceTime(500);
        if (!LongWritesSettled()) return std::nullopt;
        CPaintManagerUI& pm = m_window->GetPaintManager();
        COrmandelUSBDevice* mouse = m_window->SelectedDevice();
        CDeviceOptionUI* entry = EntryOfKind(kKindMouse);
        if (mouse == nullptr || entry == nullptr) return std::nullopt;
        pm.UpdateLayout();
        CControlUI* name = pm.FindSubControlByName(entry, "device_select_name");
        auto* tab = static_cast<COptionUI*>(pm.FindSubControlByName(mouse, "system_Op_tab"));
        if (name == nullptr || tab == nullptr) return std::nullopt;
        Aims aims;
        aims.entryName = Centre(name->GetPos());
        aims.dpiTab = Centre(tab->GetPos());
        tab->Selected(true);
        pm.UpdateLayout();
        CControlUI* edit = pm.FindSubControlByName(mouse, "DPI_edit_2");
        if (edit == nullptr || !edit->IsVisible()) return std::nullopt;
        aims.stage3Edit = Centre(edit->GetPos());
        const Rect client =
            pm.FindControl("root") != nullptr ? pm.FindControl("root")->GetPos() : Rect{};
        aims.width = client.right - client.left;
        aims.height = client.bottom - client.top;
        return aims;
    }

    static int MouseStage2Code(const std::filesystem::path& dump) {
        const QJsonObject root =
            QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dump))).object();
        for (const auto device : root["devices"].toArray()) {
            if (device.toObject()["kind"].toString() == "mouse")
                return device.toObject()["memory"].toArray()[kStage2Byte].toInt(-1);
        }
        return -1;
    }

    // Waits (bounded) until the trace has `text`.
    bool Traced(const std::string& text, int seconds = 20) {
        return WaitUntil([&] { return ReadFile(m_trace).find(text) != std::string::npos; },
                         seconds);
    }
    static void KeepPicture(const XTestDriver& x) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(x.ReadScreen(pixels, width, height));
        const QImage picture(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                             QImage::Format_RGB32);
        const char* folder = std::getenv("WARDEN_SCREENSHOT_DIR");
        const std::string file = std::string(folder != nullptr ? folder : WARDEN_BINARY_DIR) +
                                 "/real-display-journey.png";
        EXPECT_TRUE(picture.save(QString::fromStdString(file))) << file;
    }

    TempDir m_home;
    std::filesystem::path m_trace = m_home / "trace.txt";
};

TEST_F(RealDisplayJourney, TypedDpiOnTheRealDisplayReachesTheMouse) {
    const std::optional<Aims> aims = TwinAims();
    ASSERT_TRUE(aims.has_value()) << "the headless twin did not lay out the mouse page";

    XvfbServer xvfb(kScreen);
    ASSERT_FALSE(xvfb.Display().empty()) << "Xvfb did not start";
    std::filesystem::create_directories(m_home / "runtime");
    std::filesystem::permissions(m_home / "runtime", std::filesystem::perms::owner_all);
    const std::filesystem::path dump = m_home / "dump.json";
    Program program({"--emulate", "mouse", "--emulator-dump", dump.string()},
                    {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.Display(), "WARDEN_TRACE=1",
                     "XDG_RUNTIME_DIR=" + (m_home / "runtime").string(),
                     "XDG_CONFIG_HOME=" + (m_home / "config").string(),
                     "XDG_DATA_HOME=" + (m_home / "data").string(),
                     "XDG_CACHE_HOME=" + (m_home / "cache").string()},
                    m_trace);
    const XTestDriver x(xvfb.Display());
    ASSERT_TRUE(x.Connected());
    std::optional<XTestDriver::Place> window;
    ASSERT_TRUE(
        WaitUntil([&] { return (window = x.FindWindow("VDL-K42 WARDEN")).has_value(); }, 30))
        << ReadFile(m_trace);
    // The mouse was read and given its profile: its page is there.
    ASSERT_TRUE(Traced("ended with 0")) << ReadFile(m_trace);
    window = x.FindWindow("VDL-K42 WARDEN");
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->width, aims->width);
    EXPECT_EQ(window->height, aims->height);
    const auto click = [&](Point p) { x.Click(window->left + p.x, window->top + p.y); };

    click(aims->entryName);
    EXPECT_TRUE(Traced("notify click device_select")) << "the entry's name was missed";
    click(aims->dpiTab);
    EXPECT_TRUE(Traced("notify selectchanged system_Op_tab")) << "the DPI tab was missed";
    click(aims->stage3Edit);
    EXPECT_TRUE(Traced("notify setfocus DPI_edit_2")) << "stage 3's box was missed";
    // Select what the box holds, then type over it.
    x.Type({"a"}, "Control_L");
    x.Type({"5", "0", "0", "0", "Tab"});
    EXPECT_TRUE(Traced("notify killfocus DPI_edit_2"));
    EXPECT_TRUE(WaitUntil([&] { return MouseStage2Code(dump) == kCodeOf5000; }, 20))
        << "stage 3 holds code " << MouseStage2Code(dump) << "\n"
        << ReadFile(m_trace);
    KeepPicture(x);
    program.Terminate();
    EXPECT_EQ(program.Wait(30), 0);
}

}  // namespace
}  // namespace warden::test
