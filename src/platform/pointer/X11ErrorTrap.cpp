/*
 * Replaces Xlib's process-wide protocol-error and I/O-error handlers once each and keeps the
 * handlers they replaced. Each replacement checks a mutex-guarded map keyed by connection. A
 * trapped connection's first error code is recorded, and a registered connection's loss is
 * absorbed. Any other connection goes to the previous handler. A trap's constructor adds its map
 * entry, Sync reads it after a round trip, and the destructor removes it.
 */
#include "platform/pointer/X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <map>
#include <mutex>

#include "platform/Trace.h"

namespace warden {

namespace {

struct TrapTable {
    std::mutex lock;
    std::map<Display*, int> firstError;  // trapped connection -> first error code
    // The handler in place before the first trap. Untrapped connections are passed to it.
    XErrorHandler previous = nullptr;
};

TrapTable& Traps() {
    static TrapTable table;
    return table;
}

// Keeps only the first error code. Later errors on the same connection leave that code unchanged
// until the trap is set again.
int HandleError(Display* display, XErrorEvent* event) {
    TrapTable& table = Traps();
    XErrorHandler previous = nullptr;
    {
        std::lock_guard guard(table.lock);
        auto found = table.firstError.find(display);
        if (found != table.firstError.end()) {
            if (found->second == 0) found->second = event->error_code;
            return 0;
        }
        previous = table.previous;
    }
    // The previous handler is called outside the lock, so it may itself reach Xlib or these
    // tables.
    return previous != nullptr ? previous(display, event) : 0;
}

// Installing twice would save HandleError as its own previous handler, and errors on untrapped
// connections would then loop.
void InstallHandlerOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        TrapTable& table = Traps();
        std::lock_guard guard(table.lock);
        table.previous = XSetErrorHandler(&HandleError);
    });
}

struct LossHandler {
    void (*onLost)(void*);
    void* context;
};

// Connections whose loss must not end the process, and Xlib's handler for
// the others (its default prints and exits before any exit handler runs).
struct LossTable {
    std::mutex lock;
    std::map<Display*, LossHandler> handlers;
    XIOErrorHandler previous = nullptr;
};

LossTable& Losses() {
    static LossTable table;
    return table;
}

int HandleIoError(Display* display) {
    LossTable& table = Losses();
    XIOErrorHandler previous = nullptr;
    {
        std::lock_guard guard(table.lock);
        // A registered connection returns 0 here instead of reaching the previous handler, whose
        // default exits.
        if (table.handlers.count(display) != 0) return 0;
        previous = table.previous;
    }
    return previous != nullptr ? previous(display) : 0;
}

// `data` is the connection's LossHandler record in the map. Its address is stable while the entry
// exists.
void HandleConnectionLoss(Display*, void* data) {
    TraceText("X connection lost\n");
    const auto* handler = static_cast<const LossHandler*>(data);
    handler->onLost(handler->context);
}

}  // namespace

// An entry already present for this connection is reset to 0.
X11ErrorTrap::X11ErrorTrap(_XDisplay* display) : m_display(display) {
    InstallHandlerOnce();
    std::lock_guard guard(Traps().lock);
    Traps().firstError[m_display] = 0;
}

X11ErrorTrap::~X11ErrorTrap() {
    std::lock_guard guard(Traps().lock);
    Traps().firstError.erase(m_display);
}

// The lock is taken only after XSync, because the error handler runs during XSync and takes the
// same lock.
int X11ErrorTrap::Sync() {
    XSync(m_display, False);
    std::lock_guard guard(Traps().lock);
    return Traps().firstError[m_display];
}

// The global I/O handler is installed once. Each call then adds or overwrites this connection's
// record.
void SurviveConnectionLoss(_XDisplay* display, void (*onLost)(void* context), void* context) {
    static std::once_flag once;
    std::call_once(once, [] {
        LossTable& table = Losses();
        std::lock_guard guard(table.lock);
        table.previous = XSetIOErrorHandler(&HandleIoError);
    });
    LossTable& table = Losses();
    std::lock_guard guard(table.lock);
    // Xlib keeps the record's address for the connection's life; map nodes
    // stay where they are.
    LossHandler& handler = table.handlers[display];
    handler = {onLost, context};
    XSetIOErrorExitHandler(display, &HandleConnectionLoss, &handler);
}

// Once the entry is erased, a later loss on this connection goes to the previous handler.
void ForgetConnection(_XDisplay* display) {
    LossTable& table = Losses();
    std::lock_guard guard(table.lock);
    table.handlers.erase(display);
}

}  // namespace warden
