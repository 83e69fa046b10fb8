// The keyboard's settings as the main window's routing hands them over from
// the page: the system words (repeat, report rate, flags), the repeat test
// box and the custom per-key colours.

#include <algorithm>

#include "devices/COrmandelKeyboardDevice.h"
#include "platform/Trace.h"

namespace warden {

namespace {

constexpr uint32_t kLastWordValue = 0xFFFF;
constexpr uint8_t kCustomColoursEffect = static_cast<uint8_t>(KeyboardEffect::CustomColours);

uint32_t Flag(int value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

int COrmandelKeyboardDevice::StoreSystemWords(const SystemWords& words, bool send) {
    SetSystemWords(words[0], words[1], words[2]);
    Save();
    return send ? Send(0, 0, 1, 0, 0) : 1;
}

int COrmandelKeyboardDevice::ApplyRoutedSetting(RoutedSetting setting, int index, int value) {
    SystemWords w = m_systemWords;
    switch (setting) {
        case RoutedSetting::RepeatRate:
            w[0] = PackHalves(static_cast<uint32_t>(std::clamp<int>(value, 0, kLastWordValue)),
                              HighHalf(w[0]));
            return StoreSystemWords(w, false);
        case RoutedSetting::RepeatDelay:
            if (index < 0 || index >= kRepeatDelayChoices) return 0;
            w[0] = PackHalves(LowHalf(w[0]), static_cast<uint32_t>(index));
            ShowRepeatDelay(index);
            return StoreSystemWords(w, false);
        case RoutedSetting::ReportRate:
            // The routing passes the mouse's five options; the keyboard has four.
            if (index < 0 || index >= kReportRateChoices) index = 0;
            w[1] = PackHalves(LowHalf(w[1]), static_cast<uint32_t>(index));
            return StoreSystemWords(w, true);
        case RoutedSetting::SixKey:
            w[1] = PackHalves(Flag(value), HighHalf(w[1]));
            return StoreSystemWords(w, true);
        case RoutedSetting::WasdSwap:
            w[2] = PackHalves(Flag(value), HighHalf(w[2]));
            return StoreSystemWords(w, true);
        case RoutedSetting::WindowsKeyLock:
            w[2] = PackHalves(LowHalf(w[2]), Flag(value));
            return StoreSystemWords(w, true);
        case RoutedSetting::RepeatTestClear:
            ClearRepeatTest();
            return 1;
        case RoutedSetting::CustomBright:
        case RoutedSetting::CustomOff:
            PaintAllKeys(setting == RoutedSetting::CustomBright);
            return 1;
        case RoutedSetting::CustomMode:
            if (value < 0) return 0;
            SelectCustomGroup(value);
            Save();
            // The custom colours effect shows the new group's colours.
            if (m_engine.Settings().selectItem == kCustomColoursEffect) {
                PostEffectChange(kCustomColoursEffect);
            }
            return 1;
        case RoutedSetting::LightingKey:
            PaintKey(index);
            return 1;
        default:
            Trace("keyboard has no setting %d\n", static_cast<int>(setting));
            return 0;
    }
}

}  // namespace warden
