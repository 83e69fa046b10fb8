#pragma once
// The numbers between the pointer controls of the mouse page and the
// desktop's settings.

#include <algorithm>

namespace warden::pointer {

inline constexpr int kMinSpeed = 1;
inline constexpr int kMaxSpeed = 20;
inline constexpr int kNeutralSpeed = 10;
inline constexpr int kOnePage = -1;

// Desktop pointer speed of the speed slider: 2 x slider + 2, kept in 1..20.
constexpr int SpeedFromSlider(int slider) {
    return std::clamp(2 * slider + 2, kMinSpeed, kMaxSpeed);
}

// libinput's acceleration speed (-1..1) for a pointer speed of 1..20.
constexpr double LibinputAccelSpeed(int speed) {
    return (std::clamp(speed, kMinSpeed, kMaxSpeed) - kNeutralSpeed) / 10.0;
}

// Double-click time of the double-click slider: a faster setting (higher
// slider) gives a shorter time; (maximum - slider + 1) x 100 ms.
constexpr int DoubleClickMs(int slider, int sliderMaximum) {
    return (sliderMaximum - std::clamp(slider, 0, sliderMaximum) + 1) * 100;
}

// Wheel lines of the wheel controls: one page when the page box is set,
// otherwise the slider value + 1.
constexpr int WheelLines(bool scrollsPage, int slider) {
    return scrollsPage ? kOnePage : std::max(slider, 0) + 1;
}

}  // namespace warden::pointer
