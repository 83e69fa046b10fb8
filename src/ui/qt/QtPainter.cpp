/*
 * Implements the UI painter on a QPainter by turning each draw call into a fingerprint of its
 * kind, geometry, colour, inputs and clip, then passing it through Paint. Without a memo, Paint
 * applies the clip and draws at once. With a memo, the fingerprint and a replay closure go to
 * QtPaintMemo::Take, which either keeps the call or leaves it for the caller to draw now. A kept
 * call later runs under the clip it was recorded with. Clips are a stack of pre-intersected
 * rectangles that reach the QPainter only through ApplyClip, and BeginArea and EndArea bracket
 * each memo area.
 */
#include "ui/qt/QtPainter.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>
#include <bit>
#include <functional>
#include <string>

#include "ui/qt/QtBands.h"
#include "ui/qt/QtConvert.h"
#include "ui/qt/QtNativeImage.h"
#include "ui/qt/QtTextLayouts.h"

namespace warden {
namespace {

// The part `part` of the plate's shape filled with `tint` (0x00BBGGRR):
// each pixel takes the tint at the plate's alpha.
QImage Tinted(const QImage& plate, const QRect& part, uint32_t tint) {
    // Reads `part` row by row through raw scanlines as QRgb, so `plate` must hold 32-bit pixels
    // with alpha in the top byte and `part` must lie inside it.
    QImage copy(part.size(), QImage::Format_ARGB32_Premultiplied);
    // qRgb sets alpha to 255, and the mask clears it so each pixel's own alpha can be ORed in. For
    // example, tint 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    const QRgb colour = qRgb(tint & 0xFF, (tint >> 8) & 0xFF, (tint >> 16) & 0xFF) & 0x00FFFFFFu;
    const uchar* from = plate.constBits();
    uchar* to = copy.bits();
    const auto fromStride = static_cast<size_t>(plate.bytesPerLine());
    const auto toStride = static_cast<size_t>(copy.bytesPerLine());
    // A glow has few alpha levels, in runs: each is premultiplied once.
    int lastAlpha = 0;
    QRgb last = 0;
    for (int y = 0; y < part.height(); ++y) {
        const auto* in =
            reinterpret_cast<const QRgb*>(from + static_cast<size_t>(part.y() + y) * fromStride) +
            part.x();
        auto* out = reinterpret_cast<QRgb*>(to + static_cast<size_t>(y) * toStride);
        for (int x = 0; x < part.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            if (alpha != lastAlpha) {
                lastAlpha = alpha;
                last = qPremultiply(colour | static_cast<QRgb>(alpha) << 24);
            }
            out[x] = last;
        }
    }
    return copy;
}

// The skin hides a label with a text colour of alpha 1 (0 would mean the
// default colour). Its ink, a 255th of the glyph's, rounds to nothing on
// a dark pixel and to one level on a bright one, and Qt blends such a pen
// by its slow path: nearly half of a keyboard picture's frame.
constexpr uint32_t kInvisibleAlpha = 1;

// Horizontal centre wins over right and vertical centre wins over bottom, and the defaults are
// left and top. For example, kDtRight|kDtBottom gives AlignRight|AlignBottom.
Qt::Alignment AlignmentOf(uint32_t format) {
    Qt::Alignment align = (format & kDtCenter)  ? Qt::AlignHCenter
                          : (format & kDtRight) ? Qt::AlignRight
                                                : Qt::AlignLeft;
    if (format & kDtVCenter) {
        align |= Qt::AlignVCenter;
    } else if (format & kDtBottom) {
        align |= Qt::AlignBottom;
    } else {
        align |= Qt::AlignTop;
    }
    return align;
}

// Fingerprint of a draw call and everything it draws with.
class Print {
public:
    explicit Print(uint64_t kind) : m_value(kind) {}
    Print& Add(uint64_t value) {
        // Each Add mixes into the running value, so the order of Adds is part of the fingerprint.
        // Two calls whose prints are equal count as the same call to the memo.
        m_value ^= value + 0x9E3779B97F4A7C15ull + (m_value << 6) + (m_value >> 2);
        return *this;
    }
    Print& Add(const Rect& r) { return Add(Pair(r.left, r.top)).Add(Pair(r.right, r.bottom)); }
    Print& Add(const QRect* clip) {
        // A null clip adds 1, and a real clip is converted to the exclusive right and bottom edges
        // that Rect uses (QRect::right() is left+width-1).
        if (clip == nullptr) return Add(uint64_t{1});
        return Add(Rect{clip->left(), clip->top(), clip->right() + 1, clip->bottom() + 1});
    }
    // The bit pattern is hashed, so 0.0 and -0.0 give different prints.
    Print& Add(double value) { return Add(std::bit_cast<uint64_t>(value)); }
    Print& Add(std::string_view text) { return Add(std::hash<std::string_view>{}(text)); }
    Print& Add(const FontInfo& font) {
        return Add(std::string_view(font.face))
            .Add(Pair(font.size, font.bold << 2 | font.underline << 1 | font.italic));
    }
    Print& Add(const ImageDrawParams& p) {
        Add(p.dest).Add(p.source).Add(p.corner).Add(uint64_t{p.fade});
        Add(uint64_t{p.hole} | uint64_t{p.xTiled} << 1 | uint64_t{p.yTiled} << 2 |
            uint64_t{p.useMask} << 3 | uint64_t{p.tintOn} << 4);
        return Add(uint64_t{p.mask}).Add(uint64_t{p.tint}).Add(uint64_t{p.tintLevel});
    }
    uint64_t Value() const { return m_value; }
    static uint64_t Pair(int high, int low) {
        // `low` is cast to unsigned 32 bits first, so a negative value such as -1 fills only the
        // low half (0xFFFFFFFF) and never spills into `high`.
        return uint64_t{static_cast<uint32_t>(high)} << 32 | static_cast<uint32_t>(low);
    }

private:
    uint64_t m_value;
};

}  // namespace

QtPainter::QtPainter(QPainter& painter, QtPaintMemo* memo) : m_painter(painter), m_memo(memo) {
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

QtPainter::~QtPainter() {
    // Turns clipping off only if this object set a clip, leaving an unclipped QPainter as it was.
    if (m_applied) m_painter.setClipping(false);
}

void QtPainter::BeginArea(QImage& buffer, const QRect& area) {
    if (m_memo != nullptr) m_memo->Begin(buffer, area);
}

// Calls drawn inside End ran under their own recorded clips, so the current stack top is applied
// again afterwards.
void QtPainter::EndArea() {
    if (m_memo == nullptr) return;
    m_memo->End();
    ApplyClip();
}

template <typename Draw>
void QtPainter::Paint(uint64_t print, Draw draw) {
    if (m_memo == nullptr) {
        ApplyClip();
        draw();
        return;
    }
    // The clip is copied by value because the stack may change before a kept call is drawn.
    std::optional<QRect> clip;
    if (const QRect* current = Clip()) clip = *current;
    bool replayed = false;
    const bool taken = m_memo->Take(
        print,
        [this, clip, draw] {
            // While the kept call runs, Clip() returns the recorded clip, so the draw's own clip
            // lookups (FillRect's intersection, DrawImage's target, DrawText's unclip test) see
            // the clip it was recorded under.
            m_replaying = true;
            m_replayClip = clip;
            ApplyClip();
            draw();
            m_replaying = false;
        },
        replayed);
    // When not taken, any calls the memo drew just now may have left the QPainter on their clips,
    // so the current clip is applied before drawing.
    if (taken) return;
    ApplyClip();
    draw();
}

const QRect* QtPainter::Clip() const {
    // A recorded empty optional means the call had no clip.
    if (m_replaying) return m_replayClip ? &*m_replayClip : nullptr;
    return m_clips.empty() ? nullptr : &m_clips.back();
}

void QtPainter::ApplyClip() {
    const QRect* clip = Clip();
    if (clip == nullptr) {
        if (m_applied) m_painter.setClipping(false);
        m_applied.reset();
    } else if (!m_applied || *m_applied != *clip) {
        m_painter.setClipRect(*clip);
        m_applied = *clip;
    }
}

void QtPainter::FillRect(const Rect& rect, Color color) {
    // A colour whose top byte (alpha) is 0 draws nothing, and it is neither printed nor handed to
    // the memo.
    if (rect.IsEmpty() || (color >> 24) == 0) return;
    Paint(Print(1).Add(rect).Add(uint64_t{color}).Add(Clip()).Value(), [this, rect, color] {
        QRect area = ToQRect(rect);
        // The fill is limited to the clip so that the bands cover only visible pixels.
        if (const QRect* clip = Clip()) area &= *clip;
        const QColor fill = ToQColor(color);
        ForEachBand(area, [&](const QRect& band) { m_painter.fillRect(band, fill); });
    });
}

void QtPainter::DrawRect(const Rect& rect, int width, Color color) {
    if (rect.IsEmpty() || width <= 0) return;
    // The width is clamped to the shorter side. For a 10×4 rectangle of width 6, w is 4: the top
    // and bottom strips each cover the whole rectangle and the side strips get no height. Each
    // strip is its own FillRect with its own print.
    const int w = std::min({width, rect.Width(), rect.Height()});
    FillRect({rect.left, rect.top, rect.right, rect.top + w}, color);
    FillRect({rect.left, rect.bottom - w, rect.right, rect.bottom}, color);
    FillRect({rect.left, rect.top + w, rect.left + w, rect.bottom - w}, color);
    FillRect({rect.right - w, rect.top + w, rect.right, rect.bottom - w}, color);
}

void QtPainter::DrawLine(Point from, Point to, int width, Color color) {
    // The two end points are packed into a Rect only to feed four numbers into the print.
    const uint64_t print = Print(2)
                               .Add(Rect{from.x, from.y, to.x, to.y})
                               .Add(static_cast<uint64_t>(width) << 32 | color)
                               .Add(Clip())
                               .Value();
    Paint(print, [this, from, to, width, color] {
        // Only diagonal lines are anti-aliased, so horizontal and vertical lines stay on whole
        // pixels.
        m_painter.setRenderHint(QPainter::Antialiasing, from.x != to.x && from.y != to.y);
        // A width below 1 is drawn as 1, and the flat cap ends the stroke exactly at the points.
        m_painter.setPen(QPen(ToQColor(color), std::max(width, 1), Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(from.x, from.y, to.x, to.y);
    });
}

void QtPainter::DrawImage(const NativeImage& image, const ImageDrawParams& params) {
    const auto* native = dynamic_cast<const QtNativeImage*>(&image);
    if (native == nullptr || params.dest.IsEmpty() || params.fade == 0) return;
    // The picture enters the print by its Serial, not by its pixels.
    const uint64_t print = Print(3).Add(native->Serial()).Add(params).Add(Clip()).Value();
    Paint(print, [this, native, params] {
        const Size size = native->GetSize();
        ImageDrawParams placed = params;
        // An empty source means the whole picture, and any source is clamped to the picture. For
        // example, {-5,0,20,20} on a 10×10 picture becomes {0,0,10,10}.
        if (placed.source.IsEmpty()) placed.source = {0, 0, size.cx, size.cy};
        placed.source = placed.source.Intersect({0, 0, size.cx, size.cy});
        if (placed.source.IsEmpty()) return;
        const QImage& plate = native->Plate(PlateKey::Of(placed));
        if (plate.isNull()) return;
        double opacity = params.fade / 255.0;
        // The tint level is capped at 255 and multiplies the fade: fade 128 with level 128 gives
        // an opacity of about 0.25.
        if (params.tintOn) opacity *= std::min<uint32_t>(params.tintLevel, 255) / 255.0;
        // Only the part inside the clip: Qt blends a whole picture (a
        // window's background, in threads) even where the clip hides it.
        const QPoint at(params.dest.left, params.dest.top);
        // The plate is drawn unscaled at dest's top-left, so its size is the drawn size.
        QRect target(at, plate.size());
        if (const QRect* clip = Clip()) target &= *clip;
        if (target.isEmpty()) return;
        // `part` is the visible target moved back into plate coordinates.
        const QRect part = target.translated(-at);
        m_painter.setOpacity(opacity);
        if (params.tintOn) {
            // The tinted path builds only the visible part and draws it in one call.
            m_painter.drawImage(target.topLeft(), Tinted(plate, part, params.tint));
        } else {
            ForEachBand(target, [&](const QRect& band) {
                m_painter.drawImage(band.topLeft(), plate, band.translated(-at));
            });
        }
        // Opacity is reset because the QPainter is shared by every later call.
        m_painter.setOpacity(1.0);
    });
}

void QtPainter::DrawText(const Rect& rect, std::string_view text, const FontInfo& font, Color color,
                         uint32_t format) {
    // Text at alpha kInvisibleAlpha or lower is skipped entirely.
    if (rect.IsEmpty() || text.empty() || (color >> 24) <= kInvisibleAlpha) return;
    const uint64_t print = Print(4)
                               .Add(rect)
                               .Add(text)
                               .Add(font)
                               .Add(uint64_t{format} << 32 | color)
                               .Add(Clip())
                               .Value();
    // The text is copied into the closure because a kept call may run after the caller's view is
    // gone.
    Paint(print, [this, rect, words = std::string(text), font, color, format] {
        m_painter.setPen(ToQColor(color));
        int flags = static_cast<int>(AlignmentOf(format));
        // A single-line flag overrides word break, and ellipsis applies only when not wrapping.
        const bool wrap = format & kDtWordBreak && !(format & kDtSingleLine);
        flags |= wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        QtTextLayouts::Shared().Draw(m_painter, ToQRect(rect), flags, words, font,
                                     !wrap && (format & kDtEndEllipsis), Clip());
    });
}

void QtPainter::FillEllipse(const Rect& bounds, Color color) {
    Paint(Print(5).Add(bounds).Add(uint64_t{color}).Add(Clip()).Value(), [this, bounds, color] {
        // Anti-aliasing is switched on here and left on; only DrawLine sets it per call.
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ToQColor(color));
        m_painter.drawEllipse(ToQRect(bounds));
        m_painter.setBrush(Qt::NoBrush);
    });
}

void QtPainter::DrawEllipse(const Rect& bounds, int width, Color color) {
    const uint64_t print =
        Print(6).Add(bounds).Add(static_cast<uint64_t>(width) << 32 | color).Add(Clip()).Value();
    Paint(print, [this, bounds, width, color] {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(QPen(ToQColor(color), std::max(width, 1)));
        m_painter.setBrush(Qt::NoBrush);
        // The ellipse is inset by half the pen width so the stroke stays inside `bounds`: a width
        // of 4 insets 2 on each side.
        const double inset = std::max(width, 1) / 2.0;
        m_painter.drawEllipse(QRectF(ToQRect(bounds)).adjusted(inset, inset, -inset, -inset));
    });
}

void QtPainter::FillPie(const Rect& bounds, double startDeg, double sweepDeg, Color color) {
    const uint64_t print =
        Print(7).Add(bounds).Add(startDeg).Add(sweepDeg).Add(uint64_t{color}).Add(Clip()).Value();
    Paint(print, [this, bounds, startDeg, sweepDeg, color] {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ToQColor(color));
        // Qt counts angles counter-clockwise in 1/16 degree.
        m_painter.drawPie(ToQRect(bounds), static_cast<int>(-startDeg * 16),
                          static_cast<int>(-sweepDeg * 16));
        m_painter.setBrush(Qt::NoBrush);
    });
}

void QtPainter::DrawArc(const Rect& bounds, double startDeg, double sweepDeg, int width,
                        Color color) {
    const uint64_t print = Print(8)
                               .Add(bounds)
                               .Add(startDeg)
                               .Add(sweepDeg)
                               .Add(static_cast<uint64_t>(width) << 32 | color)
                               .Add(Clip())
                               .Value();
    Paint(print, [this, bounds, startDeg, sweepDeg, width, color] {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(QPen(ToQColor(color), std::max(width, 1), Qt::SolidLine, Qt::FlatCap));
        const double inset = std::max(width, 1) / 2.0;
        m_painter.drawArc(QRectF(ToQRect(bounds)).adjusted(inset, inset, -inset, -inset),
                          static_cast<int>(-startDeg * 16), static_cast<int>(-sweepDeg * 16));
    });
}

void QtPainter::FillPolygon(std::span<const Point> points, Color color) {
    // Fewer than three points draws nothing. The points enter the print in order, so the same
    // polygon started at another vertex prints differently.
    if (points.size() < 3) return;
    QPolygon polygon;
    Print print(9);
    for (const auto& p : points) {
        polygon << QPoint(p.x, p.y);
        print.Add(Print::Pair(p.x, p.y));
    }
    Paint(print.Add(uint64_t{color}).Add(Clip()).Value(), [this, polygon, color] {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ToQColor(color));
        m_painter.drawPolygon(polygon);
        m_painter.setBrush(Qt::NoBrush);
    });
}

void QtPainter::PushClip(const Rect& rect) {
    // Intersected here and given to Qt only when something is drawn inside
    // it: most clips of a repaint hold nothing that reaches the area.
    m_clips.push_back(m_clips.empty() ? ToQRect(rect) : m_clips.back() & ToQRect(rect));
}

void QtPainter::PopClip() {
    // A pop on an empty stack is ignored. Nothing is applied here; the next drawing applies the
    // clip.
    if (!m_clips.empty()) m_clips.pop_back();
}

}  // namespace warden
