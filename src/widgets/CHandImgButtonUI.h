#pragma once
// A button with a picture (attribute "handimage") drawn over its state
// images. It clicks as a button does and also raises "msenter" and
// "msleave" as the mouse comes and goes. UI thread.

#include "ui/controls/CButtonUI.h"
#include "widgets/HandPicture.h"

namespace warden {

class CHandImgButtonUI : public CButtonUI {
public:
    static constexpr std::string_view kClassName = "HandImgButton";

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    const std::string& GetHandImage() const { return m_hand.Get(); }
    // "handimage" stores the picture and repaints; the rest as a button.
    void SetAttribute(std::string_view name, std::string_view value) override;
    // Mouse enter and leave of an enabled button raise "msenter" and
    // "msleave"; everything as a button besides.
    void DoEvent(TEventUI& event) override;
    // The button's state image, then the hand picture.
    void PaintStatusImage(Painter& painter) override;

private:
    HandPicture m_hand;
};

}  // namespace warden
