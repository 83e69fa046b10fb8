#pragma once
// The Qt platform a start runs on. Qt aborts the process when its platform
// cannot start, so the choice is made before Qt sees it: X when an X display
// is named (global capture and pointer settings need X), the offscreen
// platform for the runs that show no window (a screenshot, a hot-plug
// request), and a plain refusal for a window with no display at all.

#include <cstdlib>

namespace warden {

enum class DisplayChoice {
    Unchanged,  // the user chose QT_QPA_PLATFORM, or Wayland without X
    Xcb,
    Offscreen,
    NoDisplay,  // a window was asked for and there is nowhere to show it
};

struct DisplayEnvironment {
    bool platformChosen = false;  // QT_QPA_PLATFORM set and not empty
    bool x11 = false;             // DISPLAY
    bool wayland = false;         // WAYLAND_DISPLAY
};

// `windowless`: the run shows no window (--screenshot, --emulate-plug,
// --emulate-unplug).
DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, bool windowless);

// The variables of this process.
DisplayEnvironment CurrentDisplayEnvironment();

}  // namespace warden
