#pragma once
// The container of a device picture's key buttons. Dragging across it
// marks every key button child the drag rectangle overlaps as
// range-selected and raises "click_select_end"; while the drag lasts the
// rectangle is shown in the accent colour. A drag cut short by the window
// losing the input selects nothing and raises nothing. UI thread.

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
    bool IsDragging() const { return m_dragging; }
    // The children, then the drag rectangle while dragging.
    void DoPaint(Painter& painter, const Rect& rcPaint) override;

    static constexpr Color kSelectionFill = 0x3322D3EEu;
    static constexpr Color kSelectionEdge = 0xCC22D3EEu;

private:
    void MarkChildren();

    bool m_armed = false;
    bool m_dragging = false;
    Point m_start;
    Point m_current;
    Rect m_selection;
};

}  // namespace warden
