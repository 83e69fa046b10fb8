#pragma once
// The settings a device kind takes from its page: the main window's routing
// hands each edit of a kind's own controls (DPI stages, polling rate,
// keyboard flags, equaliser ...) to the selected device through this
// interface. A kind offers it through GetInterface(kRoutedSettingsInterface);
// a kind without it ignores those controls.

#include <string_view>

namespace warden {

inline constexpr std::string_view kRoutedSettingsInterface = "RoutedSettings";

enum class RoutedSetting {
    // Mouse (index = stage or option, value as given).
    DpiCode,       // stage index, DPI code 0-73
    DpiEnabled,    // stage index, 0 or 1
    PollingRate,   // option 0-4
    PointerSpeed,  // slider value
    PointerPrecision,
    ScrollLines,  // value = lines, page scrolling off
    ScrollPage,   // value = 1 on, 0 off; index = lines
    DoubleClick,
    SettingsPage,
    // Keyboard.
    RepeatRate,
    RepeatDelay,  // option
    ReportRate,   // option
    WindowsKeyLock,
    WasdSwap,
    SixKey,
    RepeatTestClear,
    CustomBright,
    CustomOff,
    CustomMode,   // combo index
    LightingKey,  // key index of the picture
    // Headset.
    VoiceEffect,
    VoiceEffectOn,
    EqPreset,
    EqBand,  // index = band
    MicrophoneOn,
    MicrophoneLevel,
    MonitorOn,
    MonitorLevel,
    CustomEqSave,
    CustomEqDelete,
    CustomEqLoad,
};

class IRoutedSettings {
public:
    virtual ~IRoutedSettings() = default;
    // Applies one setting to the profile and the hardware. Returns the
    // hardware result code (1 success, 0 not open or no reply, negative
    // device errors), or 0 for a setting the kind does not have.
    virtual int ApplyRoutedSetting(RoutedSetting setting, int index, int value) = 0;
};

}  // namespace warden
