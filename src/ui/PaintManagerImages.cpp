// CPaintManagerUI: the image cache and image-string drawing.

#include <algorithm>

#include "platform/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/Host.h"
#include "ui/controls/CControlUI.h"

namespace warden {

// Looks the name up in the cache first. On a miss it loads through the host from the path the
// resource manager gives for the name, and stores the result. Without a host the stored entry is
// null as well, and later calls return that null until RemoveAllImages empties the cache.
NativeImagePtr CPaintManagerUI::GetImage(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = m_images.find(name); it != m_images.end()) return it->second;
    NativeImagePtr image;
    if (Host* host = GetHost())
        image = host->LoadImage(ResolvePath(CResourceManager::GetInstance().GetResourcePath(name)));
    // A failure is cached too, so a missing picture is not retried every paint.
    if (!image) Trace("image not loaded: %.*s\n", static_cast<int>(name.size()), name.data());
    m_images.emplace(std::string(name), image);
    return image;
}

// Empties both caches, the loaded pictures and the parsed image strings, so the next paint loads
// and parses everything again.
void CPaintManagerUI::RemoveAllImages() {
    m_images.clear();
    m_drawInfos.clear();
}

// Dropping the caches makes the next paint load pictures again. NeedUpdate on the manager and the
// root asks for a new layout, and Invalidate repaints.
void CPaintManagerUI::ResetDPIAssets() {
    RemoveAllImages();
    NeedUpdate();
    if (m_pRoot) m_pRoot->NeedUpdate();
    Invalidate();
}

// Each distinct image string is parsed once and kept under the whole string. Returns false for an
// empty string or for whatever DrawImageInfo declines to draw.
bool CPaintManagerUI::DrawImageString(Painter& painter, const Rect& rcItem, const Rect& rcPaint,
                                      std::string_view image, const ImageDrawParams* tint) {
    if (image.empty()) return false;
    auto it = m_drawInfos.find(image);
    if (it == m_drawInfos.end())
        it = m_drawInfos.emplace(std::string(image), ParseImageString(image)).first;
    return DrawImageInfo(painter, rcItem, rcPaint, it->second, tint);
}

bool CPaintManagerUI::DrawImageInfo(Painter& painter, const Rect& rcItem, const Rect& rcPaint,
                                    const TDrawInfo& info, const ImageDrawParams* tint) {
    if (info.sImageName.empty()) return false;
    NativeImagePtr picture = GetImage(info.sImageName);
    if (!picture) return false;

    Rect dest = rcItem;
    // The dest offsets are taken from rcItem's top-left corner after scaling. If Scale yields
    // (4,4,20,20) and rcItem is (100,50,110,80), dest becomes (104,54,120,70), and its right edge
    // is then cut to 110.
    if (info.bHasDest) {
        Rect offsets = Scale(info.rcDest);
        dest = {rcItem.left + offsets.left, rcItem.top + offsets.top, rcItem.left + offsets.right,
                rcItem.top + offsets.bottom};
        dest.right = std::min(dest.right, rcItem.right);
        dest.bottom = std::min(dest.bottom, rcItem.bottom);
    }
    if (dest.IsEmpty() || !dest.Intersects(rcItem) || !dest.Intersects(rcPaint)) return false;

    Size size = picture->GetSize();
    Rect source = info.rcSource;
    // An all-zero source means the whole picture. Any other source has its right and bottom
    // trimmed to the picture, so (0,0,64,32) on a 48x32 picture becomes (0,0,48,32).
    if (source == Rect{}) {
        source = {0, 0, size.cx, size.cy};
    } else {
        source.right = std::min(source.right, size.cx);
        source.bottom = std::min(source.bottom, size.cy);
    }
    if (source.IsEmpty()) return false;

    // The tint only supplies the starting parameters; the geometry and the draw-info fields always
    // overwrite its values.
    ImageDrawParams params = tint ? *tint : ImageDrawParams{};
    params.dest = dest;
    params.source = source;
    params.corner = info.rcCorner;
    params.fade = info.uFade;
    params.hole = info.bHole;
    params.xTiled = info.bTiledX;
    params.yTiled = info.bTiledY;
    params.useMask = info.bHasMask;
    params.mask = info.dwMask;
    // The clip keeps tiled or stretched drawing inside both the item and the paint area.
    Rect clip = rcPaint.Intersect(rcItem);
    painter.PushClip(clip);
    painter.DrawImage(*picture, params);
    painter.PopClip();
    return true;
}

}  // namespace warden
