#pragma once
// Laid-out text kept between paints: QPainter::drawText(rect, flags, text)
// shapes its text again on every call; this cache lays a text out once per
// text, font, box size and flags, placed as drawText places it, and then
// only draws the glyphs. UI thread only.

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/Painter.h"

namespace warden {

class QtTextLayouts {
public:
    // The pixels of painter.drawText(box, flags, text) in `font` and the
    // painter's pen, where `flags` are alignment flags with Qt::TextSingleLine
    // or Qt::TextWordWrap; `elide` cuts a single line to the box's width
    // with an ellipsis first. `clip` is the painter's clip rectangle (null:
    // none): text whose ink lies inside it is drawn unclipped, which costs
    // Qt far less and changes no pixel.
    void Draw(QPainter& painter, const QRect& box, int flags, std::string_view text,
              const FontInfo& font, bool elide, const QRect* clip);
    // Forgets every layout (a font was added: faces may resolve otherwise).
    void Clear();
    size_t Size() const { return m_entries.size(); }

    // The cache of the UI thread's painters.
    static QtTextLayouts& Shared();

private:
    struct Key {
        std::string text;
        FontInfo font;
        int width = 0;
        int height = 0;
        int flags = 0;
        bool elide = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Placed {
        std::unique_ptr<QTextLayout> layout;
        std::vector<qreal> lineX;  // each line's offset from the box's left
        qreal y = 0;               // the first line's offset from the box's top
        bool clip = false;         // the text overflows the box
        QRect ink;                 // every pixel the glyphs touch, box-relative
        // The glyphs themselves, box-relative, drawn without the lines'
        // formatting pass when `byRuns` (a plain single line; see Draw).
        bool byRuns = false;
        std::vector<std::pair<QPointF, QGlyphRun>> runs;
    };
    using Lru = std::list<std::pair<Key, Placed>>;

    static Placed LayOut(const Key& key);

    Lru m_lru;  // most recently drawn first
    std::unordered_map<Key, Lru::iterator, KeyHash> m_entries;
};

}  // namespace warden
