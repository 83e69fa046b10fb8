/*
 * Shows part of a picture larger than the button and pans it with mouse drags. SetHandImage loads
 * the picture through the paint manager, sets the source rectangle to the button's size from the
 * top left corner and composes an image string with that source; SetPos reruns it when the size
 * changes. Button-down starts a drag, each mouse move shifts the source by the mouse step through
 * PanAxis and recomposes, and button-up or lost capture ends the drag without raising a click.
 */
#include "widgets/CHandImgSelectButtonUI.h"

#include <algorithm>
#include <cstdio>

#include "platform/Text.h"
#include "ui/CPaintManagerUI.h"
#include "ui/Host.h"

namespace warden {
namespace {

// One axis of a pan: the shown span [low, high) of a picture `extent` long
// follows a mouse step `delta` the other way, and stops at either end with
// its length kept.
void PanAxis(int delta, int extent, int& low, int& high) {
    // A negative step shows more of the far end: with extent 500, [0,200) and step -30 become
    // [30,230), and a step of -400 is cut to the 300 that remain.
    if (delta < 0) {
        const int room = extent - high;
        if (room <= 0) return;
        const int shift = std::min(-delta, room);
        low += shift;
        high += shift;
    } else if (low > 0) {
        const int shift = std::min(delta, low);
        low -= shift;
        high -= shift;
    }
}

}  // namespace

std::string_view CHandImgSelectButtonUI::GetClass() const {
    return kClassName;
}

void* CHandImgSelectButtonUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CButtonUI::GetInterface(name);
}

void CHandImgSelectButtonUI::Compose(bool withSource) {
    if (!withSource) {
        m_composed = m_hand.Get();
        m_hand.SetSource({});
        return;
    }
    char source[96];
    std::snprintf(source, sizeof source, "source='%d,%d,%d,%d'", m_source.left, m_source.top,
                  m_source.right, m_source.bottom);
    // For example "file='a.png' source='0,0,120,80'" for a 120x80 button over a larger picture.
    m_composed = "file='" + m_hand.FileName() + "' " + source;
    m_hand.SetSource(m_source);
}

void CHandImgSelectButtonUI::SetHandImage(std::string_view image) {
    m_handImage = image;
    HandPicture next;
    next.Set(image);
    NativeImagePtr picture = m_pManager ? m_pManager->GetImage(next.FileName()) : nullptr;
    // On a failed load, or with no manager, only the stored string changes; the previous picture,
    // size and source stay.
    if (!picture) return;
    m_hand = std::move(next);
    m_picture = picture->GetSize();
    const int width = GetWidth();
    const int height = GetHeight();
    m_source = {0, 0, width, height};
    // A source is composed only when the button is smaller than the picture on some axis. A 0x0
    // button before layout counts as smaller.
    Compose(width < m_picture.cx || height < m_picture.cy);
    Invalidate();
}

void CHandImgSelectButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    if (EqualsNoCase(name, "handimage")) {
        SetHandImage(value);
    } else if (EqualsNoCase(name, "cursor")) {
        if (value.empty()) {
            CButtonUI::SetAttribute(name, value);
        } else if (const int cursor = CursorFromName(value); cursor != 0) {
            SetCursor(cursor);
        }
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CHandImgSelectButtonUI::SetPos(const Rect& rc, bool needInvalidate) {
    const Size before{GetWidth(), GetHeight()};
    CButtonUI::SetPos(rc, needInvalidate);
    // Set before the first layout, the picture was composed for no size at
    // all: an empty part that a pan would turn into nothing shown.
    if (!m_hand.IsEmpty() && (before.cx != GetWidth() || before.cy != GetHeight()))
        SetHandImage(std::string(m_hand.Get()));
}

void CHandImgSelectButtonUI::Pan(Point mouse) {
    PanAxis(mouse.x - m_last.x, m_picture.cx, m_source.left, m_source.right);
    PanAxis(mouse.y - m_last.y, m_picture.cy, m_source.top, m_source.bottom);
    m_last = mouse;
    Compose(true);
}

void CHandImgSelectButtonUI::DoEvent(TEventUI& event) {
    if (ForwardMouseIfDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (m_rcItem.Contains(event.ptMouse) && IsEnabled()) {
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                m_last = event.ptMouse;
                Invalidate();
            }
            // A drag starts on any button-down that reaches the control. m_last is updated only by
            // an enabled press inside it.
            m_dragging = true;
            return;
        case UIEVENT_BUTTONUP:
        case UIEVENT_CAPTURELOST:
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
            }
            m_dragging = false;
            return;
        case UIEVENT_MOUSEMOVE:
            if (!m_dragging) return;
            Pan(event.ptMouse);
            // While captured, the pushed look follows whether the mouse is still over the button.
            if (m_uButtonState & UISTATE_CAPTURED) {
                if (m_rcItem.Contains(event.ptMouse))
                    m_uButtonState |= UISTATE_PUSHED;
                else
                    m_uButtonState &= ~UISTATE_PUSHED;
            }
            Invalidate();
            return;
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            NotifyHover(*this, event);
            CButtonUI::DoEvent(event);
            return;
        case UIEVENT_KEYDOWN:
            // No click, from the keyboard either.
            return;
        default:
            CButtonUI::DoEvent(event);
    }
}

void CHandImgSelectButtonUI::PaintStatusImage(Painter& painter) {
    CButtonUI::PaintStatusImage(painter);
    m_hand.Draw(painter, m_pManager, m_rcItem, m_rcItem);
}

}  // namespace warden
