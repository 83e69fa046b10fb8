/*
 * Finds the caption buttons in a paint manager's layout, then maps a clicked control to the system
 * command it requests; Find must run before SystemCommandOf.
 */
#include "widgets/TitleButtons.h"

#include "ui/CPaintManagerUI.h"
#include "ui/controls/CButtonUI.h"

namespace warden {

void TitleButtons::Find(CPaintManagerUI& manager) {
    auto button = [&manager](const char* name) {
        // dynamic_cast leaves a member null when the name is missing or names a control that is
        // not a button.
        return dynamic_cast<CButtonUI*>(manager.FindControl(name));
    };
    close = button("closebtn");
    minimise = button("minbtn");
    maximise = button("maxbtn");
    restore = button("restorebtn");
}

WParam TitleButtons::SystemCommandOf(const CControlUI* sender) const {
    // Checked first so that a null sender never matches a button Find left null.
    if (sender == nullptr) return 0;
    if (sender == minimise) return SC_MINIMIZE;
    if (sender == maximise) return SC_MAXIMIZE;
    if (sender == restore) return SC_RESTORE;
    return 0;
}

}  // namespace warden
