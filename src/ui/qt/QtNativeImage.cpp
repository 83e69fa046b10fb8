/*
 * Loads picture files as either a premultiplied raster or an SVG renderer, recording their size
 * and a per-load serial number. Pixels returns raster pixels as they are, or an SVG rendered at a
 * quarter-step scale. It caches up to four renders per picture, evicting the oldest first. Plate
 * keeps composed plates as a least-recently-used list, bounded both by count and by bytes. Both
 * caches are filled from const methods.
 */
#include "ui/qt/QtNativeImage.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "platform/Text.h"

namespace warden {
namespace {

// Keeps a broken or hostile picture from taking the program's memory.
constexpr int kMaxPixelSide = 8192;
// Bounds of what one picture keeps: enough for every place a skin draws it
// (key glows in a handful of sizes, a window background), not a resize's trail.
constexpr size_t kMaxRenders = 4;
constexpr size_t kMaxPlates = 32;
constexpr qsizetype kMaxPlateBytes = 16 * 1024 * 1024;

bool IsSvg(const std::filesystem::path& path) {
    return EqualsNoCase(path.extension().string(), ".svg");
}

}  // namespace

std::shared_ptr<const QtNativeImage> QtNativeImage::Load(const std::string& file) {
    std::filesystem::path path(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) &&
        EqualsNoCase(path.extension().string(), ".png")) {
        path.replace_extension(".svg");
    }
    // Passing an error code makes filesystem failures read as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    const QString name = QString::fromStdString(path.string());
    std::shared_ptr<QtNativeImage> image(new QtNativeImage);
    static std::atomic<uint64_t> serials{0};
    // Serials start at 1 and are unique per load across threads.
    image->m_serial = ++serials;
    if (IsSvg(path)) {
        image->m_svg = std::make_unique<QSvgRenderer>(name);
        const QSize size = image->m_svg->defaultSize();
        // An invalid SVG, or one whose default size is empty or over the side limit, fails to
        // load.
        if (!image->m_svg->isValid() || size.isEmpty() || size.width() > kMaxPixelSide ||
            size.height() > kMaxPixelSide)
            return nullptr;
        image->m_size = {size.width(), size.height()};
        return image;
    }
    QImage pixels(name);
    if (pixels.isNull() || pixels.width() > kMaxPixelSide || pixels.height() > kMaxPixelSide)
        return nullptr;
    // Recorded before conversion, since the converted format always has an alpha channel.
    image->m_hasAlpha = pixels.hasAlphaChannel();
    image->m_raster = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image->m_size = {pixels.width(), pixels.height()};
    return image;
}

const QImage& QtNativeImage::Pixels(double scale) const {
    // Rasters ignore the scale.
    if (!m_svg) return m_raster;
    // Quarter steps keep the number of renders small while resizing.
    scale = std::clamp(std::ceil(scale * 4.0) / 4.0, 0.25, 4.0);
    for (const auto& [renderScale, pixels] : m_renders) {
        if (renderScale == scale) return pixels;
    }
    // When four renders are held, the oldest (the front) makes room.
    if (m_renders.size() >= kMaxRenders) m_renders.erase(m_renders.begin());
    const int width = std::min(kMaxPixelSide, static_cast<int>(std::ceil(m_size.cx * scale)));
    const int height = std::min(kMaxPixelSide, static_cast<int>(std::ceil(m_size.cy * scale)));
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_svg->render(&painter);
    painter.end();
    return m_renders.emplace_back(scale, std::move(pixels)).second;
}

const QImage& QtNativeImage::Plate(const PlateKey& key) const {
    const auto found = std::find_if(m_plates.begin(), m_plates.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    if (found != m_plates.end()) {
        // A hit moves to the back, so the list runs from least to most recently used.
        std::rotate(found, found + 1, m_plates.end());
        return m_plates.back().second;
    }
    QImage plate = ComposePlate(*this, key);
    qsizetype bytes = plate.sizeInBytes();
    // The total includes the new plate.
    for (const auto& entry : m_plates) bytes += entry.second.sizeInBytes();
    size_t dropped = 0;
    // Oldest plates go first until fewer than 32 remain and the bytes fit in 16 MiB, counting the
    // new plate. The new plate is kept even when it alone exceeds the byte limit.
    while (dropped < m_plates.size() &&
           (m_plates.size() - dropped >= kMaxPlates || bytes > kMaxPlateBytes)) {
        bytes -= m_plates[dropped++].second.sizeInBytes();
    }
    m_plates.erase(m_plates.begin(), m_plates.begin() + static_cast<std::ptrdiff_t>(dropped));
    return m_plates.emplace_back(key, std::move(plate)).second;
}

}  // namespace warden
