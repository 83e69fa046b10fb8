// The headset page's own controls as the main window routes them: each
// setting is the operation its control stands for.

#include "devices/COrmandelHS6533Device.h"

namespace warden {

int COrmandelHS6533Device::ApplyRoutedSetting(RoutedSetting setting, int index, int value) {
    switch (setting) {
        case RoutedSetting::EqPreset:
            return SelectEqualiser(index);
        case RoutedSetting::EqBand:
            return SetBand(index, value);
        case RoutedSetting::CustomEqLoad:
            return SelectCustomEqualiser();
        case RoutedSetting::CustomEqSave:
            return SaveCustomEqualiser();
        case RoutedSetting::CustomEqDelete:
            return DeleteCustomEqualiser();
        case RoutedSetting::MicrophoneOn:
            return SetAudioSwitch(AudioGroup::Microphone, value != 0);
        case RoutedSetting::MicrophoneLevel:
            return SetAudioLevel(AudioGroup::Microphone, value);
        case RoutedSetting::MonitorOn:
            return SetAudioSwitch(AudioGroup::Monitor, value != 0);
        case RoutedSetting::MonitorLevel:
            return SetAudioLevel(AudioGroup::Monitor, value);
        case RoutedSetting::VoiceEffectOn:
            return SetVoiceChangerOn(value != 0);
        case RoutedSetting::VoiceEffect:
            return SelectVoice(index);
        default:
            return 0;  // the mouse's and the keyboard's settings
    }
}

}  // namespace warden
