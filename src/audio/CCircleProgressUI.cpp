/*
 * Paints a progress value as a ring: a filled background circle, a pie for the value's share, then
 * a white inner circle that hollows it.
 */
#include "audio/CCircleProgressUI.h"

#include <algorithm>

#include "ui/Painter.h"

namespace warden {

namespace {

constexpr Color kOpaqueWhite = 0xFFFFFFFF;

}  // namespace

std::string_view CCircleProgressUI::GetClass() const {
    return "CircleProgress";
}

void* CCircleProgressUI::GetInterface(std::string_view name) {
    return name == "CircleProgress" ? this : CProgressUI::GetInterface(name);
}

double CCircleProgressUI::SweepDegrees() const {
    // An empty or inverted range draws no pie rather than dividing by zero.
    if (m_nMax <= m_nMin) return 0;
    const double share = static_cast<double>(m_nValue - m_nMin) / (m_nMax - m_nMin);
    // Example: with min 0, max 200 and value 50, the share is 0.25, giving 90 degrees. A value
    // outside the range clamps to 0 or 360.
    return std::clamp(share, 0.0, 1.0) * 360.0;
}

void CCircleProgressUI::PaintBkColor(Painter& painter) {
    if (m_dwBackColor != 0) painter.FillEllipse(m_rcItem, m_dwBackColor);
}

void CCircleProgressUI::PaintStatusImage(Painter& painter) {
    const double sweep = SweepDegrees();
    if (sweep > 0) painter.FillPie(m_rcItem, kStartDeg, sweep, m_dwForeColor);
    // Shrinks the item by kRingWidth on each side. For example, a 60x60 item leaves a 40x40 hole.
    // An item 20 or less wide or high gets no hole and shows a full disc.
    Rect inner = m_rcItem;
    inner.left += kRingWidth;
    inner.top += kRingWidth;
    inner.right -= kRingWidth;
    inner.bottom -= kRingWidth;
    if (inner.right > inner.left && inner.bottom > inner.top) {
        painter.FillEllipse(inner, kOpaqueWhite);
    }
}

}  // namespace warden
