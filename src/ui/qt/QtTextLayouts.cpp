/*
 * Caches laid-out text for QtPainter. Draw looks up a key of text, font, box size, flags and elide
 * in a hash map that points into a most-recent-first list, moves each hit to the front and evicts
 * the list's tail once kMaxLayouts is reached. LayOut builds each entry once, placing lines as
 * drawText does: whole-pixel line tops, alignment offsets, an overflow flag and the ink rectangle.
 * Draw then paints glyph runs directly for plain single lines, or each QTextLine otherwise,
 * changing the QPainter's clip around the drawing and restoring it afterwards.
 */
#include "ui/qt/QtTextLayouts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextOption>
#include <cmath>
#include <functional>

#include "ui/qt/QtConvert.h"

namespace warden {
namespace {

// Every label of a few windows fits many times over.
constexpr size_t kMaxLayouts = 1024;

size_t Combine(size_t seed, size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Line breaks and tabs as drawText treats them: a single line turns breaks
// into spaces, wrapped text into line separators.
QString Prepared(QString prepared, bool wrap) {
    const QChar lineBreak = wrap ? QChar(QChar::LineSeparator) : QChar(u' ');
    for (QChar& c : prepared) {
        // Each character is replaced on its own, so "a\r\nb" as a single line becomes "a" followed
        // by two spaces and "b".
        if (c == u'\r' || c == u'\n') c = lineBreak;
    }
    return prepared;
}

}  // namespace

size_t QtTextLayouts::KeyHash::operator()(const Key& key) const {
    size_t seed = std::hash<std::string>{}(key.text);
    seed = Combine(seed, std::hash<std::string>{}(key.font.face));
    // The size is shifted left by three to make room for the bold, underline and italic bits.
    seed = Combine(seed, static_cast<size_t>(key.font.size) << 3 | key.font.bold << 2 |
                             key.font.underline << 1 | key.font.italic);
    seed = Combine(seed, static_cast<size_t>(key.width) << 32 | static_cast<uint32_t>(key.height));
    return Combine(seed, static_cast<size_t>(key.flags) << 1 | key.elide);
}

QtTextLayouts& QtTextLayouts::Shared() {
    static QtTextLayouts layouts;
    return layouts;
}

void QtTextLayouts::Clear() {
    m_entries.clear();
    m_lru.clear();
}

// Lines, their heights and offsets as QPainter::drawText computes them, so
// that the glyphs land on the same pixels.
QtTextLayouts::Placed QtTextLayouts::LayOut(const Key& key) {
    const bool wrap = key.flags & Qt::TextWordWrap;
    const QFont font = ToQFont(key.font);
    QString text = ToQString(key.text);
    // Elision happens before line breaks are replaced and is measured with integer metrics against
    // the box width.
    if (key.elide) text = QFontMetrics(font).elidedText(text, Qt::ElideRight, key.width);
    text = Prepared(std::move(text), wrap);

    Placed placed;
    placed.layout = std::make_unique<QTextLayout>(text, font);
    QTextLayout& layout = *placed.layout;
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setAlignment(Qt::AlignLeft);
    // Single lines count trailing spaces in their width, so right and centre alignment include
    // them.
    if (!wrap) option.setFlags(QTextOption::IncludeTrailingSpaces);
    const QFontMetricsF metrics(font);
    if (text.contains(u'\t'))
        option.setTabStopDistance(qRound(metrics.horizontalAdvance(u'x') * 8));
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal lineWidth = wrap ? std::max(0, key.width) : 0x01000000;
    const qreal leading = metrics.leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        // Lines start on whole pixels.
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        // Lines below the box are never seen.
        if (height >= key.height) break;
    }
    layout.endLayout();

    if (key.flags & Qt::AlignBottom) {
        // The block's vertical offset comes from its total height and is negative when the text is
        // taller than the box.
        placed.y = key.height - height;
    } else if (key.flags & Qt::AlignVCenter) {
        placed.y = (key.height - height) / 2;
    }
    qreal x = 0;
    if (key.flags & Qt::AlignRight) {
        // This horizontal offset uses the widest line and serves only the overflow test; each line
        // gets its own offset from its advance below.
        x = key.width - width;
    } else if (key.flags & Qt::AlignHCenter) {
        x = (key.width - width) / 2;
    }
    placed.clip = !QRectF(0, 0, key.width, key.height).contains(QRectF(x, placed.y, width, height));
    // Glyph runs give drawText's pixels for one plain line; wrapped or
    // decorated text goes through its lines.
    placed.byRuns = !wrap && !key.font.underline;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const qreal advance = layout.lineAt(i).horizontalAdvance();
        qreal lineX = 0;
        if (key.flags & Qt::AlignRight) {
            lineX = key.width - advance;
        } else if (key.flags & Qt::AlignHCenter) {
            lineX = (key.width - advance) / 2;
        }
        placed.lineX.push_back(lineX);
        QRectF ink;
        for (const QGlyphRun& run : layout.lineAt(i).glyphRuns()) {
            ink |= run.boundingRect();
            if (placed.byRuns) placed.runs.emplace_back(QPointF(lineX, placed.y), run);
        }
        // A pixel more on each side for anti-aliasing.
        const QRect pixels = ink.translated(lineX, placed.y).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (!ink.isEmpty()) placed.ink |= pixels;
    }
    return placed;
}

void QtTextLayouts::Draw(QPainter& painter, const QRect& box, int flags, std::string_view text,
                         const FontInfo& font, bool elide, const QRect* clip) {
    Key key{std::string(text), font, box.width(), box.height(), flags, elide};
    auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        // splice moves the hit to the front without copying, and the iterator stored in the map
        // stays valid.
        m_lru.splice(m_lru.begin(), m_lru, found->second);
    } else {
        if (m_lru.size() >= kMaxLayouts) {
            // The tail is evicted before the new entry goes in, by erasing its key from the map
            // and then the list node.
            m_entries.erase(m_lru.back().first);
            m_lru.pop_back();
        }
        Placed placed = LayOut(key);
        m_lru.emplace_front(key, std::move(placed));
        // The key is moved only after its copy has been placed in the list node.
        found = m_entries.emplace(std::move(key), m_lru.begin()).first;
    }
    const Placed& placed = found->second->second;
    // The caller's clip is dropped only when the text does not overflow its box and all of its ink
    // lies inside that clip; it is set back afterwards.
    const bool unclipped =
        clip != nullptr && !placed.clip && clip->contains(placed.ink.translated(box.topLeft()));
    if (unclipped) painter.setClipping(false);
    if (placed.clip) {
        // save and restore undo the box intersection without disturbing the caller's clip.
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    // A line that starts left of or above the device's origin is placed by
    // drawText with another rounding: it goes through its line.
    const bool byRuns = placed.byRuns && !placed.runs.empty() &&
                        box.x() + placed.runs.front().first.x() >= 0 && box.y() + placed.y >= 0;
    if (byRuns) {
        for (const auto& [at, run] : placed.runs) painter.drawGlyphRun(box.topLeft() + at, run);
    } else {
        for (int i = 0; i < placed.layout->lineCount(); ++i) {
            placed.layout->lineAt(i).draw(
                &painter,
                QPointF(box.x() + placed.lineX[static_cast<size_t>(i)], box.y() + placed.y));
        }
    }
    if (placed.clip) painter.restore();
    if (unclipped) painter.setClipRect(*clip);
}

}  // namespace warden
