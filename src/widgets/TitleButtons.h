#pragma once
// The caption buttons of a dialog's layout: "closebtn", and "minbtn",
// "maxbtn", "restorebtn", which each ask the window for a system command.

#include "ui/Messages.h"

namespace warden {

class CButtonUI;
class CControlUI;
class CPaintManagerUI;

struct TitleButtons {
    CButtonUI* close = nullptr;
    CButtonUI* minimise = nullptr;
    CButtonUI* maximise = nullptr;
    CButtonUI* restore = nullptr;

    void Find(CPaintManagerUI& manager);
    // The system command `sender` stands for (SC_MINIMIZE, SC_MAXIMIZE,
    // SC_RESTORE), or 0 when it is none of those buttons.
    WParam SystemCommandOf(const CControlUI* sender) const;
};

}  // namespace warden
