/*
 * Implements the slider's geometry, input and painting on top of the progress bar. GetThumbRect
 * turns the value into a thumb position, and ValueAt turns a point back into a value; both use the
 * same travel, which is the control's length minus the scaled thumb size. DoEvent keeps three
 * pieces of state. m_uButtonState holds the hot and captured bits, m_valueAtPress holds the value
 * a drag restores if it is cancelled, and m_keyChanged marks a key move whose "valuechanged" is
 * still due. CommitKeyChange sends that notice on key release, focus loss or capture loss.
 * PaintStatusImage draws the fill first and then the thumb for the current state.
 */
#include "ui/controls/CSliderUI.h"

#include <algorithm>

#include "ui/AttributeParse.h"
#include "ui/CPaintManagerUI.h"
#include "ui/controls/CButtonUI.h"

namespace warden {

CSliderUI::CSliderUI() {
    m_uTextStyle = kDtSingleLine | kDtCenter;
}

std::string_view CSliderUI::GetClass() const {
    return "Slider";
}

void* CSliderUI::GetInterface(std::string_view name) {
    return name == "Slider" ? this : CProgressUI::GetInterface(name);
}

void CSliderUI::SetEnabled(bool enabled) {
    CProgressUI::SetEnabled(enabled);
    // Clearing every bit drops both hot and captured, so a disabled slider neither draws a pushed
    // or hot thumb nor carries on a drag.
    if (!enabled) m_uButtonState = 0;
}

Rect CSliderUI::GetThumbRect() const {
    // With a manager the thumb is scaled, presumably for display density; without one its unscaled
    // size is used.
    Size thumb = m_pManager ? m_pManager->Scale(m_szThumb) : m_szThumb;
    int range = m_nMax - m_nMin;
    // Held in 64 bits so that share * travel cannot overflow int. Example: range 0..100, value 25,
    // width 210, thumb 10 gives travel 200, so the thumb sits 25 * 200 / 100 = 50 px from the
    // left.
    int64_t share = m_nValue - m_nMin;
    if (m_bHorizontal) {
        int travel = m_rcItem.Width() - thumb.cx;
        // An empty range parks the thumb at the start, and the division truncates toward the
        // start.
        int left = m_rcItem.left + (range > 0 ? static_cast<int>(share * travel / range) : 0);
        int top = (m_rcItem.top + m_rcItem.bottom - thumb.cy) / 2;
        return {left, top, left + thumb.cx, top + thumb.cy};
    }
    int travel = m_rcItem.Height() - thumb.cy;
    // The vertical axis runs bottom-up: the minimum puts the thumb's bottom on the control's
    // bottom.
    int top =
        m_rcItem.bottom - thumb.cy - (range > 0 ? static_cast<int>(share * travel / range) : 0);
    int left = (m_rcItem.left + m_rcItem.right - thumb.cx) / 2;
    return {left, top, left + thumb.cx, top + thumb.cy};
}

// Inverts GetThumbRect by measuring from where the thumb's centre sits at the minimum. Example:
// left 0, width 210, thumb 10 and x 105 give offset 100 and travel 200, so (100 * 100 + 100) / 200
// = 50.
int CSliderUI::ValueAt(Point pt) const {
    Size thumb = m_pManager ? m_pManager->Scale(m_szThumb) : m_szThumb;
    int range = m_nMax - m_nMin;
    int64_t travel;
    int64_t offset;
    if (m_bHorizontal) {
        travel = m_rcItem.Width() - thumb.cx;
        offset = pt.x - m_rcItem.left - thumb.cx / 2;
    } else {
        travel = m_rcItem.Height() - thumb.cy;
        offset = m_rcItem.bottom - thumb.cy / 2 - pt.y;
    }
    // A thumb as long as the track or longer leaves no travel, so every point maps to the minimum.
    if (travel <= 0) return m_nMin;
    // Points past either end pin to the minimum or the maximum.
    offset = std::clamp<int64_t>(offset, 0, travel);
    // Rounded to the nearest value, then to the change step.
    int value = m_nMin + static_cast<int>((offset * range + travel / 2) / travel);
    // Step rounding is relative to the minimum. With min 0 and step 5, a value of 12 becomes (12 +
    // 2) / 5 * 5 = 10, and 13 becomes 15.
    if (m_nStep > 1) value = m_nMin + (value - m_nMin + m_nStep / 2) / m_nStep * m_nStep;
    // Step rounding can overshoot: with max 13 and step 5, 13 rounds to 15, which is clamped back
    // to 13.
    return std::clamp(value, m_nMin, m_nMax);
}

std::optional<int> CSliderUI::ValueForKey(uint32_t key) const {
    // A page is a tenth of the range but never less than one step. Range 100 with step 1 gives 10;
    // with step 25 it gives 25.
    const int page = std::max(m_nStep, (m_nMax - m_nMin) / 10);
    switch (key) {
        case VK_LEFT:
        case VK_DOWN:
            return std::clamp(m_nValue - m_nStep, m_nMin, m_nMax);
        case VK_RIGHT:
        case VK_UP:
            return std::clamp(m_nValue + m_nStep, m_nMin, m_nMax);
        // VK_NEXT (Page Down) lowers the value, matching Down and Left.
        case VK_NEXT:
            return std::clamp(m_nValue - page, m_nMin, m_nMax);
        case VK_PRIOR:
            return std::clamp(m_nValue + page, m_nMin, m_nMax);
        case VK_HOME:
            return m_nMin;
        case VK_END:
            return m_nMax;
        default:
            return std::nullopt;
    }
}

void CSliderUI::CommitKeyChange() {
    if (!m_keyChanged) return;
    // The flag is cleared before notifying, so a commit reached again from the notification's
    // handler finds nothing due.
    m_keyChanged = false;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
}

void CSliderUI::DoEvent(TEventUI& event) {
    if (ForwardMouseIfDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_KEYDOWN: {
            const auto next = ValueForKey(event.chKey);
            // Keys the slider ignores, or any key while disabled or keyboard-disabled, fall
            // through to the base class.
            if (!next || !IsEnabled() || !IsKeyboardEnabled()) break;
            // A key that cannot move the value, for example Right at the maximum, raises nothing
            // and leaves nothing to commit. It is still consumed.
            if (*next != m_nValue) {
                SetValue(*next);
                m_keyChanged = true;
                if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MOVEVALUECHANGED);
            }
            return;
        }
        case UIEVENT_KEYUP:
            // Only releases of slider keys commit; other key-ups go to the base class.
            if (!ValueForKey(event.chKey)) break;
            CommitKeyChange();
            return;
        case UIEVENT_KILLFOCUS:
            CommitKeyChange();
            // Focus loss commits a key change and then still reaches the base class.
            break;
        case UIEVENT_CAPTURELOST:
            CommitKeyChange();
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~UISTATE_CAPTURED;
                // The drag is reverted to its starting value with no notification, even though
                // "movevaluechanged" may already have been sent for the values it passed.
                SetValue(m_valueAtPress);
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // A double-click is handled like a press.
            if (!IsEnabled()) return;
            m_uButtonState |= UISTATE_CAPTURED;
            m_valueAtPress = m_nValue;
            // A press on the thumb leaves the value alone; a press on the track jumps so that the
            // thumb's centre lands under the pointer.
            if (!GetThumbRect().Contains(event.ptMouse)) {
                int old = m_nValue;
                SetValue(ValueAt(event.ptMouse));
                if (m_pManager && old != m_nValue)
                    m_pManager->SendNotify(this, DUI_MSGTYPE_MOVEVALUECHANGED);
            }
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_uButtonState & UISTATE_CAPTURED) {
                int old = m_nValue;
                SetValue(ValueAt(event.ptMouse));
                if (m_pManager && old != m_nValue)
                    m_pManager->SendNotify(this, DUI_MSGTYPE_MOVEVALUECHANGED);
            }
            return;
        case UIEVENT_BUTTONUP:
            // Release sends "valuechanged" even when the value ended where the press began.
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~UISTATE_CAPTURED;
                SetValue(ValueAt(event.ptMouse));
                if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
                Invalidate();
            }
            return;
        case UIEVENT_SCROLLWHEEL: {
            if (!IsEnabled()) return;
            // The wheel delta is the signed high word of wParam. Only its sign counts, so each
            // event moves one step, and a positive delta raises the value.
            int delta = static_cast<int16_t>((event.wParam >> 16) & 0xFFFF);
            SetValue(m_nValue + (delta > 0 ? m_nStep : -m_nStep));
            // Sent on every wheel event, including one that could not move past an end.
            if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
            return;
        }
        case UIEVENT_MOUSEENTER:
            // The hot state is set only while enabled; leaving clears it unconditionally.
            if (IsEnabled()) {
                m_uButtonState |= UISTATE_HOT;
                Invalidate();
            }
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        default:
            break;
    }
    // Events not handled above, including ignored keys and focus loss, reach the base class.
    CProgressUI::DoEvent(event);
}

void CSliderUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "step") {
        // Values that do not parse are ignored. SetChangeStep turns zero or negative steps into 1.
        if (auto v = ParseInt(value)) SetChangeStep(*v);
    } else if (name == "thumbsize") {
        if (auto s = ParseSize(value); s && s->cx >= 0 && s->cy >= 0) SetThumbSize(*s);
    } else if (name == "thumbimage") {
        SetThumbImage(value);
    } else if (name == "thumbhotimage") {
        // Unlike thumbimage, these state images are stored without a repaint; they show on the
        // next paint that uses them.
        m_sThumbHotImage = value;
    } else if (name == "thumbpushedimage") {
        m_sThumbPushedImage = value;
    } else if (name == "thumbdisabledimage") {
        m_sThumbDisabledImage = value;
    } else {
        CProgressUI::SetAttribute(name, value);
    }
}

void CSliderUI::PaintStatusImage(Painter& painter) {
    // The base paints the fill first, so the thumb is drawn over it.
    CProgressUI::PaintStatusImage(painter);
    if (!m_pManager) return;
    Rect thumb = GetThumbRect();
    const std::string* image = &m_sThumbImage;
    // The order of precedence is disabled, then captured (pushed), then hot. A state whose image
    // is empty falls back to the normal thumb image.
    if (!IsEnabled()) {
        if (!m_sThumbDisabledImage.empty()) image = &m_sThumbDisabledImage;
    } else if ((m_uButtonState & UISTATE_CAPTURED) && !m_sThumbPushedImage.empty()) {
        image = &m_sThumbPushedImage;
    } else if ((m_uButtonState & UISTATE_HOT) && !m_sThumbHotImage.empty()) {
        image = &m_sThumbHotImage;
    }
    if (!image->empty()) m_pManager->DrawImageString(painter, thumb, thumb, *image);
}

}  // namespace warden
