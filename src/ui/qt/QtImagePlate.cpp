/*
 * Composes a plate for one image draw. ComposePlate chooses the scale to ask the picture for, then
 * draws either one part or nine grid cells into a transparent image of the destination's size.
 * DrawPart draws one cell, stretched or tiled. WithMask applies colour-key transparency before any
 * drawing. PlateKey::Of builds the key from a draw's parameters, keeping the destination's size
 * but not its position.
 */
#include "ui/qt/QtImagePlate.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>

#include "ui/qt/QtConvert.h"
#include "ui/qt/QtNativeImage.h"

namespace warden {
namespace {

// A copy of `pixels` with the colour `mask` made transparent.
QImage WithMask(const QImage& pixels, Color mask) {
    // A straight, non-premultiplied format lets colour channels be compared directly. Alpha is
    // forced to opaque on both sides of the test, so a pixel matches on colour alone, and each
    // match becomes fully transparent.
    QImage copy = pixels.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToQColor(mask | 0xFF000000u).rgb();
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
    return copy;
}

void DrawPart(QPainter& painter, const QImage& pixels, const QRectF& dest, const QRectF& source,
              bool xTiled, bool yTiled) {
    // An empty target or source draws nothing.
    if (dest.isEmpty() || source.isEmpty()) return;
    if (!xTiled && !yTiled) {
        painter.drawImage(dest, pixels, source);
        return;
    }
    // The tile is cut out of the source, rounded out to whole pixels. A tiled axis keeps the
    // source's pixel size so the tile repeats; an untiled axis is stretched to the target.
    // Example: an 8x8 source in a 100x20 target tiled only in x becomes an 8x20 tile repeated
    // across the 100 px.
    const QPixmap tile = QPixmap::fromImage(pixels.copy(source.toAlignedRect()));
    QSizeF size = tile.size();
    if (!xTiled) size.setWidth(dest.width());
    if (!yTiled) size.setHeight(dest.height());
    painter.drawTiledPixmap(dest, tile.scaled(size.toSize()));
}

}  // namespace

PlateKey PlateKey::Of(const ImageDrawParams& params) {
    return {params.source,  {params.dest.Width(), params.dest.Height()},
            params.corner,  params.hole,
            params.xTiled,  params.yTiled,
            params.useMask, params.mask};
}

QImage ComposePlate(const QtNativeImage& image, const PlateKey& key) {
    const Size size = image.GetSize();
    const Rect& source = key.source;
    const Rect& corner = key.corner;
    const Rect dest{0, 0, key.size.cx, key.size.cy};
    // Any nonzero corner inset switches to the nine-grid.
    const bool nineGrid = corner.left || corner.top || corner.right || corner.bottom;
    const double ratioX = static_cast<double>(dest.Width()) / source.Width();
    const double ratioY = static_cast<double>(dest.Height()) / source.Height();
    // A nine-grid asks for scale 1, since its corners keep their size. Otherwise it asks for the
    // smaller stretch ratio: source 32x32 into 64x48 gives min(2, 1.5) = 1.5.
    QImage pixels = image.Pixels(nineGrid ? 1.0 : std::min(ratioX, ratioY));
    if (pixels.isNull() || dest.IsEmpty()) return {};
    if (key.useMask) pixels = WithMask(pixels, key.mask);
    // Picture units to pixels of `pixels`.
    const double unit = static_cast<double>(pixels.width()) / size.cx;
    auto src = [&](double l, double t, double r, double b) {
        return QRectF(l * unit, t * unit, (r - l) * unit, (b - t) * unit);
    };

    QImage plate(dest.Width(), dest.Height(), QImage::Format_ARGB32_Premultiplied);
    // Starting transparent keeps uncovered areas, such as a skipped centre, clear.
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!nineGrid) {
        DrawPart(painter, pixels, ToQRect(dest),
                 src(source.left, source.top, source.right, source.bottom), key.xTiled, key.yTiled);
        return plate;
    }
    // Nine cells: corners keep their size, edges stretch one way, the centre both.
    const int cl = std::min(corner.left, source.Width()),
              cr = std::min(corner.right, source.Width() - cl);
    const int ct = std::min(corner.top, source.Height()),
              cb = std::min(corner.bottom, source.Height() - ct);
    // Corners never overlap in the destination; a source without a middle
    // stretches a one-unit slice between its corners.
    const int dl = std::min(cl, dest.Width() / 2), dr = std::min(cr, dest.Width() - dl);
    const int dt = std::min(ct, dest.Height() / 2), db = std::min(cb, dest.Height() - dt);
    auto middle = [](double from, double to) {
        // When the corners meet or cross, for example from 20 to 20, the middle becomes the slice
        // from 19.5 to 20.5.
        return from < to ? std::pair{from, to} : std::pair{from - 0.5, from + 0.5};
    };
    const auto [mx1, mx2] = middle(source.left + cl, source.right - cr);
    const auto [my1, my2] = middle(source.top + ct, source.bottom - cb);
    const double sx[4] = {double(source.left), mx1, mx2, double(source.right)};
    const double sy[4] = {double(source.top), my1, my2, double(source.bottom)};
    const int dx[4] = {dest.left, dest.left + dl, dest.right - dr, dest.right};
    const int dy[4] = {dest.top, dest.top + dt, dest.bottom - db, dest.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool centre = row == 1 && col == 1;
            // With a hole, the centre is left transparent.
            if (centre && key.hole) continue;
            const QRectF target(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            DrawPart(painter, pixels, target, src(sx[col], sy[row], sx[col + 1], sy[row + 1]),
                     centre && key.xTiled, centre && key.yTiled);
        }
    }
    return plate;
}

}  // namespace warden
