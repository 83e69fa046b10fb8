// The mouse page's own controls as the main window routes them: each
// setting is the operation its control stands for.

#include "devices/COrmandelMouseDevice.h"

namespace warden {

int COrmandelMouseDevice::ApplyRoutedSetting(RoutedSetting setting, int index, int value) {
    switch (setting) {
        case RoutedSetting::DpiCode:
            return SetStageSlider(index, value);
        case RoutedSetting::DpiEnabled:
            return SetStageEnabled(index, value != 0);
        case RoutedSetting::PollingRate:
            return SelectPollingRate(index);
        case RoutedSetting::PointerSpeed:
            return SetPointerSpeed(value);
        case RoutedSetting::PointerPrecision:
            return SetPointerPrecision(value != 0);
        case RoutedSetting::ScrollLines:
            return SetWheelLines(value);
        case RoutedSetting::ScrollPage:
            return SetScrollsPage(value != 0);
        case RoutedSetting::DoubleClick:
            return SetDoubleClickSpeed(value);
        case RoutedSetting::SettingsPage:
            SelectSettingsPage(index);
            return 1;
        default:
            return 0;  // the keyboard's and the headset's settings
    }
}

}  // namespace warden
