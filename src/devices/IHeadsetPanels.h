#pragma once
// What the headset needs of its two panels: the equaliser and microphone
// panel ("Voice6533ControlItem") and the voice changer panel
// ("MagicControlItem"). Both are thin views of the headset's values; a
// group whose audio function does not answer is shown unavailable
// (disabled, with a label saying so), and nothing the headset shows
// afterwards enables it again until it is made available.

#include <string>
#include <string_view>

namespace warden {

// The panels answer GetInterface with these names.
inline constexpr std::string_view kEqualiserPanelInterface = "EqualiserPanel";
inline constexpr std::string_view kVoiceChangerPanelInterface = "VoiceChangerPanel";

enum class AudioGroup { Equaliser, Microphone, Monitor, VoiceChanger };

class IEqualiserPanel {
public:
    virtual ~IEqualiserPanel() = default;
    // Equaliser, Microphone or Monitor; other groups are ignored.
    virtual void SetGroupAvailable(AudioGroup group, bool available) = 0;
    virtual bool IsGroupAvailable(AudioGroup group) const = 0;
    // Preset 1-13 (13: custom) selected, anything else none.
    virtual void SetPreset(int preset) = 0;
    virtual int GetPreset() const = 0;
    // The custom equaliser controls take input only in custom mode.
    virtual void SetCustomMode(bool custom) = 0;
    // Band 0-9; Get gives -1 without the slider, which is also a gain:
    // ask HasBandSlider first.
    virtual void SetBandSlider(int band, int value) = 0;
    virtual int GetBandSlider(int band) const = 0;
    virtual bool HasBandSlider(int band) const = 0;
    virtual void SetMicrophoneOn(bool on) = 0;
    virtual void SetMonitorOn(bool on) = 0;
    // Levels 0-100; Get gives -1 without the slider.
    virtual void SetMicSlider(int value) = 0;
    virtual int GetMicSlider() const = 0;
    virtual void SetMonitorSlider(int value) = 0;
    virtual int GetMonitorSlider() const = 0;
    // The name box for saving a custom equaliser; empty without it.
    virtual void SetCustomName(const std::string& name) = 0;
    virtual std::string GetCustomName() const = 0;
    // The list of custom equalisers: names are shown as typed.
    virtual void AddCustomName(const std::string& name) = 0;
    // -1 when none is selected or the list is missing.
    virtual int GetCustomSelection() const = 0;
    virtual int GetCustomCount() const = 0;
    virtual std::string GetCustomNameAt(int index) const = 0;
    // Selects row `index` (none when out of range) and clears the name box.
    virtual void SelectCustom(int index) = 0;
    virtual void RemoveCustom(int index) = 0;
    virtual void RemoveAllCustom() = 0;
};

class IVoiceChangerPanel {
public:
    virtual ~IVoiceChangerPanel() = default;
    virtual void SetAvailable(bool available) = 0;
    virtual bool IsAvailable() const = 0;
    // The switch, without a notification; the voices take input only while
    // it is on (and the group is available).
    virtual void SetVoiceChangerOn(bool on) = 0;
    virtual void EnableVoices(bool enable) = 0;
    virtual bool IsVoiceChangerOn() const = 0;
    // Voice 1-4 selected, anything else none.
    virtual void SetVoice(int voice) = 0;
    virtual int GetVoice() const = 0;
};

}  // namespace warden
