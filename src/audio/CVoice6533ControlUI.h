#pragma once
// The headset's equaliser and microphone panel: twelve presets and the
// custom equaliser, ten band sliders, the user's custom equalisers, the
// microphone and monitor switches and levels. A thin view: it shows what
// the headset gives it and hands values back when asked; the user's edits
// reach the headset through the main window's routing. Each group (the
// equaliser, the microphone, the monitor) takes input only while the
// headset says it is available. UI thread.

#include <array>
#include <string>

#include "devices/IHeadsetPanels.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CComboUI;
class COptionUI;
class CSliderUI;

class CVoice6533ControlUI : public CHorizontalLayoutUI, public IEqualiserPanel {
public:
    static constexpr std::string_view kClassName = "Voice6533Control";
    static constexpr int kPresets = 13;  // 13 is the custom equaliser
    static constexpr int kBands = 10;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    void SetGroupAvailable(AudioGroup group, bool available) override;
    bool IsGroupAvailable(AudioGroup group) const override;
    void SetPreset(int preset) override;
    int GetPreset() const override { return m_preset; }
    void SetCustomMode(bool custom) override;
    void SetBandSlider(int band, int value) override;
    int GetBandSlider(int band) const override;
    bool HasBandSlider(int band) const override;
    void SetMicrophoneOn(bool on) override;
    void SetMonitorOn(bool on) override;
    void SetMicSlider(int value) override;
    int GetMicSlider() const override;
    void SetMonitorSlider(int value) override;
    int GetMonitorSlider() const override;
    void SetCustomName(const std::string& name) override;
    std::string GetCustomName() const override;
    void AddCustomName(const std::string& name) override;
    int GetCustomSelection() const override;
    int GetCustomCount() const override;
    std::string GetCustomNameAt(int index) const override;
    void SelectCustom(int index) override;
    void RemoveCustom(int index) override;
    void RemoveAllCustom() override;

private:
    // The child named `name`, or null while the skin lacks it.
    CControlUI* Find(std::string_view name) const;
    CSliderUI* Slider(std::string_view name) const;
    COptionUI* Option(std::string_view name) const;
    CComboUI* Combo() const;
    void ShowGroup(AudioGroup group);

    int m_preset = 0;
    bool m_customMode = false;
    // Equaliser, microphone, monitor: unavailable until told otherwise.
    std::array<bool, 3> m_available{};
};

}  // namespace warden
