#pragma once
// A place in a layout for a native window: the hosted window is kept over
// the control's rectangle and shown while the control is visible. Nothing
// in the program hosts one yet; without one the control does nothing.
// UI thread.

#include "ui/controls/CControlUI.h"

namespace warden {

class NativeWindow;

class CWndUI : public CControlUI {
public:
    static constexpr std::string_view kClassName = "Wnd";

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // Hosts `window` (not owned; null for none) and places it at once.
    void Attach(NativeWindow* window);
    NativeWindow* GetHosted() const { return m_hosted; }

    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible = true) override;
    void SetPos(const Rect& rc, bool needInvalidate = true) override;

private:
    // Moves the hosted window over the control (screen coordinates: hosted
    // windows are top-level) and shows or hides it with the control.
    void Place();

    NativeWindow* m_hosted = nullptr;
};

}  // namespace warden
