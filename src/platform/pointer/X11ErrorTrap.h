#pragma once
// Xlib reports protocol errors to one process-wide handler whose default
// prints and exits, and a lost connection to an exit handler that exits.
// A trap catches the errors of one connection instead: while it lives, an
// error on that connection is recorded, never fatal; errors of other
// connections go to the handler that was installed before.

struct _XDisplay;

namespace warden {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far, then
    // returns the code of the first error since the trap was set (0: none).
    int Sync();

private:
    _XDisplay* m_display;
};

// Makes a lost connection of `display` end in `onLost(context)` instead of
// exiting the process. Xlib then treats the connection as dead; the owner
// must not send on it any more.
void SurviveConnectionLoss(_XDisplay* display, void (*onLost)(void* context), void* context);
// Before the connection closes: its record goes.
void ForgetConnection(_XDisplay* display);

}  // namespace warden
