#pragma once
// The container of a device picture's key buttons. Dragging across it
// marks every key button child the drag rectangle overlaps as
// range-selected and raises "click_select_end". UI thread.

#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

inline constexpr const char* kMsgTypeSelectEnd = "click_select_end";

class CSelectPanelUI : public CVerticalLayoutUI {
public:
    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // After the layout's own handling: a button down on the enabled panel
    // arms it, the first move starts a drag, the button up that ends a drag
    // sets the range-selected flag of every direct "DeviceKeyButton" child
    // (overlap with a non-empty area) and raises "click_select_end". A
    // click without a drag changes nothing and raises nothing.
    void DoEvent(TEventUI& event) override;
    // The drag rectangle in window coordinates, normalised.
    const Rect& GetSelectionRect() const { return m_selection; }

private:
    void MarkChildren();

    bool m_armed = false;
    bool m_dragging = false;
    Point m_start;
    Point m_current;
    Rect m_selection;
};

}  // namespace warden
