#pragma once
// A progress control drawn as a ring: the background colour fills the
// circle, the foreground colour a pie from the bottom clockwise for the
// share of the value, and a white inner circle leaves the ring.

#include "ui/controls/CProgressUI.h"

namespace warden {

class CCircleProgressUI : public CProgressUI {
public:
    static constexpr int kRingWidth = 10;
    static constexpr double kStartDeg = 90;  // the bottom of the circle

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // Degrees of the pie: (value - min) / (max - min) x 360, within 0..360;
    // 0 when max equals min.
    double SweepDegrees() const;

    void PaintBkColor(Painter& painter) override;
    void PaintStatusImage(Painter& painter) override;
};

}  // namespace warden
