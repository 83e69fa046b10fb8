/*
 * Runs the background picker as a single self-deleting popup. Open refuses a second frame while
 * g_open holds a handle; otherwise it creates the frame and places it under the owner's button.
 * OnFinalMessage clears g_open and deletes the object. OnClick maps named buttons to a choice,
 * which Choose broadcasts and then stores; the page buttons only switch the tab. Losing the focus
 * or activation closes the frame, except while PickCustomPicture keeps m_dialogOpen set around its
 * dialog and refusal box.
 */
#include "widgets/CSkinFrame.h"

#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/Host.h"
#include "ui/controls/CTabLayoutUI.h"
#include "widgets/CMsgWnd.h"
#include "widgets/SkinChoice.h"

namespace warden {
namespace {

// Visible with clipped children; a topmost tool window that takes the focus,
// so that losing it closes the frame.
constexpr uint32_t kStyle = 0x90000000u;
constexpr uint32_t kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
// The language key of the box shown when AdoptCustomPicture refuses the picked file; it is passed
// with textIsKey true.
constexpr const char* kRefusedPicture = "skin_picture_refused";
constexpr const char* kPictureFilterText = "Pictures";
constexpr const char* kPictureFilterPatterns = "*.png *.jpg *.jpeg *.bmp *.gif *.svg *.webp";

// The open frame's handle, 0 when there is none; set in Open after a successful Create and cleared
// only by that frame's OnFinalMessage.
WindowHandle g_open = 0;

void Choose(const SkinChangedParam& param) {
    // Broadcast comes first, so the windows change even when storing fails; a failed store is only
    // traced.
    ObserverImpl::Instance().Broadcast(param);
    if (!StoreSkinChoice(param)) Trace("background choice not stored\n");
}

}  // namespace

WindowHandle CSkinFrame::OpenHandle() {
    return g_open;
}

bool CSkinFrame::Open(WindowHandle owner, const Rect& buttonOnScreen) {
    if (g_open != 0) return false;
    auto* frame = new CSkinFrame();
    frame->m_owner = owner;
    // Created with an empty rectangle; its real place is set below from the skin's initial size.
    const WindowHandle handle = frame->Create(owner, "skinframe", kStyle, kExStyle, 0, 0, 0, 0);
    if (handle == 0) {
        delete frame;
        return false;
    }
    g_open = handle;
    const Size size = frame->m_pm.GetInitSize();
    // Right edges aligned, top at the button's bottom: a button at {900,10,930,40} and a 200x300
    // frame give {730,40,930,340}.
    frame->MoveWindow({buttonOnScreen.right - size.cx, buttonOnScreen.bottom, buttonOnScreen.right,
                       buttonOnScreen.bottom + size.cy});
    frame->ShowWindow(true, true);
    return true;
}

void CSkinFrame::ShowPage(int page) {
    // A skin without a tab layout named skin_tab makes page switches do nothing.
    if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl("skin_tab")))
        tab->SelectItem(page);
}

void CSkinFrame::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    const std::string& name = sender->GetName();
    if (EqualsNoCase(name, "skin_image_btn")) {
        const std::optional<SkinChangedParam> choice =
            ParseSkinChoice(sender->GetUserData(), CustomPictureFolder());
        if (choice) Choose(*choice);
    } else if (EqualsNoCase(name, "skin_color_btn")) {
        // A colour button's own background colour becomes the chosen colour.
        Choose({true, sender->GetBkColor(), {}});
    } else if (EqualsNoCase(name, "skin_color")) {
        ShowPage(1);
    } else if (EqualsNoCase(name, "skin_image")) {
        ShowPage(0);
    } else if (EqualsNoCase(name, "skin_reset")) {
        // Reset is an ordinary picture choice of the default background, broadcast and stored like
        // any other pick.
        Choose({false, 0, std::string(kDefaultBackground)});
    } else if (EqualsNoCase(name, "skin_Custom")) {
        PickCustomPicture();
    }
}

void CSkinFrame::PickCustomPicture() {
    Host* host = GetHost();
    if (host == nullptr) return;
    FileDialogRequest request;
    request.owner = GetHWND();
    request.filters = {{kPictureFilterText, kPictureFilterPatterns}, {"*.*", "*"}};
    // The dialog takes the focus; the frame must outlive it (its click
    // handler is still running when the dialog returns).
    m_dialogOpen = true;
    const std::optional<std::string> chosen = host->ShowFileDialog(request);
    std::optional<std::filesystem::path> copy;
    if (chosen && !chosen->empty()) {
        copy = AdoptCustomPicture(*chosen, CustomPictureFolder());
        // The refusal box opens while m_dialogOpen is still set, so its taking the focus does not
        // close the frame.
        if (!copy) {
            CMsgWnd::MessageBox(GetHWND(), "", kRefusedPicture, m_pm.GetDPI(), true,
                                CMsgWnd::Buttons::ConfirmOnly);
        }
    }
    m_dialogOpen = false;
    // The choice is broadcast only for an adopted copy, after the flag is cleared; a cancelled
    // dialog or empty name changes nothing.
    if (copy) Choose({false, 0, copy->string()});
    if (NativeWindow* native = GetNative()) native->Activate();
}

LResult CSkinFrame::HandleCustomMessage(uint32_t message, WParam wParam, LParam, bool& handled) {
    handled = false;
    // A WM_ACTIVATE with a zero wParam is a deactivation; both messages count as handled even when
    // the frame stays open.
    if (message == WM_KILLFOCUS || (message == WM_ACTIVATE && wParam == 0)) {
        handled = true;
        if (!m_dialogOpen) Close(IDCANCEL);
    }
    return 0;
}

void CSkinFrame::OnFinalMessage(WindowHandle handle) {
    // g_open is cleared only when it still names this frame.
    if (g_open == handle) g_open = 0;
    WindowImplBase::OnFinalMessage(handle);
    delete this;
}

}  // namespace warden
