/*
 * A key button that carries three overlays over its state image: the range-selected image, the
 * light image tinted with the preview colour, and the key-set mark, painted in that order. The
 * device preview and the selection panel change this state through the two interfaces and the
 * setters. Only the key-set setter repaints by itself. Double-clicks bypass the button's own
 * handling.
 */
#include "widgets/CDeviceKeyButtonUI.h"

#include "devices/PictureBinding.h"
#include "platform/Text.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CRenderEngine.h"

namespace warden {

std::string_view CDeviceKeyButtonUI::GetClass() const {
    return kKeyButtonClass;
}

void* CDeviceKeyButtonUI::GetInterface(std::string_view name) {
    // Each interface is returned as its base-class pointer. Under multiple inheritance that
    // address differs from this, and returning it lets callers cast the void* back to that
    // interface.
    if (name == kLightPreviewInterface) return static_cast<ILightPreview*>(this);
    if (name == kKeySetMarkInterface) return static_cast<IKeySetMark*>(this);
    return name == kKeyButtonClass ? this : CButtonUI::GetInterface(name);
}

void CDeviceKeyButtonUI::SetLightColor(uint32_t colour, uint32_t level, bool on) {
    m_lightColour = colour;
    m_lightLevel = level;
    m_lightOn = on;
}

void CDeviceKeyButtonUI::SetKeySetImageHidden(bool hidden) {
    if (m_keySetHidden == hidden) return;
    m_keySetHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    if (EqualsNoCase(name, "lightimage")) {
        m_lightImage = value;
        Invalidate();
    } else if (EqualsNoCase(name, "keysetimage")) {
        m_keySetImage = value;
        Invalidate();
    } else if (EqualsNoCase(name, "selectedimage")) {
        m_selectedImage = value;
        Invalidate();
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CDeviceKeyButtonUI::DoEvent(TEventUI& event) {
    if (event.Type != UIEVENT_DBLCLICK) {
        CButtonUI::DoEvent(event);
        return;
    }
    if (!m_rcItem.Contains(event.ptMouse) || !IsEnabled()) return;
    // Sets pushed and captured as a press would, then notifies "dbclick" in place of a click.
    m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_DBCLICK);
    Invalidate();
}

void CDeviceKeyButtonUI::PaintStatusImage(Painter& painter) {
    CButtonUI::PaintStatusImage(painter);
    if (m_rangeSelected) DrawImage(painter, m_selectedImage);
    if (m_lightOn && !m_lightImage.empty()) {
        CRenderEngine::DrawImageString(painter, m_pManager, m_rcItem, m_rcItem, m_lightImage,
                                       m_lightColour, m_lightLevel, true);
    }
    if (!m_keySetHidden) DrawImage(painter, m_keySetImage);
}

}  // namespace warden
