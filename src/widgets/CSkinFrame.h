#pragma once
// The background picker opened by the main window's "skinbtn": pictures of
// the skin, plain colours, the user's own picture and a reset. A pick is
// broadcast to the skin-change receivers and stored. The frame closes when
// it loses the focus (or on Escape), except while its own file dialog is
// open, and deletes itself when its window is gone.

#include <string>

#include "ui/WindowImplBase.h"

namespace warden {

class CSkinFrame : public WindowImplBase {
public:
    // Opens the frame below `button` of `owner`, right edges aligned, and
    // activates it. False when one is open already or it could not be made.
    static bool Open(WindowHandle owner, const Rect& buttonOnScreen);
    // The open frame, or 0.
    static WindowHandle OpenHandle();

protected:
    std::string GetWindowClassName() const override { return "UISkinFrame"; }
    std::string GetSkinFile() override { return "skin.xml"; }
    void OnClick(TNotifyUI& msg) override;
    LResult HandleCustomMessage(uint32_t message, WParam wParam, LParam lParam,
                                bool& handled) override;
    void OnFinalMessage(WindowHandle handle) override;

private:
    CSkinFrame() = default;
    void ShowPage(int page);
    // The file dialog, then the picture's checks and copy; a refused
    // picture is said in a box, a cancelled dialog changes nothing.
    void PickCustomPicture();

    WindowHandle m_owner = 0;
    bool m_dialogOpen = false;
};

}  // namespace warden
