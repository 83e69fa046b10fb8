/*
 * Keeps the pixels of each paint area between frames, so that unchanged drawing is not repeated.
 * Begin picks the area's record, most recent first and at most kMaxAreas of them. Take folds each
 * draw call's print into a running value and, while that matches last frame's sequence, holds the
 * draw back instead of running it. Once the run reaches the kept cut, PutBack copies the saved
 * pixels in and the held draws are dropped. At the first difference, or at End, the held draws
 * run, a new snapshot is kept, and this frame's prints are stored for the next.
 */
#include "ui/qt/QtPaintMemo.h"

#include <algorithm>
#include <cstring>

namespace warden {
namespace {

// Mixes `print` into the running value, so an entry equals last frame's only when every print
// before it matched as well.
uint64_t Chained(uint64_t running, uint64_t print) {
    return running ^ (print + 0x9E3779B97F4A7C15ull + (running << 6) + (running >> 2));
}

QRect PixelsOf(const QImage& buffer, const QRect& area) {
    const qreal ratio = buffer.devicePixelRatio();
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() &
           buffer.rect();
}

}  // namespace

void QtPaintMemo::Begin(QImage& buffer, const QRect& area) {
    m_buffer = &buffer;
    m_prints.clear();
    m_held.clear();
    m_running = 0;
    auto found = std::find_if(m_areas.begin(), m_areas.end(),
                              [&](const Area& kept) { return kept.rect == area; });
    if (found != m_areas.end()) {
        m_areas.splice(m_areas.begin(), m_areas, found);
    } else {
        m_areas.push_front(Area{area, {}, 0, {}});
        if (m_areas.size() > kMaxAreas) m_areas.pop_back();
    }
    m_area = &m_areas.front();
    m_matching = !m_area->prints.empty();
}

// Example: last frame chained h1, h2, h3 with cut 2. Now the first call matches and is held; the
// second matches at the cut, so PutBack restores the snapshot and both return true. The third gets
// false and draws normally.
bool QtPaintMemo::Take(uint64_t print, std::function<void()> draw, bool& replayed) {
    replayed = false;
    if (m_area == nullptr) return false;
    m_running = Chained(m_running, print);
    m_prints.push_back(m_running);
    if (!m_matching) return false;
    const size_t calls = m_prints.size();
    if (calls <= m_area->prints.size() && m_area->prints[calls - 1] == m_running) {
        if (m_area->cut == calls && PutBack()) {
            m_saved += calls;
            m_held.clear();
            m_matching = false;
        } else {
            m_held.push_back(std::move(draw));
        }
        return true;
    }
    // The first call that differs from the last frame: what came before is
    // drawn now and kept for the next frame.
    m_matching = false;
    // Tells the caller that earlier draws have only just been run.
    replayed = !m_held.empty();
    Replay();
    Keep(calls - 1);
    return false;
}

void QtPaintMemo::End() {
    if (m_area == nullptr) return;
    if (m_matching) {
        // The same calls as last frame, or fewer: all of them are the part
        // that stays.
        Replay();
        Keep(m_prints.size());
    }
    m_area->prints = std::move(m_prints);
    m_prints = {};
    m_area = nullptr;
    m_buffer = nullptr;
}

void QtPaintMemo::Replay() {
    for (auto& draw : m_held) draw();
    m_held.clear();
}

void QtPaintMemo::Keep(size_t calls) {
    m_area->cut = calls;
    m_area->pixels = calls == 0 ? QImage() : m_buffer->copy(PixelsOf(*m_buffer, m_area->rect));
    if (m_area->pixels.isNull()) m_area->cut = 0;
}

bool QtPaintMemo::PutBack() {
    const QRect pixels = PixelsOf(*m_buffer, m_area->rect);
    // The row copy below takes 4 bytes per pixel and needs equal sizes; otherwise the snapshot is
    // dropped.
    if (pixels.size() != m_area->pixels.size() || m_buffer->depth() != 32 ||
        m_area->pixels.format() != m_buffer->format()) {
        m_area->cut = 0;
        m_area->pixels = QImage();
        return false;
    }
    const size_t bytes = static_cast<size_t>(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        std::memcpy(m_buffer->scanLine(pixels.y() + y) + static_cast<size_t>(pixels.x()) * 4,
                    m_area->pixels.constScanLine(y), bytes);
    }
    return true;
}

}  // namespace warden
