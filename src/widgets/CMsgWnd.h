#pragma once
// The modal message box: a title, a text (a language key or plain text) and
// one or two buttons. The main window confirms actions and reports refusals
// through it; the box is owned by the asking window, which cannot be used
// until the box is answered.

#include <string>
#include <string_view>

#include "ui/WindowImplBase.h"

namespace warden {

class CControlUI;

class CMsgWnd : public WindowImplBase {
public:
    enum class Buttons { ConfirmOnly, ConfirmCancel };

    // Shows a box owned by `parent` (0 for none), centred on it, and waits
    // for the answer. `title` goes to "MessageTitle" and `text` to
    // "MessageText" when not empty; with `textIsKey` the text is a language
    // key. `scale` is one of 48, 72, 96, 120, 144, 168 or 192 dots per inch;
    // anything else is traced ("MSG_WND DPI SET ERROR") and 96 is used.
    // Returns 1 when "confirm_btn" closed the box, 0 for "cancel_btn",
    // "closebtn", Escape or any other end (also when no box could be made).
    static int MessageBox(WindowHandle parent, std::string_view title, std::string_view text,
                          int scale, bool textIsKey, Buttons buttons);

    // `scale` when it is one of the supported values, else 96 (traced).
    static int CheckedScale(int scale);

protected:
    std::string GetWindowClassName() const override { return "MsgWnd"; }
    std::string GetSkinFile() override { return "XML_MSG"; }
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    void OnFinalMessage(WindowHandle handle) override;

private:
    CMsgWnd() = default;
    void Fill(std::string_view title, std::string_view text, int scale, bool textIsKey,
              Buttons buttons);

    CControlUI* m_closeButton = nullptr;
    int m_scale = 96;
    bool* m_confirmed = nullptr;
};

}  // namespace warden
