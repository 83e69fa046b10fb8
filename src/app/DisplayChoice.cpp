/*
 * Turns this process's display variables into a Qt platform choice; a variable set to an empty
 * string counts as unset.
 */
#include "app/DisplayChoice.h"

namespace warden {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, bool windowless) {
    // A user's own platform choice wins over the others, and when both X and Wayland are named, X
    // is taken.
    if (environment.platformChosen) return DisplayChoice::Unchanged;
    if (environment.x11) return DisplayChoice::Xcb;
    if (environment.wayland) return DisplayChoice::Unchanged;
    return windowless ? DisplayChoice::Offscreen : DisplayChoice::NoDisplay;
}

DisplayEnvironment CurrentDisplayEnvironment() {
    return {IsSet("QT_QPA_PLATFORM"), IsSet("DISPLAY"), IsSet("WAYLAND_DISPLAY")};
}

}  // namespace warden
