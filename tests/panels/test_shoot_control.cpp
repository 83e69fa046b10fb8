/*
 * Exercises the shooting panel in a window built from the skin's ShootControl layout, with
 * notifications passed through RouteToPanel the way control names map to panel actions. Each test
 * starts with an empty user folder and the shipped defaults, gun 0 and bullet 0 selected, and
 * every question box answered with confirm. Tests click and type in the window, then check the gun
 * files in the user folder, the message keys the panel reports and the file dialogs it requests. A
 * subclass replaces the upload step with writes to an emulated mouse, so Save can be checked
 * against the device's shoot image and memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/CVirtualDevice.h"
#include "macros/ImageUpload.h"
#include "macros/ShootPatterns.h"
#include "panels/CShootControlUI.h"
#include "platform/AtomicFile.h"
#include "platform/JsonFile.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/TempDir.h"
#include "ui/UiFixture.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

// Holds the shipped gun files. A fresh user folder is filled from it, and Reset restores the
// selected gun from it.
const fs::path kDefaults = fs::path(WARDEN_SOURCE_DIR) / "data" / "DefaultData";

// The panel's controls as the main window routes them: each notification
// becomes the panel action its routing row names.
void RouteToPanel(IRoutedPanel& panel, const TNotifyUI& msg) {
    using P = PanelAction;
    const std::string& name = msg.pSender->GetName();
    const std::string_view type = msg.sType;
    struct Row {
        std::string_view type;
        std::string_view name;
        P action;
        int index;
    };
    // Rows match on both notification type and sender name. The three edits all send ShootValue
    // with index 0 and are told apart by the name passed along. Prev and next differ only in their
    // index, -1 and 1.
    static constexpr Row kRows[] = {
        {DUI_MSGTYPE_CLICK, "shootdate_save_btn", P::ShootSave, 0},
        {DUI_MSGTYPE_CLICK, "shootdate_reset_btn", P::ShootReset, 0},
        {DUI_MSGTYPE_CLICK, "shootdate_import_btn", P::ShootImport, 0},
        {DUI_MSGTYPE_CLICK, "shootdate_export_btn", P::ShootExport, 0},
        {DUI_MSGTYPE_CLICK, "bullet_selected_prev", P::ShootBullet, -1},
        {DUI_MSGTYPE_CLICK, "bullet_selected_next", P::ShootBullet, 1},
        {DUI_MSGTYPE_SELECTCHANGED, "bullet_x_check", P::ShootAxis, 0},
        {DUI_MSGTYPE_SELECTCHANGED, "bullet_y_check", P::ShootAxis, 1},
        {DUI_MSGTYPE_KILLFOCUS, "bullet_x_eidt", P::ShootValue, 0},
        {DUI_MSGTYPE_KILLFOCUS, "bullet_y_eidt", P::ShootValue, 0},
        {DUI_MSGTYPE_KILLFOCUS, "bullet_delay_eidt", P::ShootValue, 0},
    };
    // The first matching row handles the notification and ends routing, so a named control never
    // also reaches the prefix rules.
    for (const Row& row : kRows) {
        if (row.type == type && row.name == name) {
            panel.OnPanelAction(row.action, row.index, name);
            return;
        }
    }
    // Only selection changes reach the numbered gun and bullet options. The number after the
    // prefix becomes the index, so bullet_op_29 sends ShootBulletOption 29.
    if (type != DUI_MSGTYPE_SELECTCHANGED) return;
    for (const auto& [prefix, action] :
         {std::pair{std::string_view("shoot_gun_op_"), P::ShootGun},
          std::pair{std::string_view("bullet_op_"), P::ShootBulletOption}}) {
        if (name.starts_with(prefix))
            panel.OnPanelAction(action, std::stoi(name.substr(prefix.size())), {});
    }
}

// A window holding the skin's shooting panel, its notifications routed to
// the panel.
class PanelWindow : public TestWindow {
public:
    PanelWindow()
        : TestWindow(R"(<Window size="820,460"><VerticalLayout>)"
                     R"(<Include source="XML\CustomControlXML\ShootControl.xml"/>)"
                     R"(</VerticalLayout></Window>)") {
        factory = [](std::string_view className) -> CControlUI* {
            return className == "ShootControl" ? new CShootControlUI : nullptr;
        };
    }
    // Routing starts only once panel is set at the end of OpenPanel, so notifications raised while
    // the window is built and the panel initialised produce no actions. The base Notify runs after
    // routing either way.
    void Notify(TNotifyUI& msg) override {
        if (panel && msg.pSender) RouteToPanel(*panel, msg);
        TestWindow::Notify(msg);
    }
    CShootControlUI* panel = nullptr;
};

class ShootControl : public UiTest {
protected:
    ShootControl() {
        // Resources and English texts load before SetUp opens the panel, because the tests compare
        // visible texts such as Left and Down.
        CPaintManagerUI::SetResourcePath(WARDEN_SOURCE_DIR "/data/skin/");
        CResourceManager::GetInstance().LoadResource("res.xml");
        CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        AnswerQuestionsWith("confirm_btn");
    }

    // Every question box is answered with `button` and its text kept.
    void AnswerQuestionsWith(const char* button) {
        // Runs whenever the host is idle. Each open message box has its text recorded, is painted
        // before its button's position is read, and is clicked at that button's centre. A later
        // call installs a handler with a different button.
        host.SetIdleHandler([this, button] {
            for (TestHost::Window* native : host.Windows()) {
                auto* box = dynamic_cast<CMsgWnd*>(&native->client);
                if (box == nullptr) continue;
                m_questions.push_back(box->GetPaintManager().FindControl("MessageText")->GetText());
                RecordingPainter painter;
                host.Paint(*box, painter);
                const Rect& rc = box->GetPaintManager().FindControl(button)->GetPos();
                host.Click(*box, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            }
        });
    }

    void SetUp() override { OpenPanel(); }

    // The window is created and painted before the panel is looked up. The folders and message
    // sink are set before InitShootPanel fills the user folder. Gun 0 and bullet 0 are selected
    // before routing is switched on.
    void OpenPanel() {
        m_window = std::make_unique<PanelWindow>();
        m_window->Create(0, "shoot", UI_WNDSTYLE_FRAME, 0, Rect{0, 0, 820, 460});
        host.Pump();
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        m_panel = static_cast<CShootControlUI*>(
            m_window->Find("ShootControlItem")->GetInterface("ShootControl"));
        ASSERT_NE(m_panel, nullptr);
        m_panel->SetFolders(m_user.Path(), kDefaults);
        // Each reported message is kept as its key, so tests compare keys rather than displayed
        // text.
        m_panel->SetMessageSink([this](std::string_view key) { m_messages.emplace_back(key); });
        m_panel->InitShootPanel();
        m_panel->SelectGun(0);
        m_panel->SelectBullet(0);
        m_window->panel = m_panel;
    }
    void TearDown() override {
        if (m_window && m_window->GetHWND()) m_window->DestroyWindow();
        host.Pump();
    }

    CControlUI* Control(const std::string& name) {
        CControlUI* control = m_window->Find(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const std::string& name) { host.Click(*m_window, Center(Control(name))); }
    bool Selected(const std::string& name) {
        return static_cast<COptionUI*>(Control(name)->GetInterface("Option"))->IsSelected();
    }
    // Replaces an edit's text by typing, as a user does.
    void Type(const std::string& edit, const std::string& text) {
        // The click gives the edit focus, and eight backspaces clear a value of up to eight
        // characters before the new text goes in; 85 becomes empty, then 95. The value is only
        // routed when focus later leaves the edit.
        Click(edit);
        host.TypeText(*m_window, std::string(8, '\b') + text);
    }
    std::string Text(const std::string& name) { return Control(name)->GetText(); }
    std::string GunFile(int gun) {
        std::string text;
        // The gun file is read as raw text, so comparisons see changes byte for byte.
        ReadWholeFile(GunFilePath(m_user.Path(), gun), text);
        return text;
    }
    Json::Value GunEvents(int gun) {
        return ReadJsonValue(GunFilePath(m_user.Path(), gun))["Events"];
    }
    // Builds one entry of a gun file's Events array with the four keys the tests compare.
    static Json::Value Element(const char* action, int button, int delay, int type) {
        Json::Value element;
        element["Action"] = action;
        element["Button"] = button;
        element["Delay"] = delay;
        element["Type"] = type;
        return element;
    }

    test::TempDir m_user;
    std::unique_ptr<PanelWindow> m_window;
    CShootControlUI* m_panel = nullptr;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_questions;
};

TEST_F(ShootControl, AFreshFolderGetsTheFourDefaultGuns) {
    // Each of the kGunCount guns is copied unchanged from the defaults. The index field counts
    // from 1, so bullet 0 reads 1.
    for (int gun = 0; gun < kGunCount; ++gun) {
        std::string shipped;
        ASSERT_TRUE(ReadWholeFile(GunFilePath(kDefaults, gun), shipped));
        EXPECT_EQ(GunFile(gun), shipped) << gun;
    }
    EXPECT_TRUE(Selected("shoot_gun_op_0"));
    EXPECT_TRUE(Selected("bullet_op_0"));
    EXPECT_EQ(Text("bullet_select_index"), "1");
    EXPECT_EQ(Text("bullet_delay_eidt"), "85");
}

TEST_F(ShootControl, AnUnreadableGunIsKeptAsideAndRestoredAtStart) {
    // A gun file that is not JSON is written before a second InitShootPanel. The panel sets it
    // aside under a name starting ShootData_2.Shoot.corrupt- and leaves a usable gun 2 in its
    // place.
    ASSERT_TRUE(WriteFileAtomic(GunFilePath(m_user.Path(), 2), "not json"));
    m_panel->InitShootPanel();
    EXPECT_TRUE(IsGunFileUsable(m_user.Path(), 2));
    size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(m_user.Path())) {
        // Adding the bool for each name counts the set-aside copies; exactly one is expected.
        kept += entry.path().filename().string().starts_with("ShootData_2.Shoot.corrupt-");
    }
    EXPECT_EQ(kept, 1u);
}

TEST_F(ShootControl, EditingGun3Bullet29WritesElements174To179) {
    Click("shoot_gun_op_3");
    Click("bullet_op_29");
    EXPECT_EQ(m_panel->SelectedGun(), 3);
    EXPECT_EQ(m_panel->SelectedBullet(), 29);
    // The image tab follows the gun, so gun 3 shows page 3.
    EXPECT_EQ(
        static_cast<CTabLayoutUI*>(Control("shoot_image_display_switch")->GetInterface("TabLayout"))
            ->GetCurSel(),
        3);
    // Directions start from the file's values, so each check is cleared first if set. One more
    // click then selects the x check, which reads Left, while the cleared y check reads Down.
    if (Selected("bullet_x_check")) Click("bullet_x_check");
    Click("bullet_x_check");  // to the left
    if (Selected("bullet_y_check")) Click("bullet_y_check");
    EXPECT_EQ(Text("bullet_x_check"), "Left");
    EXPECT_EQ(Text("bullet_y_check"), "Down");
    Type("bullet_x_eidt", "3");
    Type("bullet_y_eidt", "7");
    Type("bullet_delay_eidt", "95");
    // Clicking elsewhere takes focus from the delay edit. Its kill-focus notification routes
    // ShootValue, which writes the bullet to the file.
    Click("bullet_select_index");  // the delay edit loses the focus

    const Json::Value events = GunEvents(3);
    // Six events per bullet and 30 bullets give 180, and bullet 29 starts at 29 × 6 = 174. The
    // typed x becomes the Button of event 176; y and the delay go into event 177.
    ASSERT_EQ(events.size(), 180u);
    EXPECT_EQ(events[174], Element("down", 1, 10, 1));
    EXPECT_EQ(events[175], Element("up", 1, 0, 1));
    EXPECT_EQ(events[176], Element("down", 3, 5, 4));
    EXPECT_EQ(events[177], Element("up", 7, 95, 5));
    EXPECT_EQ(events[178], Element("down", 0, 0, 4));
    EXPECT_EQ(events[179], Element("up", 0, 0, 5));
}

TEST_F(ShootControl, TypedValuesAreLimitedToWhatTheMouseKeeps) {
    // Values beyond what the mouse keeps are clamped when focus leaves, both in the edit and in
    // the file: x to 255 and the delay to 65535.
    Type("bullet_x_eidt", "300");
    Type("bullet_delay_eidt", "99999");
    Click("bullet_select_index");
    EXPECT_EQ(Text("bullet_x_eidt"), "255");
    EXPECT_EQ(Text("bullet_delay_eidt"), "65535");
    EXPECT_EQ(LoadBullet(m_user.Path(), 0, 0).x, 255);
    EXPECT_EQ(LoadBullet(m_user.Path(), 0, 0).delay, 65535);
}

TEST_F(ShootControl, AToggledDirectionIsLostWhenAnotherBulletIsSelected) {
    const std::string before = GunFile(0);
    // Toggling a direction changes only the control. The file stays as it was, and after moving to
    // bullet 1 and back the check shows the stored direction again.
    const bool wasUp = Selected("bullet_y_check");
    Click("bullet_y_check");
    EXPECT_EQ(Text("bullet_y_check"), wasUp ? "Down" : "Up");
    Click("bullet_op_1");
    EXPECT_EQ(GunFile(0), before);
    Click("bullet_op_0");
    EXPECT_EQ(Selected("bullet_y_check"), wasUp);
}

TEST_F(ShootControl, PreviousAndNextStopAtTheEnds) {
    // Prev at bullet 0 and the second next at bullet 29 do nothing. Bullet 29 reads 30 in the
    // index field, and only its option is selected.
    Click("bullet_selected_prev");
    EXPECT_EQ(m_panel->SelectedBullet(), 0);
    m_panel->SelectBullet(28);
    Click("bullet_selected_next");
    Click("bullet_selected_next");
    EXPECT_EQ(m_panel->SelectedBullet(), 29);
    EXPECT_EQ(Text("bullet_select_index"), "30");
    EXPECT_TRUE(Selected("bullet_op_29"));
    EXPECT_FALSE(Selected("bullet_op_28"));
}

TEST_F(ShootControl, ResetBringsBackTheDefaultOfTheSelectedGun) {
    // Gun 1's bullet 0 is changed and saved first so Reset has something to undo. Gun 0's text is
    // kept to show that Reset touches only the selected gun.
    Click("shoot_gun_op_1");
    Type("bullet_y_eidt", "42");
    Click("bullet_select_index");
    ASSERT_EQ(LoadBullet(m_user.Path(), 1, 0).y, 42);
    const std::string other = GunFile(0);
    Click("shootdate_reset_btn");
    EXPECT_EQ(LoadBullet(m_user.Path(), 1, 0), LoadBullet(kDefaults, 1, 0));
    EXPECT_EQ(Text("bullet_y_eidt"), std::to_string(LoadBullet(kDefaults, 1, 0).y));
    EXPECT_EQ(GunFile(0), other);
}

TEST_F(ShootControl, TheRoutingReachesThePanelThroughItsActions) {
    auto* routed = static_cast<IRoutedPanel*>(m_panel->GetInterface(kShootActionsInterface));
    ASSERT_NE(routed, nullptr);
    struct Case {
        PanelAction action;
        int index;
        int gun;
        int bullet;
    };
    // Each case starts from the state the previous one left: gun 2 keeps bullet 0, option 5 picks
    // bullet 5, next and prev step to 6 and back, and gun 9 is held to gun 3 without moving the
    // bullet.
    for (const Case& c :
         {Case{PanelAction::ShootGun, 2, 2, 0}, Case{PanelAction::ShootBulletOption, 5, 2, 5},
          Case{PanelAction::ShootBullet, 1, 2, 6}, Case{PanelAction::ShootBullet, -1, 2, 5},
          Case{PanelAction::ShootGun, 9, 3, 5}}) {
        EXPECT_EQ(routed->OnPanelAction(c.action, c.index, {}), 1);
        EXPECT_EQ(m_panel->SelectedGun(), c.gun) << static_cast<int>(c.action) << " " << c.index;
        EXPECT_EQ(m_panel->SelectedBullet(), c.bullet) << static_cast<int>(c.action);
    }
    int uploads = 0;
    // The uploader counts its calls and returns -1. Save calls it once, returns 0 and reports
    // message_text_7. MacroAdd also returns 0 and is not taken by this panel.
    m_panel->SetUploader([&](const fs::path&) { return ++uploads, -1; });
    EXPECT_EQ(routed->OnPanelAction(PanelAction::ShootSave, 0, {}), 0);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(m_messages, std::vector<std::string>{"message_text_7"});
    EXPECT_EQ(routed->OnPanelAction(PanelAction::MacroAdd, 0, {}), 0);
}

TEST_F(ShootControl, ADeclinedImportLeavesTheGun) {
    // Gun 1 is exported first so the import has a real gun file to offer. With questions answered
    // by cancel, the import asks once and gun 0 stays as it was.
    const fs::path out = m_user.Path() / "other.shoot";
    Click("shoot_gun_op_1");
    host.QueueFileDialogAnswer(out.string());
    Click("shootdate_export_btn");
    Click("shoot_gun_op_0");
    const std::string before = GunFile(0);
    AnswerQuestionsWith("cancel_btn");
    host.QueueFileDialogAnswer(out.string());
    Click("shootdate_import_btn");
    EXPECT_EQ(m_questions, std::vector<std::string>{
                               "Replace the selected gun's pattern with the imported one?"});
    EXPECT_EQ(GunFile(0), before);
}

TEST_F(ShootControl, ImportRefusesAFileThatIsNotAGun) {
    const fs::path text = m_user.Path() / "notes.shoot";
    // A file with the right extension but no gun in it is refused with shoot_import_refused. The
    // open dialog offers exactly one filter, whose pattern includes *.Shoot.
    ASSERT_TRUE(WriteFileAtomic(text, "hello"));
    const std::string before = GunFile(0);
    host.QueueFileDialogAnswer(text.string());
    Click("shootdate_import_btn");
    EXPECT_EQ(GunFile(0), before);
    EXPECT_EQ(m_messages, std::vector<std::string>{"shoot_import_refused"});
    ASSERT_EQ(host.FileDialogRequests().size(), 1u);
    const FileDialogRequest& request = host.FileDialogRequests()[0];
    EXPECT_FALSE(request.save);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].first, "Shoot Files(*.shoot)");
    EXPECT_NE(request.filters[0].second.find("*.Shoot"), std::string::npos);
}

TEST_F(ShootControl, ImportAndExportCopyTheSelectedGun) {
    // Exporting gun 0 requests a save dialog and writes the same bytes as the gun file. Importing
    // that file into gun 2 copies it and reloads the edits, so bullet 0's y shows gun 0's default.
    const fs::path out = m_user.Path() / "mine.shoot";
    host.QueueFileDialogAnswer(out.string());
    Click("shootdate_export_btn");
    EXPECT_TRUE(host.FileDialogRequests().back().save);
    std::string exported;
    ASSERT_TRUE(ReadWholeFile(out, exported));
    EXPECT_EQ(exported, GunFile(0));

    Click("shoot_gun_op_2");
    host.QueueFileDialogAnswer(out.string());
    Click("shootdate_import_btn");
    EXPECT_EQ(GunFile(2), exported);
    EXPECT_EQ(Text("bullet_y_eidt"), std::to_string(LoadBullet(kDefaults, 0, 0).y));
    EXPECT_EQ(m_questions.size(), 1u) << "the import asked first";
    // A cancelled dialog gives no message and no question. An export into a folder that does not
    // exist reports shoot_export_failed.
    host.QueueFileDialogAnswer(std::nullopt);  // cancelled: nothing changes
    Click("shootdate_import_btn");
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_questions.size(), 1u);
    host.QueueFileDialogAnswer((m_user.Path() / "no" / "such.shoot").string());
    Click("shootdate_export_btn");
    EXPECT_EQ(m_messages, std::vector<std::string>{"shoot_export_failed"});
}

// The panel against a mouse on the emulated bus.
class ShootControlOnMouse : public ShootControl {
protected:
    void SetUp() override {
        // The base SetUp opens the panel first. The emulated mouse is then plugged into the
        // backend that m_scopedBackend installs, and the uploader is replaced so Save writes
        // through the command channel.
        ShootControl::SetUp();
        m_device = CVirtualDevice::Plug(*m_backend, EmulatedKind::Mouse);
        ASSERT_NE(m_device, nullptr);
        ASSERT_EQ(m_channel.Connect(m_device->CommandPath()), 1);
        m_panel->SetUploader([this](const fs::path& folder) {
            return WriteShootPatterns(m_channel, m_info, folder);
        });
    }

    // m_backend is declared before m_scopedBackend, so the backend exists when the scope installs
    // it and is destroyed after the scope ends, since members are destroyed in reverse order.
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scopedBackend{m_backend};
    std::unique_ptr<CVirtualDevice> m_device;
    CCommandChannel m_channel;
    DeviceInfoBlock m_info;
};

TEST_F(ShootControlOnMouse, SaveSendsWhatThePanelShows) {
    Click("shoot_gun_op_2");
    Click("bullet_op_5");
    Type("bullet_x_eidt", "12");
    Type("bullet_delay_eidt", "140");
    Click("shootdate_save_btn");  // saves the bullet first
    EXPECT_TRUE(m_messages.empty());
    // The image holds four guns of kGunEvents events each. Bullet 5 of gun 2 starts at 5 × 6 = 30,
    // so the typed x is the button of event 32 and the delay is that of event 33.
    const std::vector<PackedMacroRecord> guns = m_device->Firmware().ShootImage();
    ASSERT_EQ(guns.size(), 4u);
    for (const PackedMacroRecord& gun : guns) EXPECT_EQ(gun.size(), kGunEvents);
    EXPECT_EQ(guns[2][32].button, 12);
    EXPECT_EQ(guns[2][33].delay, 140);
    // Bytes 2 and 3 of the shoot memory are read as one little-endian 16-bit value.
    const std::vector<uint8_t> memory = m_device->Firmware().ShootMemory();
    EXPECT_EQ(memory[2] | (memory[3] << 8), 2920);
}

TEST_F(ShootControlOnMouse, AFailedWriteShowsMessage7) {
    // The injected fault makes the firmware answer the shoot image write with status FE. Save then
    // reports message_text_7, the same key a failing uploader gives.
    m_device->Firmware().InjectFault(MakeFault(FaultKind::StatusFE, kCmdWriteShootImage, 4));
    Click("shootdate_save_btn");
    EXPECT_EQ(m_messages, std::vector<std::string>{"message_text_7"});
}

}  // namespace
}  // namespace warden
