#pragma once
// The settings window on the headless host against the loopback update
// service. The window is modal: a test gives it a script of steps, each
// waiting (in real time, bounded) until the window is ready for it, since
// the window's workers report from their own threads.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FolderOpener.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"
#include "ui/MessageQueue.h"
#include "update/CSetWnd.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/UpdatePeer.h"
#include "widgets/CMsgWnd.h"
#include "widgets/SkinFixture.h"

namespace warden::test {

// Records the folders it is asked to open; opens nothing.
class RecordingOpener : public IFolderOpener {
public:
    bool OpenFolder(const std::filesystem::path& folder) override {
        std::lock_guard lock(m_mutex);
        m_opened.push_back(folder);
        return true;
    }
    std::vector<std::filesystem::path> Opened() const {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::filesystem::path> m_opened;
};

struct SetWndStep {
    std::function<bool(CSetWnd&)> ready;
    std::function<void(CSetWnd&)> act;
};

class SetWndTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        m_options.rows = {};
        m_options.endpoint = m_server.Url("/api/");
        m_options.testCaFile = m_server.CaFile();
        m_options.downloadFolder = m_folder / "UpdateData";
        std::filesystem::create_directories(m_options.downloadFolder);
        m_options.updateTimeFile = m_folder / "updatetime.config";
        m_options.opener = &m_opener;
        m_options.settings = &m_settings;
        m_options.today = "2026-12-13";
        m_options.autostart = AutostartEntry(m_folder / "config", "/opt/my apps/vdl-k42-warden");
        m_serve = [](const ReceivedRequest&) { return Answer(404, "no"); };
    }

    // Opens the window and plays `steps` from inside its modal loop; then
    // the window is closed (asked again, bounded, while it refuses).
    void Run(std::vector<SetWndStep> steps) {
        auto played = std::make_shared<bool>(false);
        m_host.SetIdleHandler([this, steps = std::move(steps), played] {
            // A message box over the window is answered as a user would.
            if (auto* box = FindOpen<CMsgWnd>()) {
                RecordingPainter painter;
                m_host.Paint(*box, painter);
                m_boxTexts.push_back(box->GetPaintManager().FindControl("MessageText")->GetText());
                ClickControl(*box, "confirm_btn");
                return;
            }
            CSetWnd* window = FindOpen<CSetWnd>();
            if (window == nullptr || *played) return;
            *played = true;
            // The first layout ("windowinit") comes with the first paint.
            RecordingPainter painter;
            m_host.Paint(*window, painter);
            for (size_t i = 0; i < steps.size(); ++i) {
                if (!WaitFor([&] { return steps[i].ready(*window); })) {
                    ADD_FAILURE() << "step " << i << " never became ready";
                    m_server.Stop();
                    break;
                }
                steps[i].act(*window);
            }
            int asked = 0;
            WaitFor([&] {
                CSetWnd* open = FindOpen<CSetWnd>();
                if (open != nullptr && asked++ % 50 == 0) open->Close(IDOK);
                return open == nullptr;
            });
        });
        EXPECT_TRUE(CSetWnd::Open(m_owner->GetHWND(), m_options));
        EXPECT_EQ(CSetWnd::OpenHandle(), 0u);
        m_host.SetIdleHandler({});
    }

    // Pumps until `done` holds; false after a generous bound.
    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            m_host.Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static CUpdateInfoListItemUI& ItemOf(CSetWnd& window, size_t index) {
        return *window.Items().at(index);
    }
    static SetWndStep When(std::function<bool(CSetWnd&)> ready, std::function<void(CSetWnd&)> act) {
        return {std::move(ready), std::move(act)};
    }

    TempDir m_folder;
    RecordingOpener m_opener;
    SettingsStore m_settings{m_folder / "settings.json"};
    std::function<ScriptedAnswer(const ReceivedRequest&)> m_serve;
    LoopbackHttpServer m_server{
        [this](const ReceivedRequest& request) { return m_serve(request); }};
    SetWndOptions m_options;
    // The texts of the message boxes answered while the window was open.
    std::vector<std::string> m_boxTexts;
};

}  // namespace warden::test
