// What one download progress report costs the UI thread: the row's
// percentage set, then the settings window painted again (the whole window,
// an upper bound of the dirty row's repaint). Budget: 1 ms, a sixteenth of
// a 60 Hz frame.

#include <benchmark/benchmark.h>

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/controls/CListUI.h"
#include "ui/testhost/TestHost.h"
#include "update/CUpdateInfoListItemUI.h"

namespace warden {
namespace {

// The settings window's layout on the test host, without its workers.
class SettingsLayout : public WindowImplBase {
protected:
    std::string GetWindowClassName() const override { return "SetWndLayout"; }
    std::string GetSkinFile() override { return "setwnd.xml"; }
};

void BM_ApplyUpdateProgress(benchmark::State& state) {
    TestHost host;
    CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
    CResourceManager::GetInstance().LoadResource("res.xml");
    CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
    {
        SettingsLayout window;
        window.Create(0, "SetWnd", 0x90000000u, 0, 0, 0, 630, 500);
        auto* list = static_cast<CListUI*>(
            window.GetPaintManager().FindControl("device_update_list_info")->GetInterface("List"));
        std::vector<CUpdateInfoListItemUI*> items;
        for (int i = 0; i < 3; ++i) {
            items.push_back(new CUpdateInfoListItemUI());
            list->Add(items.back());
            items.back()->SetProductName("VDL-K42 Gaming mouse");
            items.back()->SetState(kItemDownloading);
        }
        RecordingPainter painter;
        host.Paint(window, painter);
        int percent = 0;
        for (auto _ : state) {
            items[1]->SetPercent(percent);
            percent = (percent + 1) % 101;
            painter.Clear();
            host.Paint(window, painter);
            benchmark::DoNotOptimize(painter.Calls().size());
        }
        window.DestroyWindow();
        host.Pump();
    }
    CResourceManager::GetInstance().Reset();
}
BENCHMARK(BM_ApplyUpdateProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace warden
