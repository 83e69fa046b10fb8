#pragma once
// Qt's raster engine hands a blend, fill or copy of 96 rows or more to its
// thread pool. For the small areas a window repaints at the display's pace
// the hand-off and the wake-ups cost more than the rows themselves, so the
// painter and the window draw tall areas in bands below that height.

#include <QRect>
#include <algorithm>

namespace warden {

inline constexpr int kQtBandRows = 64;

// Calls `draw(band)` for each band of at most kQtBandRows rows of `area`,
// top to bottom; nothing for an empty area.
template <typename Draw>
void ForEachBand(const QRect& area, Draw draw) {
    if (area.isEmpty()) return;
    for (int top = area.top(); top <= area.bottom(); top += kQtBandRows) {
        draw(QRect(area.left(), top, area.width(), std::min(kQtBandRows, area.bottom() + 1 - top)));
    }
}

}  // namespace warden
