// From a key pressed on the X server to the hook message handled by the
// window: XTest press, XInput 2 raw event, translation, send. The figure to
// hold: < 5 ms, so that a recorded delay is true within a display frame.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "platform/hook/ScanCodes.h"
#include "platform/hook/X11Capture.h"
#include "support/XvfbServer.h"

// Xlib's macros: last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace warden::hook {
namespace {

// A window that counts the messages it handled.
class CountingTarget : public MessageTarget {
public:
    LResult Send(uint32_t, WParam, LParam, Event*, uint32_t) override {
        {
            std::lock_guard lock(m_mutex);
            ++m_handled;
        }
        m_changed.notify_all();
        return 1;
    }
    bool Post(uint32_t, WParam, LParam) override { return false; }
    // Waits until `count` messages were handled; false after 2 s.
    bool WaitFor(uint64_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(2),
                                  [&] { return m_handled >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_handled = 0;
};

void BM_CaptureKeyToMessage(benchmark::State& state) {
    test::XvfbServer server;
    if (server.Display().empty()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    Display* display = XOpenDisplay(server.Display().c_str());
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    CountingTarget target;
    {
        X11Capture capture(window, server.Display().c_str());
        if (!capture.Start(target, HOOK_MODE_MACRO).Ok()) {
            state.SkipWithError("the capture did not start");
        } else {
            constexpr unsigned kKeyA = 30 + kEvdevOffset;
            uint64_t sent = 0;
            for (auto _ : state) {
                XTestFakeKeyEvent(display, kKeyA, (sent % 2) == 0, 0);
                XFlush(display);
                if (!target.WaitFor(++sent)) {
                    state.SkipWithError("a key was not delivered");
                    break;
                }
            }
        }
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_CaptureKeyToMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace warden::hook
