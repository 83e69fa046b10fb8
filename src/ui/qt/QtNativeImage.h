#pragma once
// A skin picture for the Qt painter: a raster image (PNG, ...) or an SVG
// document. SVG pictures are rasterised at the scale they are drawn at, so
// they stay sharp at 144 dpi; their size is the document's own size. Every
// scale and every drawn size is made once and kept with the picture.

#include <QImage>
#include <QSvgRenderer>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Painter.h"
#include "ui/qt/QtImagePlate.h"

namespace warden {

class QtNativeImage : public NativeImage {
public:
    // Decodes `path`; a missing ".png" is also looked for as ".svg" so that
    // skins can be vector-only. Null when nothing usable was found.
    static std::shared_ptr<const QtNativeImage> Load(const std::string& path);

    Size GetSize() const override { return m_size; }
    // Differs for every picture loaded in this process, so that a drawing
    // names its picture even after another took its address.
    uint64_t Serial() const { return m_serial; }
    bool HasAlpha() const override { return m_hasAlpha; }

    // The picture as pixels, `scale` times its own size (raster images
    // ignore the scale). SVG renders are kept per quarter step of scale.
    const QImage& Pixels(double scale) const;

    // The plate of `key` (see QtImagePlate.h), composed on first use and
    // kept: the last plates used stay, up to a bound in count and bytes.
    const QImage& Plate(const PlateKey& key) const;

private:
    QtNativeImage() = default;

    uint64_t m_serial = 0;
    Size m_size;
    bool m_hasAlpha = true;
    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_raster;
    mutable std::vector<std::pair<double, QImage>> m_renders;
    // Most recently used last.
    mutable std::vector<std::pair<PlateKey, QImage>> m_plates;
};

}  // namespace warden
