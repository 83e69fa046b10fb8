/*
 * Keeps the hover, press and capture bits in m_uButtonState, updates them from control events and
 * repaints on each change; PaintText and PaintStatusImage choose a color and an image from those
 * bits. A click comes from a mouse press and release inside the rect, or from a Space or Return
 * key-down. Both go through Activate, which sends the "click" notification. A lost capture cancels
 * a press without clicking. Attributes fill in the per-state images and colors, and unknown
 * attributes fall back to the label.
 */
#include "ui/controls/CButtonUI.h"

#include "ui/AttributeParse.h"
#include "ui/CPaintManagerUI.h"

namespace warden {

// By default the caption is centered on a single line, both across and down.
CButtonUI::CButtonUI() {
    m_uTextStyle = kDtSingleLine | kDtVCenter | kDtCenter;
}

std::string_view CButtonUI::GetClass() const {
    return "Button";
}

void* CButtonUI::GetInterface(std::string_view name) {
    return name == "Button" ? this : CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
    // The base class decides whether the button can act, and the notification is sent only when it
    // agrees.
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    return true;
}

void CButtonUI::SetEnabled(bool enabled) {
    CControlUI::SetEnabled(enabled);
    // Disabling drops the hot, pushed and captured bits, so a re-enabled button does not come back
    // looking hot or pressed.
    if (!enabled) m_uButtonState = 0;
}

void CButtonUI::SetNormalImage(std::string_view image) {
    m_sNormalImage = image;
    Invalidate();
}
void CButtonUI::SetHotImage(std::string_view image) {
    m_sHotImage = image;
    Invalidate();
}
void CButtonUI::SetPushedImage(std::string_view image) {
    m_sPushedImage = image;
    Invalidate();
}
void CButtonUI::SetDisabledImage(std::string_view image) {
    m_sDisabledImage = image;
    Invalidate();
}

void CButtonUI::DoEvent(TEventUI& event) {
    // When this returns true, the event goes no further here.
    if (ForwardMouseIfDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
        case UIEVENT_KILLFOCUS:
            CLabelUI::DoEvent(event);
            return;
        case UIEVENT_CAPTURELOST:
            // A press that can no longer be released here never clicks.
            if (m_uButtonState & (UISTATE_PUSHED | UISTATE_CAPTURED)) {
                m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
            }
            return;
        case UIEVENT_KEYDOWN:
            // Space or Return clicks on key-down, without waiting for key-up; other keys fall
            // through to the label.
            if (IsKeyboardEnabled() && IsEnabled() &&
                (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
                Activate();
                return;
            }
            break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // A press counts only inside the rect and when enabled. The captured bit lets later
            // moves and the release be tracked.
            if (m_rcItem.Contains(event.ptMouse) && IsEnabled()) {
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Invalidate();
            }
            return;
        case UIEVENT_MOUSEMOVE:
            // While captured, the pushed bit follows the pointer: dragging out shows the button
            // unpressed, and coming back in shows it pressed again.
            if (m_uButtonState & UISTATE_CAPTURED) {
                if (m_rcItem.Contains(event.ptMouse))
                    m_uButtonState |= UISTATE_PUSHED;
                else
                    m_uButtonState &= ~UISTATE_PUSHED;
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP:
            if (m_uButtonState & UISTATE_CAPTURED) {
                // Inside is read before the bits are cleared, so a release outside just ends the
                // press without a click.
                bool inside = m_rcItem.Contains(event.ptMouse);
                m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
                if (inside) Activate();
            }
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) {
                m_uButtonState |= UISTATE_HOT;
                Invalidate();
            }
            return;
        case UIEVENT_MOUSELEAVE:
            if (IsEnabled()) {
                m_uButtonState &= ~UISTATE_HOT;
                Invalidate();
            }
            return;
        // Cursor events are swallowed here and never reach the label.
        case UIEVENT_SETCURSOR:
            return;
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

void CButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "normalimage") {
        SetNormalImage(value);
    } else if (name == "hotimage") {
        SetHotImage(value);
    } else if (name == "pushedimage") {
        SetPushedImage(value);
    } else if (name == "focusedimage") {
        m_sFocusedImage = value;
    } else if (name == "disabledimage") {
        SetDisabledImage(value);
    } else if (name == "foreimage") {
        m_sForeImage = value;
    } else if (name == "hottextcolor") {
        // An unparsable color leaves the previous value in place; the same holds for the two
        // colors below.
        if (auto c = ParseColor(value)) m_dwHotTextColor = *c;
    } else if (name == "pushedtextcolor") {
        if (auto c = ParseColor(value)) m_dwPushedTextColor = *c;
    } else if (name == "hotbkcolor") {
        if (auto c = ParseColor(value)) m_dwHotBkColor = *c;
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CButtonUI::PaintText(Painter& painter) {
    // Pushed beats hot. A zero color counts as unset and keeps the label's current color, and a
    // disabled button always uses that color.
    Color color = CurrentTextColor();
    if (IsEnabled()) {
        if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor)
            color = m_dwPushedTextColor;
        else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor)
            color = m_dwHotTextColor;
    }
    PaintTextIn(painter, m_rcItem, color);
}

void CButtonUI::PaintStatusImage(Painter& painter) {
    // The first image that exists for the state wins; the normal image is the fallback.
    const std::string* image = &m_sNormalImage;
    if (!IsEnabled()) {
        if (!m_sDisabledImage.empty()) image = &m_sDisabledImage;
    } else if (m_uButtonState & UISTATE_PUSHED) {
        if (!m_sPushedImage.empty())
            image = &m_sPushedImage;
        else if (!m_sHotImage.empty())
            image = &m_sHotImage;
    } else if (m_uButtonState & UISTATE_HOT) {
        // The hot background is filled only in the hot, not pushed state, and before the hot
        // image. A pushed button without a pushed image shows the hot image. The focused image
        // applies only when the button is neither pushed nor hot.
        if (m_dwHotBkColor) painter.FillRect(m_rcItem, m_dwHotBkColor);
        if (!m_sHotImage.empty()) image = &m_sHotImage;
    } else if (IsFocused() && !m_sFocusedImage.empty()) {
        image = &m_sFocusedImage;
    }
    DrawImage(painter, *image);
    // The fore image is drawn over the status image in every state.
    if (!m_sForeImage.empty()) DrawImage(painter, m_sForeImage);
}

}  // namespace warden
