#pragma once
// What the two hand-image buttons share: the picture, its image string
// parsed once and kept by the button, so that a source rectangle that
// changes on every mouse move (panning) never adds a string to the paint
// manager's cache of parsed image strings; and their hover notifications.
// UI thread.

#include <string>
#include <string_view>

#include "ui/AttributeParse.h"
#include "ui/Geometry.h"
#include "ui/Painter.h"
#include "ui/UIDefine.h"

namespace warden {

class CControlUI;
class CPaintManagerUI;

// Raises "msenter" or "msleave" for a mouse enter or leave event of an
// enabled `control`; other events raise nothing.
void NotifyHover(CControlUI& control, const TEventUI& event);

class HandPicture {
public:
    // Stores and parses `image` ("pic.png" or "file='pic.png' dest=...").
    void Set(std::string_view image);
    const std::string& Get() const { return m_image; }
    bool IsEmpty() const { return m_info.sImageName.empty(); }
    // The picture file the string names.
    const std::string& FileName() const { return m_info.sImageName; }
    // The part of the picture shown; all zero = the whole picture.
    void SetSource(const Rect& source) { m_info.rcSource = source; }
    const Rect& GetSource() const { return m_info.rcSource; }
    // Draws into `rcItem` where it meets `rcPaint`: "dest" offsets inside
    // the item, the source clamped to the picture. False when nothing was
    // drawn (no manager, no picture, outside).
    bool Draw(Painter& painter, CPaintManagerUI* manager, const Rect& rcItem,
              const Rect& rcPaint) const;

private:
    std::string m_image;
    TDrawInfo m_info;
};

}  // namespace warden
