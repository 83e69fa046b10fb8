/*
 * Checks the main window's background update check against a LoopbackHttpServer. BeforeWindowInit
 * hands the address from Endpoint() to the window before it starts, so the subclasses only change
 * that address. Serve answers every request with a JSON name and version, giving m_mouseVersion to
 * a body that mentions K42M and "1" to any other body. A newer version shows as the settings
 * button's fore image, while an unreachable service leaves it empty. Without an address no update
 * worker runs. The last test checks where the settings window opens and that hiding the main
 * window closes it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mainwnd/MainWindowFixture.h"
#include "support/LoopbackHttpServer.h"
#include "ui/Messages.h"
#include "ui/controls/CButtonUI.h"
#include "update/CSetWnd.h"

namespace warden {
namespace {

using test::LoopbackHttpServer;
using test::ReceivedRequest;
using test::ScriptedAnswer;

// The main window's background check against a loopback service (plain
// http, which this machine's own addresses may use) that knows the mouse
// at `m_mouseVersion`.
class BackgroundUpdateCheck : public test::MainWindowFixture {
protected:
    void BeforeWindowInit(CMainWnd& window) override { window.SetUpdateService(Endpoint()); }
    virtual std::string Endpoint() { return m_server.Url("/api/"); }

    ScriptedAnswer Serve(const ReceivedRequest& request) {
        // The body decides which version is returned, so only the mouse's row can look newer.
        const bool mouse = request.body.find("K42M") != std::string::npos;
        return {200,
                std::string(R"({"name":"x","version":")") + (mouse ? m_mouseVersion : "1") + "\"}",
                {},
                test::AnswerFault::None};
    }
    std::string SetMark() {
        auto* set = static_cast<CButtonUI*>(
            m_window->GetPaintManager().FindControl("setbtn")->GetInterface("Button"));
        return set->GetForeImage();
    }

    // The test expects this to count as newer than the version the emulated mouse sends, which
    // appears as "version=102".
    const char* m_mouseVersion = "0103";
    LoopbackHttpServer m_server{[this](const ReceivedRequest& r) { return Serve(r); },
                                test::LoopbackServerOptions{.tls = false}};
};

TEST_F(BackgroundUpdateCheck, NewerFirmwareMarksTheSettingsButton) {
    Plug(EmulatedKind::Mouse);
    ASSERT_TRUE(PumpUntil([&] { return !SetMark().empty(); }));
    EXPECT_EQ(SetMark(), "file='sysbtn/haveNewInfo.png'");
    // The mouse's row carries the emulated mouse's HID version.
    const auto requests = m_server.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const ReceivedRequest& r) {
        return r.target == "/api/updates" && r.body.find("K42M") != std::string::npos &&
               r.body.ends_with("&version=102");
    }));
}

// A service whose port no longer listens.
class UnreachableUpdateService : public BackgroundUpdateCheck {
protected:
    std::string Endpoint() override {
        // The server is destroyed when the function returns, so the address returned names a port
        // that no longer listens.
        LoopbackHttpServer gone([](const ReceivedRequest&) { return ScriptedAnswer{}; });
        return gone.Url("/api/");
    }
};

TEST_F(UnreachableUpdateService, CountsAsNothingNew) {
    // A mark is set beforehand, so the failed check has to clear it.
    m_window->GetPaintManager().FindControl("setbtn")->SetAttribute("foreimage", "file='x.png'");
    Plug(EmulatedKind::Mouse);
    EXPECT_TRUE(PumpUntil([&] { return SetMark().empty(); }));
}

class NoUpdateService : public BackgroundUpdateCheck {
protected:
    std::string Endpoint() override { return {}; }
};

TEST_F(NoUpdateService, NoAddressNoRequest) {
    Plug(EmulatedKind::Mouse);
    // Waiting for a selected device means the check would have started by now had there been an
    // address.
    ASSERT_TRUE(PumpUntil([&] { return m_window->SelectedDevice() != nullptr; }));
    EXPECT_FALSE(m_window->IsWorkerRunning(CMainWnd::kUpdateSlot));
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(NoUpdateService, TheSettingsButtonOpensTheWindowAtTheTopRightAndHidingClosesIt) {
    m_window->ShowWindow(true, false);
    RecordingPainter painter;
    host.Paint(*m_window, painter);
    const Rect main = m_window->GetWindowRect();
    Rect placed;
    bool closedByHiding = false;
    // On its first sight of the settings window, the handler records where it opened, hides the
    // main window to the tray and checks that the settings window is gone.
    host.SetIdleHandler([&] {
        auto* settings = dynamic_cast<CSetWnd*>(CWindowWnd::FromHandle(CSetWnd::OpenHandle()));
        if (settings == nullptr || !placed.IsEmpty()) return;
        placed = settings->GetWindowRect();
        m_window->HideToTray();
        host.Pump();
        closedByHiding = CWindowWnd::FromHandle(CSetWnd::OpenHandle()) == nullptr;
    });
    CControlUI* set = m_window->GetPaintManager().FindControl("setbtn");
    const Rect& rc = set->GetPos();
    host.Click(*m_window, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    const int scale = m_window->GetScale();
    // The offsets scale with the window: at scale 144 the settings window sits 45 pixels in from
    // the right edge and 90 down from the top.
    EXPECT_EQ(placed.right, main.right - 30 * scale / 96);
    EXPECT_EQ(placed.top, main.top + 60 * scale / 96);
    EXPECT_TRUE(closedByHiding);
    EXPECT_EQ(CSetWnd::OpenHandle(), 0u);
}

}  // namespace
}  // namespace warden
