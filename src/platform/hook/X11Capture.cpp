/*
 * Runs a global capture on X11. Start opens a connection of its own, selects XInput 2 raw key and
 * button events on the root window and grabs the keyboard on the program's window. It then starts
 * a worker whose Run loop drains events, translates them and sends each one to the target. Stop
 * writes to the eventfd so that the worker's poll returns, and the thread is joined within its
 * bound. The worker closes the display when it leaves, which ends the grab whether it left by
 * Stop, a lost connection or a send that took too long.
 */
#include "platform/hook/X11Capture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Deadline.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "platform/pointer/X11ErrorTrap.h"

namespace warden::hook {
namespace {

// Another client (a menu, a screen locker) may hold the keyboard for a
// moment; longer than this, the capture reports it rather than wait.
constexpr uint32_t kGrabRetryMs = 200;
// Grab retries every 20 ms, so about ten tries fit in the 200 ms limit; the last wait is cut to
// what remains.
constexpr uint32_t kGrabRetryStepMs = 20;
// Every thread ends within its bound: the body only ever waits in poll,
// which Stop wakes, or in a send that the stop event aborts.
constexpr uint32_t kThreadBoundMs = 1000;

// Maps an XInput 2 raw event type to a capture kind; any other type gives nullopt, and the event
// is skipped.
std::optional<RawKind> KindOf(int evtype) {
    switch (evtype) {
        case XI_RawKeyPress:
            return RawKind::KeyDown;
        case XI_RawKeyRelease:
            return RawKind::KeyUp;
        case XI_RawButtonPress:
            return RawKind::ButtonDown;
        case XI_RawButtonRelease:
            return RawKind::ButtonUp;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The eventfd is made once per object and reused by every capture. It is non-blocking so that the
// drain in Start stops at an empty counter, and a failed eventfd leaves -1, which makes every
// Start fail.
X11Capture::X11Capture(unsigned long grabWindow, const char* displayName)
    : m_grabWindow(grabWindow),
      m_displayName(displayName ? displayName : ""),
      m_hasDisplayName(displayName != nullptr),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Stop joins the worker before the descriptor is closed, so the worker never polls a closed
// descriptor.
X11Capture::~X11Capture() {
    Stop();
    if (m_wakeFd >= 0) close(m_wakeFd);
}

StartResult X11Capture::Start(MessageTarget& target, uint32_t mode) {
    // Stopping first means a second Start never leaves two workers or two connections.
    Stop();
    if (m_wakeFd < 0) return {"no event descriptor for the capture thread"};
    if (StartResult opened = Open(); !opened.Ok()) return opened;
    if (StartResult grabbed = Grab(); !grabbed.Ok()) {
        CloseDisplay();
        return grabbed;
    }
    m_target = &target;
    m_mode = mode;
    // A key held when the last capture stopped must not shape this one.
    m_translator = CaptureTranslator(mode);
    // A wake written by an earlier Stop may still be counted. Reading until the non-blocking read
    // fails empties it; otherwise the new worker's first poll would see it and quit.
    uint64_t drain = 0;
    while (read(m_wakeFd, &drain, sizeof drain) > 0) {
    }
    // Set before the thread starts, so IsRunning is already true on return; Run clears it when it
    // leaves.
    m_running.store(true);
    m_thread.Start(this, [this](WorkerContext context) { Run(context); });
    Trace("capture started on X11, mode %u\n", mode);
    return {};
}

void X11Capture::Stop() {
    if (!m_thread.IsRunning()) return;
    const uint64_t one = 1;
    // A failed write is only traced; the thread still gets the bounded Stop.
    if (write(m_wakeFd, &one, sizeof one) < 0) Trace("capture: wake failed\n");
    m_thread.Stop(kThreadBoundMs);
}

StartResult X11Capture::Open() {
    // Cleared before the new connection exists, so the loss of an earlier connection does not end
    // this one.
    m_lost.store(false);
    m_display = XOpenDisplay(m_hasDisplayName ? m_displayName.c_str() : nullptr);
    if (m_display == nullptr) return {"no connection to the X server"};
    // Registers OnConnectionLost for this connection; it only sets m_lost, which every later step
    // checks.
    SurviveConnectionLoss(m_display, &X11Capture::OnConnectionLost, this);
    int event = 0;
    int error = 0;
    // The client asks for 2.1 and the server answers with the version it speaks; anything below
    // 2.1 is refused, as the reason states.
    int major = 2;
    int minor = 1;
    if (!XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error) ||
        XIQueryVersion(m_display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 1)) {
        CloseDisplay();
        return {"the X server lacks XInput 2.1 raw events"};
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    // Sync makes the select reach the server, so its error, if any, is seen here rather than later
    // on the worker.
    X11ErrorTrap trap(m_display);
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    if (trap.Sync() != 0 || m_lost.load()) {
        CloseDisplay();
        return {"the X server refused raw input events"};
    }
    return {};
}

StartResult X11Capture::Grab() {
    const Deadline deadline(kGrabRetryMs, nullptr);
    Event retry;
    for (;;) {
        X11ErrorTrap trap(m_display);
        const int status = XGrabKeyboard(m_display, m_grabWindow, False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime);
        if (trap.Sync() != 0 || m_lost.load()) return {"the keyboard grab failed"};
        if (status == GrabSuccess) return {};
        if (status == GrabNotViewable) return {"the window is not shown"};
        // Only AlreadyGrabbed and GrabFrozen are retried; any other status ends the grab attempt
        // at once.
        if (status != AlreadyGrabbed && status != GrabFrozen) return {"the keyboard grab failed"};
        if (deadline.Passed()) return {"another program holds the keyboard"};
        retry.Wait(std::min(kGrabRetryStepMs, deadline.Remaining()));
    }
}

void X11Capture::CloseDisplay() {
    if (m_display == nullptr) return;
    // Closing the connection also ends its grab.
    XCloseDisplay(m_display);
    // Drops the registration made in Open, after the close.
    ForgetConnection(m_display);
    m_display = nullptr;
}

void X11Capture::OnConnectionLost(void* self) {
    static_cast<X11Capture*>(self)->m_lost.store(true);
}

void X11Capture::Run(WorkerContext context) {
    // The loop drains before it polls, because Xlib may already hold queued events that a poll on
    // the socket would not report.
    const int xFd = ConnectionNumber(m_display);
    for (;;) {
        if (!DrainEvents(*context.stop)) break;
        pollfd fds[2] = {{xFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // An EINTR from poll just runs the loop again.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        // The wake eventfd or the worker's stop event ends the loop even when X events are
        // pending.
        if (fds[1].revents != 0 || context.stop->IsSet()) break;
        // Error or hang-up with no data left ends the loop; with data still readable, the next
        // drain reads it first.
        if ((fds[0].revents & (POLLERR | POLLHUP)) != 0 && (fds[0].revents & POLLIN) == 0) break;
    }
    if (m_lost.load()) Trace("capture ended: X connection lost\n");
    // Closing here, after the last Xlib call of this thread, releases the grab whatever ended the
    // loop.
    CloseDisplay();
    m_running.store(false);
}

bool X11Capture::DrainEvents(Event& stop) {
    // XPending reads what the socket holds; on a lost connection the exit
    // handler has run and it returns 0.
    while (!m_lost.load() && XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_xiOpcode ||
            !XGetEventData(m_display, cookie)) {
            continue;
        }
        const std::optional<RawKind> kind = KindOf(cookie->evtype);
        RawInput input;
        // Only the kind and detail are copied out, because the event data is freed before the
        // send, which can take up to two seconds.
        if (kind) {
            input.kind = *kind;
            input.detail = static_cast<uint32_t>(static_cast<XIRawEvent*>(cookie->data)->detail);
        }
        XFreeEventData(m_display, cookie);
        if (!kind) continue;
        if (!Deliver(input, stop)) return false;
    }
    return !m_lost.load();
}

bool X11Capture::Deliver(const RawInput& raw, Event& stop) {
    RawInput input = raw;
    input.time = GetTickCount();
    // A raw event gives no pointer position, so a button takes the position the pointer has when
    // the event is delivered.
    if (input.kind == RawKind::ButtonDown || input.kind == RawKind::ButtonUp) {
        Window root = 0;
        Window child = 0;
        int winX = 0;
        int winY = 0;
        unsigned int buttons = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &input.x, &input.y,
                      &winX, &winY, &buttons);
    }
    const std::optional<HookEvent> event = m_translator.Translate(input);
    if (!event) return true;
    const uint32_t message = RegisterWindowMessage(event->message);
    LParam lParam = 0;
    if (event->isKey) {
        // Copied into the member records, which the target reads through lParam.
        m_keyRecord = event->key;
        lParam = reinterpret_cast<LParam>(&m_keyRecord);
    } else {
        m_mouseRecord = event->mouse;
        lParam = reinterpret_cast<LParam>(&m_mouseRecord);
    }
    const Deadline bound(kCaptureSendBoundMs, nullptr);
    m_target->Send(message, event->wParam, lParam, &stop, kCaptureSendBoundMs);
    // An abandoned send may still be read: the next record must not
    // overwrite it, so the capture ends here.
    if (stop.IsSet()) return false;
    // A send that reached its bound without the stop event counts as no answer and ends the
    // capture too.
    if (bound.Passed()) {
        Trace("capture ended: the window did not answer within %u ms\n", kCaptureSendBoundMs);
        return false;
    }
    return true;
}

}  // namespace warden::hook
