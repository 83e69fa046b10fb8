/*
 * Implements a bar that shows m_nValue within [m_nMin, m_nMax]. The setters keep min no greater
 * than max and clamp the value into range. FilledRect turns the value into the filled share of the
 * control rectangle, and PaintStatusImage fills that share with the fore colour, then draws the
 * fore image stretched or cropped. The text is painted by CLabelUI and is centred on one line by
 * default.
 */
#include "ui/controls/CProgressUI.h"

#include <algorithm>

#include "platform/Text.h"
#include "ui/AttributeParse.h"
#include "ui/CPaintManagerUI.h"

namespace warden {

CProgressUI::CProgressUI() {
    m_uTextStyle = kDtSingleLine | kDtCenter | kDtVCenter;
}

std::string_view CProgressUI::GetClass() const {
    return "Progress";
}

void* CProgressUI::GetInterface(std::string_view name) {
    return name == "Progress" ? this : CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal) {
    m_bHorizontal = horizontal;
    Invalidate();
}

void CProgressUI::SetMinValue(int minValue) {
    // A minimum above the maximum is refused, so the range stays valid. The value is then clamped
    // again.
    if (minValue > m_nMax) return;
    m_nMin = minValue;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    Invalidate();
}

void CProgressUI::SetMaxValue(int maxValue) {
    if (maxValue < m_nMin) return;
    m_nMax = maxValue;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    Invalidate();
}

void CProgressUI::SetValue(int value) {
    value = std::clamp(value, m_nMin, m_nMax);
    // An unchanged value causes no repaint.
    if (value == m_nValue) return;
    m_nValue = value;
    Invalidate();
}

void CProgressUI::SetForeImage(std::string_view image) {
    m_sForeImage = image;
    Invalidate();
}

void CProgressUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "hor") {
        if (auto b = ParseBool(value)) SetHorizontal(*b);
    } else if (name == "min") {
        if (auto v = ParseInt(value)) SetMinValue(*v);
    } else if (name == "max") {
        if (auto v = ParseInt(value)) SetMaxValue(*v);
    } else if (name == "value") {
        if (auto v = ParseInt(value)) SetValue(*v);
    } else if (name == "foreimage") {
        SetForeImage(value);
    } else if (name == "disabledforeimage") {
        m_sDisabledForeImage = value;
        Invalidate();
    } else if (name == "forecolor") {
        if (auto c = ParseColor(value)) m_dwForeColor = *c;
    } else if (name == "isstretchfore") {
        if (auto b = ParseBool(value)) m_bStretchForeImage = *b;
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

Rect CProgressUI::FilledRect() const {
    Rect rc = m_rcItem;
    int range = m_nMax - m_nMin;
    // When min equals max the rectangle is empty and nothing is painted.
    if (range <= 0) return {};
    // Computed in 64 bits so that share times width cannot overflow. For example, with min 0, max
    // 200, value 50 and width 300, right is left plus 75. A vertical bar fills from the bottom up.
    int64_t share = m_nValue - m_nMin;
    if (m_bHorizontal)
        rc.right = rc.left + static_cast<int>(share * m_rcItem.Width() / range);
    else
        rc.top = rc.bottom - static_cast<int>(share * m_rcItem.Height() / range);
    return rc;
}

void CProgressUI::PaintStatusImage(Painter& painter) {
    Rect filled = FilledRect();
    if (filled.IsEmpty()) return;
    // A zero fore colour means no fill.
    if (m_dwForeColor) painter.FillRect(filled, m_dwForeColor);
    const std::string& image =
        !IsEnabled() && !m_sDisabledForeImage.empty() ? m_sDisabledForeImage : m_sForeImage;
    if (image.empty() || !m_pManager) return;
    if (m_bStretchForeImage) {
        // The whole image is scaled into the filled part.
        m_pManager->DrawImageString(painter, filled, filled, image);
    } else {
        // The image keeps its place; only the covered part shows.
        m_pManager->DrawImageString(painter, m_rcItem, filled, image);
    }
}

}  // namespace warden
