#pragma once
// A key or light zone on a device picture: a button placed over the picture
// that the device object lights with its preview colour and the selection
// panel marks as range-selected. Its tool tip names the key. UI thread.

#include <cstdint>
#include <string>

#include "devices/IKeySetMark.h"
#include "devices/ILightPreview.h"
#include "ui/controls/CButtonUI.h"

namespace warden {

class CDeviceKeyButtonUI : public CButtonUI, public ILightPreview, public IKeySetMark {
public:
    std::string_view GetClass() const override;
    // "DeviceKeyButton", kLightPreviewInterface and kKeySetMarkInterface;
    // else as the button.
    void* GetInterface(std::string_view name) override;

    // Stores the preview colour (red in the low byte), its level and
    // whether the light image is drawn; no allocation, no repaint (the
    // device page repaints its picture once per preview tick).
    void SetLightColor(uint32_t colour, uint32_t level, bool on) override;
    uint32_t GetLightColor() const { return m_lightColour; }
    uint32_t GetLightLevel() const { return m_lightLevel; }
    bool IsLightOn() const { return m_lightOn; }

    // The key-set mark; repaints only when the flag changes.
    void SetKeySetImageHidden(bool hidden) override;
    bool IsKeySetImageHidden() const { return m_keySetHidden; }

    // Set by the selection panel; no repaint of its own.
    void SetRangeSelected(bool selected) { m_rangeSelected = selected; }
    bool IsRangeSelected() const { return m_rangeSelected; }

    // "lightimage", "keysetimage" and "selectedimage" (drawn while
    // range-selected), names without regard to case; the rest as a button.
    void SetAttribute(std::string_view name, std::string_view value) override;
    // A double-click inside an enabled button presses it and raises
    // "dbclick"; elsewhere it is swallowed. Other events as a button.
    void DoEvent(TEventUI& event) override;
    // The button's state image, the selected image, the light image tinted
    // with the preview colour, then the key-set mark.
    void PaintStatusImage(Painter& painter) override;

private:
    std::string m_lightImage;
    std::string m_keySetImage;
    std::string m_selectedImage;
    uint32_t m_lightColour = 0xFF;  // pure red until the preview speaks
    uint32_t m_lightLevel = 200;
    bool m_lightOn = false;
    bool m_keySetHidden = true;
    bool m_rangeSelected = false;
};

}  // namespace warden
