#pragma once
// One image draw composed once: the picture's source rectangle scaled,
// nine-gridded, tiled and masked into an image of the destination's size.
// Drawing the plate at the destination's corner gives the same pixels as
// drawing the picture there, so a repaint is a copy, not a rescale.

#include <QImage>

#include "ui/Painter.h"

namespace warden {

class QtNativeImage;

// What makes two draws of one picture give the same plate: everything of
// ImageDrawParams but the destination's position, the fade and the tint.
struct PlateKey {
    Rect source;
    Size size;
    Rect corner;
    bool hole = false;
    bool xTiled = false;
    bool yTiled = false;
    bool useMask = false;
    Color mask = 0;
    friend bool operator==(const PlateKey&, const PlateKey&) = default;

    // `params.source` must already lie inside the picture and not be empty.
    static PlateKey Of(const ImageDrawParams& params);
};

// The plate of `key` (premultiplied ARGB); null when the picture has no pixels.
QImage ComposePlate(const QtNativeImage& image, const PlateKey& key);

}  // namespace warden
