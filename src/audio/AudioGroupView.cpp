/*
 * Enables or disables all of a group's controls and shows its label only while the group is
 * unavailable.
 */
#include "audio/AudioGroupView.h"

namespace warden {

void ShowGroupAvailable(CControlUI* group, CControlUI* label, bool available) {
    if (group != nullptr) {
        group->ForEach([available](CControlUI* control) {
            control->SetEnabled(available);
            return false;
        });
    }
    if (label != nullptr) label->SetVisible(!available);
}

}  // namespace warden
