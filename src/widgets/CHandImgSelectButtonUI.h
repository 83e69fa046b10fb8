#pragma once
// A picture larger than its button, panned by dragging: the button shows
// the part of the picture ("handimage") under its own size, and a drag
// moves that part, stopping at the picture's edges with its size kept.
// It raises "msenter" and "msleave", never "click". UI thread.

#include <string>

#include "ui/controls/CButtonUI.h"
#include "widgets/HandPicture.h"

namespace warden {

class CHandImgSelectButtonUI : public CButtonUI {
public:
    static constexpr std::string_view kClassName = "HandImgSelectButton";

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // Stores the picture and takes its size; the shown part becomes the
    // button's size from the top left corner (all of it when the picture
    // is no larger, or while the button has no size yet). A picture that
    // cannot be loaded changes nothing but the stored string: the picture
    // shown before stays.
    void SetHandImage(std::string_view image);
    const std::string& GetHandImage() const { return m_handImage; }
    // The image string drawn: the hand image, or it with the shown part as
    // its "source".
    const std::string& GetComposedImage() const { return m_composed; }
    // The shown part of the picture, in picture pixels.
    const Rect& GetSourceRect() const { return m_source; }
    Size GetPictureSize() const { return m_picture; }
    bool IsDragging() const { return m_dragging; }

    // "handimage"; "cursor" names one of the fourteen system cursors (any
    // case; an unknown name does nothing, an empty value goes to the
    // button). The rest as a button.
    void SetAttribute(std::string_view name, std::string_view value) override;
    // A new size shows the picture's top left part again at that size.
    void SetPos(const Rect& rc, bool needInvalidate = true) override;
    bool IsTabStop() const override { return false; }
    void DoEvent(TEventUI& event) override;
    // The button's state image, then the shown part of the picture.
    void PaintStatusImage(Painter& painter) override;

private:
    // Moves the shown part by the mouse's step, within the picture.
    void Pan(Point mouse);
    void Compose(bool withSource);

    std::string m_handImage;
    HandPicture m_hand;  // the picture shown: the last hand image that loaded
    std::string m_composed;
    Size m_picture;
    Rect m_source;
    Point m_last;
    bool m_dragging = false;
};

}  // namespace warden
