// The mouse, mousepad and keyboard pages as a person sees them, painted by
// the Qt host with the program's own controls and emulated devices: the
// mouse's picture with its ten keys beside the DPI stages and the power panel
// in mode 1, the pad's picture with its light zones, the key panel on the
// mouse's and the keyboard's key tab. With WARDEN_SCREENSHOT_DIR set the
// pictures are kept there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "app/CustomControls.h"
#include "devices/COrmandelUSBDevice.h"
#include "devices/IPowerPanel.h"
#include "emulator/Emulation.h"
#include "mainwnd/CMainWnd.h"
#include "panels/CKeySetControlUI.h"
#include "platform/JsonFile.h"
#include "support/TempDir.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/qt/QtHost.h"

namespace warden {
namespace {

class PagePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetHost(&m_host);
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        RegisterCustomControls();
        std::string error;
        ASSERT_TRUE(StartEmulation("mouse,mousepad,keyboard", &error)) << error;
        ASSERT_TRUE(StartEmulatorDump(m_home.Path() / "dump.json"));
    }
    void TearDown() override {
        if (m_window) m_window->DestroyWindow();
        m_window.reset();
        MessageQueue::Instance().DispatchPending();
        MessageQueue::Instance().ResetQuit();
        StopEmulation();
        CResourceManager::GetInstance().Reset();
        SetHost(nullptr);
    }
    // The window with the page of `kind` shown once the devices connected
    // and read themselves.
    void OpenOnPage(int kind) {
        m_window = std::make_unique<CMainWnd>();
        ASSERT_NE(m_window->Create(0, "VDL-K42 WARDEN", 0x86CA0000u, 0, 0, 0, 800, 572), 0u);
        m_window->SetPreferredPage(kind);
        m_window->GetPaintManager().UpdateLayout();
        ASSERT_TRUE(RunUntil([&] { return m_window->VisibleEntryCount() == 3; }));
        Run(1000);  // the arrivals' 500 ms timers read the devices
        ASSERT_NE(m_window->SelectedDevice(), nullptr);
        ASSERT_EQ(m_window->SelectedDevice()->GetDeviceKind(), kind);
    }
    template <typename Condition>
    bool RunUntil(Condition done) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 4000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            MessageQueue::Instance().DispatchPending();
            if (done()) return true;
        }
        return false;
    }
    void Run(int ms) {
        RunUntil([start = QElapsedTimer(), ms]() mutable {
            if (!start.isValid()) start.start();
            return start.elapsed() >= ms;
        });
    }
    CControlUI* OnPage(const char* name) {
        return m_window->GetPaintManager().FindSubControlByName(m_window->SelectedDevice(), name);
    }
    void Select(const char* option) {
        auto* control = static_cast<COptionUI*>(OnPage(option)->GetInterface("Option"));
        control->Selected(true);
        Run(100);
    }
    // Steps through the device list to the page of `kind`.
    void ShowPageOf(int kind) {
        for (int step = 0; step < 3 && m_window->SelectedDevice()->GetDeviceKind() != kind;
             ++step) {
            m_window->SelectNeighbour(1);
            Run(300);
        }
        ASSERT_EQ(m_window->SelectedDevice()->GetDeviceKind(), kind);
    }
    void Click(const char* name) {
        m_window->GetPaintManager().SendNotify(OnPage(name), DUI_MSGTYPE_CLICK);
        Run(100);
    }
    void Choose(const char* combo, int item) {
        static_cast<CComboUI*>(OnPage(combo)->GetInterface("Combo"))->SelectItem(item);
        Run(100);
    }
    CKeySetControlUI* KeyPanel() {
        CControlUI* panel = OnPage("KeySetControlItem");
        return panel ? static_cast<CKeySetControlUI*>(panel->GetInterface("KeySetControl"))
                     : nullptr;
    }
    QImage Picture(const std::string& name) {
        const QImage picture = QtHost::RenderWindow(m_window->GetNative());
        if (const char* folder = std::getenv("WARDEN_SCREENSHOT_DIR")) {
            picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
        }
        return picture;
    }
    // Memory byte `index` of the emulated mouse as the dump shows it.
    int DumpedMouseByte(int index) {
        const Json::Value dump = ReadJsonValue(m_home.Path() / "dump.json");
        for (const Json::Value& device : dump["devices"]) {
            if (device["kind"].asString() == "mouse") return device["memory"][index].asInt();
        }
        return -1;
    }
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    test::TempDir m_home;
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_home.Path().string()};
    test::ScopedEnv m_configHome{"XDG_CONFIG_HOME", m_home.Path().string()};
    QtHost m_host;
    std::unique_ptr<CMainWnd> m_window;
};

