#include "widgets/HandPicture.h"

#include "ui/CPaintManagerUI.h"

namespace warden {

void HandPicture::Set(std::string_view image) {
    m_image = image;
    m_info = ParseImageString(image);
}

bool HandPicture::Draw(Painter& painter, CPaintManagerUI* manager, const Rect& rcItem,
                       const Rect& rcPaint) const {
    if (manager == nullptr || IsEmpty()) return false;
    return manager->DrawImageInfo(painter, rcItem, rcPaint, m_info);
}

}  // namespace warden
