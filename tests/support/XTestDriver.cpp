/*
 * Drives an X server through Xlib and XTest for tests, with the opaque display pointer from the
 * header cast back by Dpy. FindWindow walks the window tree with Find and reports a match's size
 * and root position; Click and Type send synthetic pointer and key events and flush them;
 * ReadScreen copies the root window into a row-major pixel vector. Every call uses the one
 * connection opened by the constructor.
 */
#include "support/XTestDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace warden::test {
namespace {

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

// Depth first from `under`: a window matches when its name equals `title` and it is viewable;
// otherwise its children are searched in order and the first match wins, 0 when none.
Window Find(Display* display, Window under, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        XWindowAttributes attributes{};
        if (match && XGetWindowAttributes(display, under, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return under;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = Find(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

void PressAndRelease(Display* display, KeyCode code, bool press) {
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

}  // namespace

XTestDriver::XTestDriver(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}

XTestDriver::~XTestDriver() {
    if (m_display != nullptr) XCloseDisplay(Dpy(m_display));
}

std::optional<XTestDriver::Place> XTestDriver::FindWindow(const std::string& title) const {
    Display* display = Dpy(m_display);
    if (display == nullptr) return std::nullopt;
    const Window window = Find(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes{};
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
    // Size comes from the window's attributes; its (0, 0) is translated to root coordinates for
    // left and top.
    Place place{0, 0, attributes.width, attributes.height};
    Window child = 0;
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.left,
                              &place.top, &child) == 0) {
        return std::nullopt;
    }
    return place;
}

void XTestDriver::Click(int x, int y) const {
    Display* display = Dpy(m_display);
    // Screen -1 moves the pointer on the current screen.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Flushing sends the queued events now rather than with the next request.
    XFlush(display);
}

void XTestDriver::Type(const std::vector<std::string>& keys, const std::string& modifier) const {
    Display* display = Dpy(m_display);
    // A modifier name with no keysym or keycode gives 0, and the keys are then typed without it.
    const KeyCode held =
        modifier.empty() ? 0 : XKeysymToKeycode(display, XStringToKeysym(modifier.c_str()));
    if (held != 0) PressAndRelease(display, held, true);
    for (const std::string& key : keys) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
        PressAndRelease(display, code, true);
        PressAndRelease(display, code, false);
    }
    if (held != 0) PressAndRelease(display, held, false);
    XFlush(display);
}

bool XTestDriver::ReadScreen(std::vector<uint32_t>& pixels, int& width, int& height) const {
    Display* display = Dpy(m_display);
    if (display == nullptr) return false;
    const int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    XImage* image =
        XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) | 0xFF000000u;
        }
    }
    XDestroyImage(image);
    return true;
}

}  // namespace warden::test
