#pragma once
// A progress bar with a thumb the user drags. Dragging raises
// "movevaluechanged" for each new value; letting go (or the wheel, or a
// click on the track) raises "valuechanged". When focused, the arrows move
// by the change step, Page Up / Page Down by a tenth of the range, Home /
// End to the ends: "movevaluechanged" per step, one "valuechanged" when the
// key is released. Losing the window's input ends a drag back at the value
// it started from, raising nothing; a held key commits what it reached.
// SetValue from code raises nothing.

#include <optional>

#include "ui/controls/CProgressUI.h"

namespace warden {

class CSliderUI : public CProgressUI {
public:
    CSliderUI();
    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    void SetChangeStep(int step) { m_nStep = step > 0 ? step : 1; }
    int GetChangeStep() const { return m_nStep; }
    // The thumb size (unscaled).
    void SetThumbSize(Size size) { m_szThumb = size; }
    Rect GetThumbRect() const;
    void SetThumbImage(std::string_view image) {
        m_sThumbImage = image;
        Invalidate();
    }

    void SetEnabled(bool enabled = true) override;
    bool IsTabStop() const override { return true; }
    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void PaintStatusImage(Painter& painter) override;

private:
    int ValueAt(Point pt) const;
    // The value `key` moves to, or nothing when the slider ignores the key.
    std::optional<int> ValueForKey(uint32_t key) const;
    // A key has moved the value and its "valuechanged" is due.
    void CommitKeyChange();

    int m_nStep = 1;
    Size m_szThumb{10, 10};
    uint32_t m_uButtonState = 0;
    int m_valueAtPress = 0;
    bool m_keyChanged = false;
    std::string m_sThumbImage;
    std::string m_sThumbHotImage;
    std::string m_sThumbPushedImage;
    std::string m_sThumbDisabledImage;
};

}  // namespace warden
