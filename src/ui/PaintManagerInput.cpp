// CPaintManagerUI: window messages turned into control events.

#include "platform/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"
#include "ui/Host.h"
#include "ui/controls/CContainerUI.h"

namespace warden {

// The filters run on a copy of the list, so a filter that adds or removes filters while it runs
// does not disturb the loop. The first filter that sets handled ends the message with its result.
// On both paths, queued notifications are flushed and delayed cleanup runs before returning.
bool CPaintManagerUI::MessageHandler(uint32_t message, WParam wParam, LParam lParam,
                                     LResult& result) {
    std::vector<IMessageFilterUI*> filters = m_filters;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        LResult r = filter->MessageHandler(message, wParam, lParam, handled);
        if (handled) {
            result = r;
            FlushAsyncNotify();
            CleanupDelayed();
            return true;
        }
    }
    bool handled = false;
    switch (message) {
        // Only kMsgFlushNotify is reported as handled; the flush after the switch does its work.
        // Every other message is acted on and still returns false, so the caller goes on
        // processing it.
        case kMsgFlushNotify:
            handled = true;
            break;
        case WM_SIZE:
            m_bUpdateNeeded = true;
            if (m_pRoot) {
                m_pRoot->NeedUpdate();
                SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWSIZE, wParam, lParam);
            }
            Invalidate();
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
        case WM_MOUSELEAVE:
        case WM_CONTEXTMENU:
            DispatchMouse(message, wParam, lParam);
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            DispatchKey(message, wParam, lParam);
            break;
        case WM_KILLFOCUS:
            LoseCapture();
            break;
        case WM_ACTIVATE:
            // A zero low word of wParam means the window was deactivated, so any press or held key
            // ends here.
            if ((wParam & 0xFFFF) == 0) LoseCapture();
            break;
        default:
            break;
    }
    FlushAsyncNotify();
    CleanupDelayed();
    if (handled) result = 0;
    return handled;
}

// m_pEventHover is cleared before the leave event is sent, so the old control's handler no longer
// sees itself as hovered. The cursor comes from the new hovered control; when there is none, or
// its cursor is 0, the arrow is used.
void CPaintManagerUI::UpdateHot(Point pt, WParam wParam) {
    CControlUI* hot = FindControl(pt);
    if (hot == m_pEventHover) return;
    if (CControlUI* old = m_pEventHover) {
        m_pEventHover = nullptr;
        TEventUI event = MakeEvent(UIEVENT_MOUSELEAVE, old, pt, wParam, 0);
        event.wKeyState = static_cast<uint16_t>(wParam);
        old->Event(event);
    }
    m_pEventHover = hot;
    if (hot) {
        TEventUI event = MakeEvent(UIEVENT_MOUSEENTER, hot, pt, wParam, 0);
        event.wKeyState = static_cast<uint16_t>(wParam);
        hot->Event(event);
    }
    if (m_pWindow && m_pWindow->GetNative()) {
        int cursor =
            m_pEventHover && m_pEventHover->GetCursor() ? m_pEventHover->GetCursor() : kCursorArrow;
        m_pWindow->GetNative()->SetCursor(cursor);
    }
}

void CPaintManagerUI::DispatchMouse(uint32_t message, WParam wParam, LParam lParam) {
    Point pt{LParamX(lParam), LParamY(lParam)};
    // Wheel and leave messages do not update m_ptLastMouse. deliver always reports m_ptLastMouse,
    // so a wheel event carries the last move's position, not pt.
    if (message != WM_MOUSEWHEEL && message != WM_MOUSELEAVE) m_ptLastMouse = pt;
    auto deliver = [&](CControlUI* control, int type) {
        if (!control) return;
        TEventUI event = MakeEvent(type, control, m_ptLastMouse, wParam, lParam);
        event.wKeyState = static_cast<uint16_t>(wParam & 0xFFFF);
        control->Event(event);
    };
    switch (message) {
        case WM_MOUSEMOVE:
            UpdateHot(pt, wParam);
            // While a press lasts, moves go to the pressed control even when the pointer is
            // outside it. This lets a button see the pointer leave and return.
            deliver(m_pEventClick ? m_pEventClick : m_pEventHover, UIEVENT_MOUSEMOVE);
            break;
        case WM_MOUSELEAVE:
            if (CControlUI* old = m_pEventHover) {
                m_pEventHover = nullptr;
                deliver(old, UIEVENT_MOUSELEAVE);
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocusVisible(false);
            CControlUI* control = FindControl(pt);
            if (!control) break;
            // Capture makes the button-up arrive here even if the pointer is released outside the
            // window.
            m_pEventClick = control;
            control->SetFocus();
            SetCapture();
            // SetFocus may have run handlers that removed the control.
            if (m_pEventClick)
                deliver(m_pEventClick,
                        message == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK);
            break;
        }
        case WM_LBUTTONUP: {
            // The control is read before it is cleared, so the button-up reaches the control that
            // took the press, whatever lies under the pointer now. With no press it is null, and
            // deliver drops the event.
            CControlUI* control = m_pEventClick;
            ReleaseCapture();
            m_pEventClick = nullptr;
            deliver(control, UIEVENT_BUTTONUP);
            break;
        }
        case WM_RBUTTONDOWN: {
            CControlUI* control = FindControl(pt);
            if (!control) break;
            control->SetFocus();
            // The focus change may have run handlers that altered the tree. The event is delivered
            // only if the same control is still under the point.
            if (FindControl(pt) == control) deliver(control, UIEVENT_RBUTTONDOWN);
            break;
        }
        case WM_RBUTTONUP:
            deliver(FindControl(pt), UIEVENT_RBUTTONUP);
            break;
        case WM_CONTEXTMENU:
            deliver(FindControl(pt), UIEVENT_CONTEXTMENU);
            break;
        case WM_MOUSEWHEEL:
            deliver(FindControl(pt), UIEVENT_SCROLLWHEEL);
            break;
        default:
            break;
    }
}

