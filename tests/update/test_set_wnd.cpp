/*
 * Tests of the update settings window, run modally by the SetWndTest fixture against a loopback
 * service. They cover version checks, downloading checked items in row order, handing the folder
 * to an opener, relay messages, refusing to close during a download, the no-rows and no-service
 * states, the language combo, placement, the start-at-login box and the single-window rule. Each
 * test builds a list of When steps; the fixture plays them from the window's idle loop, waiting
 * for each ready predicate before running its action, and the test then checks the values recorded
 * by the steps once Run returns.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "platform/JsonFile.h"
#include "platform/RegisteredMessages.h"
#include "support/TextFiles.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/COptionUI.h"
#include "update/SetWndFixture.h"
#include "update/UpdateTimeFile.h"

namespace warden {
namespace {

using test::Answer;
using test::AnswerFault;
using test::ReceivedRequest;
using test::ScriptedAnswer;

// The product table's first two entries serve as mouse and keyboard and its last as the
// application; the rows below refer to them through these names.
const UpdateProduct& kMouse = kUpdateProducts[0];
const UpdateProduct& kKeyboard = kUpdateProducts[1];
const UpdateProduct& kApplication = kUpdateProducts.back();

// The service: mouse 0103 (a firmware tool, device id 1), keyboard 0101
// (a plain installer), the application as installed.
class SetWnd : public test::SetWndTest {
protected:
    void SetUp() override {
        SetWndTest::SetUp();
        // Mouse and keyboard are set one version below what Serve offers, so both have updates,
        // while the application's 10 matches the served version.
        m_options.rows = {{&kMouse, 0x0102}, {&kKeyboard, 0x0100}, {&kApplication, 10}};
        m_serve = [this](const ReceivedRequest& request) { return Serve(request); };
    }

    // GET requests are file downloads and get 64 KiB of data, held mid-body for the stall target.
    // Any other request is a version query, told apart by a product code in its body, with the
    // application's answer as the fallback.
    ScriptedAnswer Serve(const ReceivedRequest& request) {
        if (request.method == "GET") {
            const bool stall = request.target == "/files/stall.bin";
            return Answer(200, std::string(64 * 1024, 'f'),
                          stall ? AnswerFault::Stall : AnswerFault::None);
        }
        // The mouse path follows m_mouseFile, so a test can point it at the stalling file.
        if (request.body.find("K42M") != std::string::npos) {
            return Answer(200, R"({"name":"m","version":"0103","device_id":1,"path":")" +
                                   m_server.Url(m_mouseFile) + "\"}");
        }
        if (request.body.find("K42K") != std::string::npos) {
            return Answer(200, R"({"name":"k","version":"0101","device_id":0,"path":")" +
                                   m_server.Url("/files/k.bin") + "\"}");
        }
        return Answer(200, R"({"name":"ap","version":"10","version_name":"0.1.0"})");
    }

    // Keeps request order, so a test can check which files were fetched and in what sequence.
    std::vector<std::string> Downloads() {
        std::vector<std::string> targets;
        for (const ReceivedRequest& request : m_server.Requests()) {
            if (request.method == "GET") targets.push_back(request.target);
        }
        return targets;
    }

    static bool StateIs(CSetWnd& window, size_t item, int state) {
        // The size check keeps the predicate false, rather than letting at() throw, until the list
        // holds that item.
        return window.Items().size() > item && ItemOf(window, item).GetState() == state;
    }

    static CCheckBoxUI& AutostartBox(CSetWnd& window) {
        return *dynamic_cast<CCheckBoxUI*>(
            window.GetPaintManager().FindControl("autostart_option"));
    }

    std::string m_mouseFile = "/files/m.bin";
};

TEST_F(SetWnd, TwoCheckedItemsDownloadInOrderAndTheFirmwareToolReportsBack) {
    std::vector<std::string> shownVersions;
    std::string percentText;
    bool closedEarly = false;
    Run({
        When([](CSetWnd& w) { return w.GetState() == kSetWndHaveNew; },
             [&](CSetWnd& w) {
                 // Versions are read before any click: the expected strings carry a V prefix, and
                 // the application shows its dotted version_name with no new version.
                 for (size_t i = 0; i < 3; ++i) {
                     shownVersions.push_back(ItemOf(w, i).GetInstalledVersion() + ">" +
                                             ItemOf(w, i).GetNewVersion());
                 }
                 EXPECT_TRUE(ItemOf(w, 0).IsChecked());
                 EXPECT_TRUE(ItemOf(w, 1).IsChecked());
                 // The application is already current, so its box cannot be checked.
                 EXPECT_FALSE(ItemOf(w, 2).IsCheckEnabled());
                 ASSERT_TRUE(ClickControl(w, "update_fw_and_ap"));
                 ASSERT_TRUE(ClickControl(w, "update_OK_btn"));
             }),
        // Handed over: the firmware tool's item waits for its report, the
        // installer's is done here and its box cleared.
        When(
            [](CSetWnd& w) {
                return StateIs(w, 0, kItemInstalling) && StateIs(w, 1, kItemDownloaded) &&
                       !ItemOf(w, 1).IsChecked();
            },
            [&](CSetWnd& w) {
                // On the relay message, wParam 4 carries a percent in lParam, shown as 55%, while
                // 9 is ignored and leaves the item installing. After wParam 1 the next step sees
                // the item current, and the window must still be open.
                const uint32_t relay = RegisterWindowMessage(kSettingsRelayMessage);
                SendMessage(CSetWnd::OpenHandle(), relay, 4, 55);
                percentText = ItemOf(w, 0).GetPercentText();
                SendMessage(CSetWnd::OpenHandle(), relay, 9, 0);  // unknown: ignored
                EXPECT_EQ(ItemOf(w, 0).GetState(), kItemInstalling);
                SendMessage(CSetWnd::OpenHandle(), relay, 1, 0);
                closedEarly = CSetWnd::OpenHandle() == 0;
            }),
        When([](CSetWnd& w) { return StateIs(w, 0, kItemCurrent); },
             [&](CSetWnd& w) {
                 EXPECT_EQ(ItemOf(w, 0).GetInstalledVersion(), "V0103");
                 EXPECT_EQ(ItemOf(w, 0).GetNewVersion(), "");
                 EXPECT_EQ(w.InstallingItem(), -1);
                 EXPECT_EQ(w.GetState(), kSetWndHaveNew) << "the keyboard's file waits";
             }),
    });
    EXPECT_EQ(shownVersions, (std::vector<std::string>{"V0102>V0103", "V0100>V0101", "V0.1.0>"}));
    EXPECT_EQ(percentText, "55%");
    EXPECT_FALSE(closedEarly);
    // The mouse file is fetched before the keyboard's, in row order.
    EXPECT_EQ(Downloads(), (std::vector<std::string>{"/files/m.bin", "/files/k.bin"}));
    // The desktop got the folder each time, never a file, and nothing
    // downloaded can be run.
    const auto opened = m_opener.Opened();
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>(2, m_options.downloadFolder)));
    for (const char* name : {"VDL-K42_Gaming_mouse.bin", "VDL-K42_Gaming_keyboard.bin"}) {
        // The saved names come from the products, not from the served paths m.bin and k.bin.
        struct stat info {};
        ASSERT_EQ(stat((m_options.downloadFolder / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0644u) << name;
    }
}

TEST_F(SetWnd, CloseIsRefusedWhileDownloadingAndARetryWorksAfterTheServerWentAway) {
    m_mouseFile = "/files/stall.bin";
    m_options.rows = {{&kMouse, 0x0102}};
    bool openAfterClose = false;
    Run({
        When([](CSetWnd& w) { return w.GetState() == kSetWndHaveNew; },
             [&](CSetWnd& w) {
                 ClickControl(w, "update_fw_and_ap");
                 ClickControl(w, "update_OK_btn");
             }),
        When(
            [&](CSetWnd& w) {
                // WaitUntilStalled ensures the server is holding the file mid-transfer, so the
                // close attempts below land during the download.
                return StateIs(w, 0, kItemDownloading) && m_server.WaitUntilStalled();
            },
            [&](CSetWnd& w) {
                // The close button and WM_CLOSE are both tried; the window must still have a
                // handle after pumping.
                ClickControl(w, "closebtn");
                SendMessage(CSetWnd::OpenHandle(), WM_CLOSE, 0, 0);
                m_host.Pump();
                openAfterClose = CSetWnd::OpenHandle() != 0;
                // The server goes away in the middle of the file.
                m_server.Stop();
            }),
        When([](CSetWnd& w) { return StateIs(w, 0, kItemFailed); },
             [&](CSetWnd& w) {
                 // After the failure the window again reports news, the item can be checked for a
                 // retry, and no partial file is left.
                 EXPECT_EQ(w.GetState(), kSetWndHaveNew);
                 EXPECT_TRUE(ItemOf(w, 0).IsCheckEnabled());
                 EXPECT_TRUE(std::filesystem::is_empty(m_options.downloadFolder))
                     << "no .part left behind";
             }),
    });
    EXPECT_TRUE(openAfterClose);
    // A failed download hands no folder to the opener.
    EXPECT_TRUE(m_opener.Opened().empty());
}

TEST_F(SetWnd, TheRealHandOverGivesTheFolderToXdgOpen) {
    const auto bin = m_folder / "bin";
    const auto marker = m_folder / "xdg-open-got";
    std::filesystem::create_directories(bin);
    // The stub stands in for xdg-open on PATH and writes its argument count and first argument to
    // the marker, so the test can check it got exactly one argument, the folder.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$#:$1\" > '" << marker.string() << "'\n";
    chmod((bin / "xdg-open").c_str(), 0755);
    test::ScopedEnv path("PATH", bin.string());
    m_options.opener = nullptr;
    m_options.rows = {{&kKeyboard, 0x0100}};
    Run({When([](CSetWnd& w) { return w.GetState() == kSetWndHaveNew; },
              [&](CSetWnd& w) {
                  ClickControl(w, "update_fw_and_ap");
                  ClickControl(w, "update_OK_btn");
              }),
         When(
             [&](CSetWnd& w) {
                 std::error_code missing;
                 // The marker is written by a child process, so the step also waits for it to be
                 // non-empty; the error_code overload returns instead of throwing while the file
                 // is missing.
                 return StateIs(w, 0, kItemDownloaded) && !ItemOf(w, 0).IsChecked() &&
                        std::filesystem::file_size(marker, missing) > 0 && !missing;
             },
             [](CSetWnd&) {})});
    std::ifstream got(marker);
    std::string line;
    std::getline(got, line);
    EXPECT_EQ(line, "1:" + m_options.downloadFolder.string());
}

TEST_F(SetWnd, WithoutRowsItShowsTheLastCheckAndClearsTheMark) {
    m_options.rows = {};
    std::string status;
    Run({When([](CSetWnd& w) { return w.GetState() == kSetWndCurrent; },
              [&](CSetWnd& w) {
                  status = w.GetPaintManager().FindControl("Update_Status_text")->GetText();
              })});
    // With no rows the window is current at once and shows the date taken from the options.
    EXPECT_EQ(status, "Everything is up to date. Last checked: 2026-12-13");
    // Pumps once more so any queued message reaches the owner before its messages are read.
    m_host.Pump();
    const auto& told = m_owner->messages;
    EXPECT_NE(std::find_if(told.begin(), told.end(),
                           [](const auto& m) { return std::get<0>(m) == kMsgClearUpdateMark; }),
              told.end());
    // The same date is written to the update time file.
    EXPECT_EQ(ParseLastCheckDate(readjsonFile(m_options.updateTimeFile)), "2026-12-13");
}

TEST_F(SetWnd, NoServiceMeansEveryRowUncheckedNeverUpToDate) {
    m_options.endpoint.clear();
    std::vector<int> states;
    Run({When([](CSetWnd& w) { return w.GetState() == kSetWndNoLink; },
              [&](CSetWnd& w) {
                  for (CUpdateInfoListItemUI* item : w.Items()) states.push_back(item->GetState());
              })});
    // An empty endpoint means no request is made, the window shows no link, and every row is left
    // unchecked rather than shown as current.
    EXPECT_EQ(states, (std::vector<int>(3, kItemUnchecked)));
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(SetWnd, ALanguagePickGoesToTheMainWindow) {
    m_options.rows = {};
    m_options.languageKeys = {"setwnd_language_text", "update_later_text"};
    m_options.languageIndex = 0;
    std::string shown;
    Run({When(
        [](CSetWnd&) { return true; },
        [&](CSetWnd& w) {
            auto* combo = static_cast<CComboUI*>(
                w.GetPaintManager().FindControl("Language_combox_info")->GetInterface("Combo"));
            shown = combo->GetText();
            // Selecting index 1 sends kMsgLanguageChanged to the owner with wParam 1, the picked
            // index.
            combo->SelectItem(1);
        })});
    EXPECT_EQ(shown, "Interface language");
    const auto& told = m_owner->messages;
    ASSERT_FALSE(told.empty());
    EXPECT_NE(std::find(told.begin(), told.end(),
                        std::make_tuple(kMsgLanguageChanged, WParam{1}, LParam{0})),
              told.end());
}

TEST_F(SetWnd, OpensAtTheOwnersTopRightOrCentred) {
    m_options.rows = {};
    // The owner is 1000 by 640 at 100, 50. The top-right case gives left 1100-30-630 = 440 and top
    // 110; the centred case gives left 100+185 = 285 and top 50+70 = 120.
    m_host.Native(*m_owner)->SetRect({100, 50, 1100, 690});
    struct Case {
        bool centred;
        int scale;
        Rect expected;
    };
    const Case cases[] = {
        {false, 96, {1100 - 630 - 30, 50 + 60, 1100 - 30, 50 + 60 + 500}},
        {true, 96, {100 + (1000 - 630) / 2, 50 + (640 - 500) / 2, 0, 0}},
        {false, 7, {1100 - 630 - 30, 50 + 60, 1100 - 30, 50 + 60 + 500}},  // 96 instead
    };
    for (const Case& c : cases) {
        m_options.centred = c.centred;
        m_options.scale = c.scale;
        Rect placed;
        // Each case opens a new window through Run; the size stays 630 by 500 in every case.
        Run({When([](CSetWnd&) { return true; }, [&](CSetWnd& w) { placed = w.GetWindowRect(); })});
        EXPECT_EQ(placed.left, c.expected.left) << c.centred;
        EXPECT_EQ(placed.top, c.expected.top) << c.centred;
        EXPECT_EQ(placed.Width(), 630);
        EXPECT_EQ(placed.Height(), 500);
    }
}

// The start-at-login box against an autostart folder in a temporary config
// home: it shows the entry, writes it, removes it, and when the folder
// cannot be written says why and keeps what is on disk.
TEST_F(SetWnd, TheStartAtLoginBoxWritesAndRemovesTheAutostartEntry) {
    m_options.rows = {};
    const std::filesystem::path entry =
        m_folder / "config" / "autostart" / "vdl-k42-warden.desktop";
    // Each flag starts at the opposite of its expected value, so a step that never runs fails the
    // checks.
    bool shownAtOpen = true;
    bool afterOn = false;
    std::string written;
    bool afterOff = true;
    Run({When([](CSetWnd&) { return true; },
              [&](CSetWnd& w) {
                  shownAtOpen = AutostartBox(w).GetCheck();
                  ClickControl(w, "autostart_option");
                  afterOn = AutostartBox(w).GetCheck();
                  written = test::ReadText(entry);
                  ClickControl(w, "autostart_option");
                  afterOff = AutostartBox(w).GetCheck();
              })});
    EXPECT_FALSE(shownAtOpen);
    EXPECT_TRUE(afterOn);
    EXPECT_NE(written.find("\nExec=\"/opt/my apps/vdl-k42-warden\" --tray\n"), std::string::npos)
        << written;
    EXPECT_FALSE(afterOff);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(m_boxTexts.empty());

    // Reopened with the entry there, the box shows it.
    ASSERT_EQ(m_options.autostart->Set(true), "");
    Run({When([](CSetWnd&) { return true; },
              [&](CSetWnd& w) { shownAtOpen = AutostartBox(w).GetCheck(); })});
    EXPECT_TRUE(shownAtOpen);
}

TEST_F(SetWnd, AnUnwritableAutostartFolderIsSaidAndTheBoxStaysAsItWas) {
    m_options.rows = {};
    // A file where the autostart folder should be: nothing can be made
    // below it, root or not.
    std::filesystem::create_directories(m_folder / "config");
    test::WriteText(m_folder / "config" / "autostart", "not a folder");
    bool checked = true;
    Run({When([](CSetWnd&) { return true; },
              [&](CSetWnd& w) {
                  // Only one click: the fixture answers the message box it raises and records its
                  // text, the box stays unchecked, and the file is left untouched.
                  ClickControl(w, "autostart_option");
                  checked = AutostartBox(w).GetCheck();
              })});
    EXPECT_FALSE(checked);
    ASSERT_EQ(m_boxTexts.size(), 1u);
    EXPECT_TRUE(m_boxTexts[0].starts_with("Start at login could not be changed: "))
        << m_boxTexts[0];
    EXPECT_NE(m_boxTexts[0].find("autostart"), std::string::npos) << m_boxTexts[0];
    EXPECT_EQ(test::ReadText(m_folder / "config" / "autostart"), "not a folder");
}

TEST_F(SetWnd, OnlyOneOpensAtATime) {
    m_options.rows = {};
    bool second = true;
    Run({When([](CSetWnd&) { return true; },
              [&](CSetWnd&) { second = CSetWnd::Open(m_owner->GetHWND(), m_options); })});
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace warden
