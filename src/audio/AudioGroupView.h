#pragma once
// An audio group of a headset panel as the user sees it: the group's
// layout takes input only while the group is available; its label says
// when it is not.

#include "ui/controls/CControlUI.h"

namespace warden {

// Enables or disables `group` and every control inside it; shows `label`
// exactly while the group is unavailable. Either may be null.
void ShowGroupAvailable(CControlUI* group, CControlUI* label, bool available);

}  // namespace warden