// The pressed control and the focused control each get one capture-lost event; a control that is
// both gets only one.
void CPaintManagerUI::LoseCapture() {
    CControlUI* pressed = m_pEventClick;
    m_pEventClick = nullptr;
    ReleaseCapture();
    if (pressed) {
        TEventUI event = MakeEvent(UIEVENT_CAPTURELOST, pressed, m_ptLastMouse, 0, 0);
        pressed->Event(event);
    }
    // A key held on the focused control has no key-up to come either. The
    // handler above may have removed the focused control (ReapObjects).
    if (m_pFocus && m_pFocus != pressed) {
        TEventUI event = MakeEvent(UIEVENT_CAPTURELOST, m_pFocus, m_ptLastMouse, 0, 0);
        m_pFocus->Event(event);
    }
}

// Repaints the focused control only when the flag really changes.
void CPaintManagerUI::SetFocusVisible(bool visible) {
    if (m_bFocusVisible == visible) return;
    m_bFocusVisible = visible;
    if (m_pFocus) m_pFocus->Invalidate();
}

namespace {

// Scrolls the containers around `control` so that it shows: a stop that
// Tab reached below the fold must not take the keys unseen.
void ScrollIntoView(const CControlUI& control) {
    // The walk checks ancestors from nearest to farthest and skips those with no scroll range. The
    // first one whose view the control overruns is scrolled by the overrun: with view top 100 and
    // control top 80, the scroll position drops by 20.
    const Rect rc = control.GetPos();
    for (CControlUI* c = control.GetParent(); c; c = c->GetParent()) {
        auto* box = static_cast<CContainerUI*>(c->GetInterface("Container"));
        if (box == nullptr || box->GetScrollRange() <= 0) continue;
        const Rect view = box->GetPos();
        // Positions move only at the next layout: one container is scrolled.
        if (rc.top < view.top) {
            box->SetScrollPos(box->GetScrollPos() - (view.top - rc.top));
            return;
        }
        if (rc.bottom > view.bottom) {
            box->SetScrollPos(box->GetScrollPos() + (rc.bottom - view.bottom));
            return;
        }
    }
}

// A control is a Tab stop only if it is a tab stop, keyboard-enabled, visible and laid out with a
// non-empty rect, and if it and every ancestor are enabled.
bool IsTabCandidate(CControlUI* control) {
    if (!control->IsTabStop() || !control->IsKeyboardEnabled() || !control->IsVisible() ||
        control->GetPos().IsEmpty())
        return false;
    for (CControlUI* c = control; c; c = c->GetParent())
        if (!c->IsEnabled()) return false;
    return true;
}

}  // namespace

// The walk is in tree order, and current records how many stops came before the focused control.
// Example: with stops A, B, C and focus on a non-stop between A and B, current is 1, so forward
// goes to B and backward to A. With focus on B, forward goes to C and backward to A. With no
// focus, forward goes to the first stop and backward to the last. Returns whether focus really
// landed on the chosen stop.
bool CPaintManagerUI::MoveFocus(bool backwards) {
    // Positions are read below: a scroll of the last Tab may not be laid
    // out yet when keys come faster than frames.
    UpdateLayout();
    if (!m_pRoot) return false;
    std::vector<CControlUI*> stops;
    size_t current = SIZE_MAX;
    m_pRoot->ForEach([&](CControlUI* c) {
        if (c == m_pFocus) current = stops.size();
        if (IsTabCandidate(c)) stops.push_back(c);
        return false;
    });
    if (stops.empty()) return false;
    // `current` is where the focused control stands (or would stand) in
    // the list; the next stop follows it, the previous one precedes it.
    const bool onStop = current < stops.size() && stops[current] == m_pFocus;
    size_t next;
    if (current == SIZE_MAX)
        next = backwards ? stops.size() - 1 : 0;
    else if (backwards)
        next = (current + stops.size() - 1) % stops.size();
    else
        next = onStop ? (current + 1) % stops.size() : current % stops.size();
    SetFocus(stops[next]);
    ScrollIntoView(*stops[next]);
    SetFocusVisible(true);
    return m_pFocus == stops[next];
}

void CPaintManagerUI::DispatchKey(uint32_t message, WParam wParam, LParam lParam) {
    // Tab key-down is consumed here even when no control has focus; Shift reverses the direction.
    // Tab key-up is dropped, so controls never see Tab.
    if (message == WM_KEYDOWN && wParam == VK_TAB) {
        Host* host = GetHost();
        MoveFocus(host && host->IsKeyDown(VK_SHIFT));
        return;
    }
    if (message == WM_KEYUP && wParam == VK_TAB) return;
    if (!m_pFocus) return;
    if (message == WM_KEYDOWN) SetFocusVisible(true);
    // chKey is the raw wParam: a key code for key down and key up, and a character for WM_CHAR.
    // Ctrl and Shift are read from the host and ORed into whatever key state MakeEvent set.
    int type = message == WM_KEYDOWN ? UIEVENT_KEYDOWN
               : message == WM_KEYUP ? UIEVENT_KEYUP
                                     : UIEVENT_CHAR;
    TEventUI event = MakeEvent(type, m_pFocus, m_ptLastMouse, wParam, lParam);
    event.chKey = static_cast<uint32_t>(wParam);
    if (Host* host = GetHost()) {
        if (host->IsKeyDown(VK_CONTROL)) event.wKeyState |= MK_CONTROL;
        if (host->IsKeyDown(VK_SHIFT)) event.wKeyState |= MK_SHIFT;
    }
    m_pFocus->Event(event);
}

}  // namespace warden
