// The keyboard's page as the Qt host paints it: 126 new key colours, then
// layout and paint of the whole window (lit keys, lighting panel) into a
// QImage, at 96 and 144 dpi. A preview step is 5 ms; a 60 Hz frame 16.7 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <memory>
#include <string>

#include "app/CustomControls.h"
#include "devices/COrmandelUSBDevice.h"
#include "emulator/Emulation.h"
#include "mainwnd/CMainWnd.h"
#include "transport/DeviceCatalogue.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "ui/qt/QtHost.h"

namespace warden {
namespace {

// Each pass colours zones 0 to 125 of the keyboard.
constexpr int kKeys = 126;

// Pumps Qt events (at most 10 ms per call) and then the program's message queue, and checks `done`
// after each round; true as soon as it holds, false once `boundMs` has passed.
template <typename Condition>
bool RunUntil(Condition done, qint64 boundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < boundMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        MessageQueue::Instance().DispatchPending();
        if (done()) return true;
    }
    return false;
}

// Runs once per dpi argument in the same process, so the teardown at its end has to undo each
// global it sets: the host, the resource manager, the emulation and the message queue's quit
// state.
void BM_KeyboardPageLayoutPaint(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    QtHost host;
    SetHost(&host);
    CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
    CResourceManager::GetInstance().LoadResource("res.xml");
    RegisterCustomControls();
    std::string error;
    if (!StartEmulation("keyboard", &error)) {
        state.SkipWithError(error.c_str());
        // The host is cleared on this early return too, since `host` goes out of scope here.
        SetHost(nullptr);
        return;
    }
    auto window = std::make_unique<CMainWnd>();
    window->Create(0, "VDL-K42 WARDEN", 0x86CA0000u, 0, 0, 0, 800, 572);
    window->SetPreferredPage(kKindKeyboard);
    window->GetPaintManager().UpdateLayout();
    // The result is ignored; if the entry never shows, the `SelectedDevice` check below skips the
    // run.
    RunUntil([&] { return window->VisibleEntryCount() == 1; }, 4000);
    // The condition is never true, so this always pumps for the whole second.
    RunUntil([] { return false; }, 1000);  // the arrival's timer reads the keyboard
    // The 96 dpi size of 1000 x 640 is scaled by dpi / 96: at 144 it is 1500 x 960.
    const Rect size{0, 0, 1000 * dpi / 96, 640 * dpi / 96};
    window->SendMessage(WM_DPICHANGED, static_cast<WParam>(dpi), reinterpret_cast<LParam>(&size));
    COrmandelUSBDevice* keyboard = window->SelectedDevice();
    if (keyboard == nullptr || keyboard->GetDeviceKind() != kKindKeyboard) {
        state.SkipWithError("the keyboard's page did not open");
    } else {
        uint32_t step = 0;
        for (auto _ : state) {
            ++step;
            for (int key = 0; key < kKeys; ++key)
                keyboard->SetZoneColour(
                    key, 0xFF000000u | ((step * 40503u + key * 2654435u) & 0x00FFFFFFu));
            keyboard->ShowLighting();
            window->GetPaintManager().NeedUpdate();
            const QImage image = QtHost::RenderWindow(window->GetNative());
            benchmark::DoNotOptimize(image.constBits());
        }
        // The width the window was sized to: 1000 at 96 dpi, 1500 at 144.
        state.counters["width"] = size.right;
    }
    window->DestroyWindow();
    window.reset();
    // Delivers whatever the window's destruction posted before the quit flag is reset for the next
    // argument.
    MessageQueue::Instance().DispatchPending();
    MessageQueue::Instance().ResetQuit();
    StopEmulation();
    CResourceManager::GetInstance().Reset();
    SetHost(nullptr);
}
BENCHMARK(BM_KeyboardPageLayoutPaint)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace warden

// Qt needs its application object before any font, picture or window.
int main(int argc, char** argv) {
    // Set before the QApplication exists, which picks its platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // QApplication has already taken out of argc/argv the Qt options it knows.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
