#pragma once
// The UI library's painter on a QPainter: crisp rectangles and lines,
// anti-aliased shapes, skin pictures with source rectangles, nine-grid
// corners, tiling, fade, colour masks and tints, and text in the font
// table's faces.

#include <QPainter>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/Painter.h"
#include "ui/qt/QtPaintMemo.h"

namespace warden {

class QtPainter : public Painter {
public:
    // Draws on `painter`, which must stay active while this object is used
    // and have no clip of its own (a paint event's region is no such clip).
    // With `memo`, the painter draws areas of a window's buffer between
    // BeginArea and EndArea and lets the memo keep what stays the same
    // (QtPaintMemo.h).
    explicit QtPainter(QPainter& painter, QtPaintMemo* memo = nullptr);
    ~QtPainter() override;

    // `area` of `buffer`, the image `painter` paints on, is painted next.
    void BeginArea(QImage& buffer, const QRect& area);
    void EndArea();

    void FillRect(const Rect& rect, Color color) override;
    void DrawRect(const Rect& rect, int width, Color color) override;
    void DrawLine(Point from, Point to, int width, Color color) override;
    // Pictures not made by the Qt host are ignored.
    void DrawImage(const NativeImage& image, const ImageDrawParams& params) override;
    void DrawText(const Rect& rect, std::string_view text, const FontInfo& font, Color color,
                  uint32_t format) override;
    void FillEllipse(const Rect& bounds, Color color) override;
    void DrawEllipse(const Rect& bounds, int width, Color color) override;
    void FillPie(const Rect& bounds, double startDeg, double sweepDeg, Color color) override;
    void DrawArc(const Rect& bounds, double startDeg, double sweepDeg, int width,
                 Color color) override;
    void FillPolygon(std::span<const Point> points, Color color) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;

private:
    // Runs `draw` now, or hands it to the memo with its clip.
    template <typename Draw>
    void Paint(uint64_t print, Draw draw);
    // The clip a drawing sees: the stack's top, or a held-back call's own.
    const QRect* Clip() const;
    // Gives the QPainter the clip a drawing sees, when it has another.
    void ApplyClip();

    QPainter& m_painter;
    QtPaintMemo* m_memo;
    std::vector<QRect> m_clips;
    // The clip of a held-back call being drawn.
    bool m_replaying = false;
    std::optional<QRect> m_replayClip;
    // What the QPainter clips to now (none: no clip).
    std::optional<QRect> m_applied;
};

}  // namespace warden
