#pragma once
// The about window: the program's version under the product's picture. One
// at a time, modal over the main window; closing it (its close button, the
// window manager's close, Escape) closes only this window.

#include <string>
#include <string_view>

#include "ui/WindowImplBase.h"
#include "widgets/TitleButtons.h"

namespace warden {

class CButtonUI;

class CAboutWnd : public WindowImplBase {
public:
    // Opens the window owned by `owner`, showing the language text of
    // "software_rev_text" followed by `version` in "software_ver_label", and
    // returns when it closes. Does nothing while one is open (returns at
    // once). False when no window was shown.
    static bool Open(WindowHandle owner, std::string_view version);
    // The open about window, or 0.
    static WindowHandle OpenHandle();

protected:
    std::string GetWindowClassName() const override { return "AboutWnd"; }
    std::string GetSkinFile() override { return "AboutWnd.xml"; }
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    LResult OnSysCommand(uint32_t message, WParam wParam, LParam lParam, bool& handled) override;
    LResult HandleCustomMessage(uint32_t message, WParam wParam, LParam lParam,
                                bool& handled) override;
    void OnFinalMessage(WindowHandle handle) override;

private:
    CAboutWnd() = default;
    // The text of language key `key`, through the hidden "text_test" label.
    std::string ResolveText(std::string_view key);
    // The version line in the current language.
    void ShowVersion();

    TitleButtons m_title;
    std::string m_version;
};

}  // namespace warden