TEST_F(PagePictureTest, MousePageWithItsKeysStagesAndPowerPanel) {
    OpenOnPage(kKindMouse);
    COrmandelUSBDevice& mouse = *m_window->SelectedDevice();
    Select("system_Op_tab");
    CControlUI* edit = OnPage("DPI_edit_2");
    edit->SetText("5000");
    m_window->GetPaintManager().SendNotify(edit, "killfocus");
    Select("polling_rate_option_3");
    EXPECT_EQ(DumpedMouseByte(17), 48);
    EXPECT_EQ(DumpedMouseByte(14), 3);
    EXPECT_EQ(DumpedMouseByte(24), 255);
    EXPECT_EQ(DumpedMouseByte(44), 255);

    mouse.SetPowerPanelMode(1);
    const std::array<uint8_t, device::kPowerStatusSize> status{80, 1, 0, 1, 0, 0};
    mouse.GetPowerPanel()->ShowPowerStatus(status);
    const QImage picture = Picture("issue13-mouse-page");
    ASSERT_FALSE(picture.isNull());

    // Every key button lies on the picture, the power display in its slot.
    const Rect picturePos = OnPage("mouse_device_key_select")->GetPos();
    for (CControlUI* key : mouse.GetKeyButtons()) {
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(Inside(key->GetPos(), picturePos)) << key->GetName();
    }
    const Rect slot = m_window->GetPaintManager().FindControl("device_power_switch")->GetPos();
    for (const char* part : {"device_power_value", "device_power_status", "device_wuxian_logo"}) {
        CControlUI* control = m_window->GetPaintManager().FindSubControlByName(
            dynamic_cast<CControlUI*>(mouse.GetPowerPanel()), part);
        ASSERT_NE(control, nullptr) << part;
        EXPECT_TRUE(control->IsVisible()) << part;
        EXPECT_TRUE(Inside(control->GetPos(), slot)) << part;
    }
}

TEST_F(PagePictureTest, MouseKeyListLightZonesAndPadPage) {
    OpenOnPage(kKindMouse);
    Select("key_Op_tab");
    ASSERT_FALSE(Picture("issue13-mouse-keys").isNull());
    Select("mouse_device_seting_option_1");
    ASSERT_FALSE(Picture("issue13-mouse-lights").isNull());
    ShowPageOf(kKindMousePad);
    EXPECT_EQ(m_window->SelectedDevice()->GetZoneControls().size(), 15u);
    for (CControlUI* zone : m_window->SelectedDevice()->GetZoneControls()) {
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(Inside(zone->GetPos(), OnPage("device_key_light")->GetPos()));
    }
    ASSERT_FALSE(Picture("issue13-mousepad-page").isNull());
}

// The key panel replaces the hint on both key tabs: a mouse key given the
// media function "volume up", a keyboard key given Ctrl+A by pressing A
// while Ctrl's box is ticked.
TEST_F(PagePictureTest, KeyPanelOnTheMouseAndKeyboardKeyTabs) {
    OpenOnPage(kKindMouse);
    Select("key_Op_tab");
    ASSERT_NE(KeyPanel(), nullptr);
    EXPECT_FALSE(OnPage("keyset_editor")->IsVisible()) << "until a key is chosen";
    ASSERT_FALSE(Picture("issue21-mouse-key-tab").isNull());
    Click("key_3");
    Choose("keyset_function_combo", 7);
    Choose("keyset_media_combo", 6);
    EXPECT_EQ(KeyPanel()->GetCurrentCode(), (KeyCode{0x30, 0xE9, 0x00}));
    ASSERT_FALSE(Picture("issue21-mouse-key-panel").isNull());

    ShowPageOf(kKindKeyboard);
    Select("key_Op_tab");
    Click("key_64");
    Choose("keyset_function_combo", 6);
    static_cast<COptionUI*>(OnPage("key_ComBox_check_1")->GetInterface("Option"))->Selected(true);
    // Captured from the window's own key events: A, X key code 38.
    OnPage("keyset_keyboard_text_edit")->SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    QApplication::sendEvent(dynamic_cast<QWidget*>(m_window->GetNative()), &press);
    Run(100);
    EXPECT_EQ(KeyPanel()->GetCurrentCode(), (KeyCode{0x20, 0x01, 0x04}));
    ASSERT_FALSE(Picture("issue21-keyboard-key-panel").isNull());
}

}  // namespace
}  // namespace warden
