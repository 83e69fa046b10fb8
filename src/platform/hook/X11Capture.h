#pragma once
// Global capture on X11: XInput 2 raw key and button events of the whole
// desktop, read on a connection of our own by a worker thread, while a
// keyboard grab on our own top-level window keeps the keys from every other
// client (Qt sees no focus change). Ending the capture — Stop, a lost X
// connection, a window that does not answer in time — always releases the
// grab.

#include <atomic>
#include <string>

#include "platform/WorkerThread.h"
#include "platform/hook/CaptureTranslate.h"
#include "platform/hook/InputCapture.h"

struct _XDisplay;

namespace warden::hook {

class X11Capture : public IInputCapture {
public:
    // `grabWindow`: the X id of the program's top-level window, mapped while
    // a capture starts. `displayName` null: $DISPLAY.
    explicit X11Capture(unsigned long grabWindow, const char* displayName = nullptr);
    ~X11Capture() override;
    X11Capture(const X11Capture&) = delete;
    X11Capture& operator=(const X11Capture&) = delete;

    StartResult Start(MessageTarget& target, uint32_t mode) override;
    void Stop() override;
    // False too once the capture ended by itself (lost X, no answer).
    bool IsRunning() const override { return m_running.load(); }
    bool IsGlobal() const override { return true; }

private:
    StartResult Open();
    StartResult Grab();
    void CloseDisplay();
    void Run(WorkerContext context);
    // Handles the queued events; false when the capture must end.
    bool DrainEvents(Event& stop);
    bool Deliver(const RawInput& input, Event& stop);
    static void OnConnectionLost(void* self);

    const unsigned long m_grabWindow;
    const std::string m_displayName;
    bool m_hasDisplayName;
    _XDisplay* m_display = nullptr;
    int m_xiOpcode = 0;
    int m_wakeFd = -1;  // eventfd: Stop wakes the thread's poll
    MessageTarget* m_target = nullptr;
    uint32_t m_mode = 0;
    CaptureTranslator m_translator{0};
    // The records the target reads while it handles a message: they live
    // here, so that a send abandoned mid-handling leaves them valid.
    KeyboardRecord m_keyRecord;
    MouseRecord m_mouseRecord;
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_running{false};
    WorkerThread m_thread;
};

}  // namespace warden::hook
