// The window background: the skin frame's picks and the stored choice.

#include <filesystem>

#include "mainwnd/CMainWnd.h"
#include "platform/Trace.h"
#include "ui/controls/CButtonUI.h"
#include "widgets/CSkinFrame.h"

namespace warden {

// Both paths return 1. A colour clears the image; an image sets the colour to 0; the root is then
// repainted.
int CMainWnd::Receive(SkinChangedParam param) {
    CControlUI* root = m_pm.FindControl("root");
    if (root == nullptr) return 1;
    if (param.bColor) {
        root->SetBkColor(param.bkcolor);
        root->SetBkImage("");
    } else {
        root->SetBkColor(0);
        root->SetBkImage(param.bgimage);
    }
    root->Invalidate();
    return 1;
}

void CMainWnd::RestoreSkin() {
    const std::optional<SkinChangedParam> stored = LoadSkinChoice();
    if (!stored) return;
    // A custom picture's copy may be gone: the skin's own background stays.
    std::error_code error;
    // Only absolute paths are checked, and the error_code overload makes a filesystem error count
    // as a missing file instead of throwing.
    if (!stored->bColor && std::filesystem::path(stored->bgimage).is_absolute() &&
        !std::filesystem::is_regular_file(stored->bgimage, error)) {
        Trace("stored background %s is gone\n", stored->bgimage.c_str());
        return;
    }
    Receive(*stored);
}

void CMainWnd::OpenSkinFrame() {
    CButtonUI* button = m_titleButtons[kSkin];
    if (button == nullptr) return;
    const Rect window = GetWindowRect();
    const Rect& pos = button->GetPos();
    // The button's rectangle is relative to the window; for example, a window at (100,50) and a
    // button at (10,5,40,25) give (110,55,140,75).
    CSkinFrame::Open(GetHWND(), {window.left + pos.left, window.top + pos.top,
                                 window.left + pos.right, window.top + pos.bottom});
}

}  // namespace warden
