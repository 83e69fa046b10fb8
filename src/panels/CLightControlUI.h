#pragma once
// The lighting panel of a device page: the effect of the main zone and of the
// logo, brightness, speed, direction and the single colour or colourful mode.
// It shows a light record and the controls the effect uses; it never writes:
// the main window routes the user's changes to the device. Every control is
// looked up by name inside the panel and may be missing: its getter then
// gives 0, "", 0xFF000000 or -1. UI thread.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ILightingPanel.h"
#include "panels/EffectRows.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CComboUI;
class COptionUI;
class CSliderUI;

class CLightControlUI : public CHorizontalLayoutUI, public ILightingPanel {
public:
    static constexpr std::string_view kClassName = "LightControl";
    static constexpr int kRowHeight = 30;

    std::string_view GetClass() const override;
    // kClassName and kLightingPanelInterface.
    void* GetInterface(std::string_view name) override;

    // ILightingPanel.
    void SetLightWords(uint32_t word1, uint32_t word2, uint32_t word3) override {
        ShowLightInfo(word1, word2, word3);
    }
    void SetZoneList(const std::vector<LightZoneRecord>& zones) override { m_zones = zones; }
    // The rows of the page of the panel's kind from "DefaultLightName"; the
    // custom lights get no row. Without a list the effect list is empty and
    // every control shows.
    void FillEffectLists(const Json::Value& defaultLights, const Json::Value& lightConfig) override;
    void SetCustomGroup(int group) override;
    int GetCustomGroup() const override;
    int EffectOfRow(int row, bool logo) const override;
    void UpdateControlsForEffect(int effect) override;
    void ShowColour(uint8_t red, uint8_t green, uint8_t blue) override;

    // Also gives the panel's option groups the kind's own names: groups are
    // window-wide and every page holds this panel.
    void SetDeviceKind(int kind) override;
    int GetDeviceKind() const { return m_kind; }
    // Replaces the rows of the effect list and the logo list; the sliders
    // take the maxima.
    void FillEffects(const std::vector<EffectRow>& rows, int brightnessMax, int speedMax);
    // Shows the record of the three words; nothing is notified, so showing
    // a profile never writes to the device.
    void ShowLightInfo(uint32_t word1, uint32_t word2, uint32_t word3);

    // The effect of the selected row; -1 when none is selected.
    int GetEffect() const;
    int GetLogoEffect() const;
    // Selects the row of `effect`; none when no row stands for it.
    void SetEffect(int effect);
    void SetLogoEffect(int effect);
    int GetBrightness() const;
    void SetBrightness(int value);
    int GetSpeed() const;
    void SetSpeed(int value);
    std::string GetRed() const;
    std::string GetGreen() const;
    std::string GetBlue() const;
    void SetRed(int value);
    void SetGreen(int value);
    void SetBlue(int value);
    Color GetPaletteColor() const;
    // Also the background of "deng_colordp_btn".
    void SetPaletteColor(Color colour);
    // The background of "color_option_" + n; 0xFF000000 without the button.
    Color GetPresetColor(int n) const;
    bool GetColorful() const;
    void SetColorful(bool on);
    // 1 selects "deng_FXL_check", anything else "deng_FXR_check".
    void SetDirection(int fx);
    void SetSameModeAllowed(bool allowed) { m_sameModeAllowed = allowed; }
    // Shown when asked and allowed.
    void ShowSameModeButton(bool show);

private:
    CControlUI* Part(std::string_view name) const;
    CComboUI* Combo(std::string_view name) const;
    CSliderUI* Slider(std::string_view name) const;
    COptionUI* Option(std::string_view name) const;
    int EffectOfSelection(std::string_view combo) const;
    void SelectEffectRow(std::string_view combo, int effect);
    void SetEditNumber(std::string_view name, int value);

    mutable std::map<std::string, CControlUI*, std::less<>> m_parts;
    int m_kind = 0;
    bool m_sameModeAllowed = true;
    std::vector<LightZoneRecord> m_zones;
};

}  // namespace warden
