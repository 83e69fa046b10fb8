#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/qt/QtConvert.h"
#include "ui/qt/QtTextLayouts.h"

namespace warden {
namespace {

// The kept layout must put every glyph where QPainter::drawText puts it:
// the skin's labels look the same whether laid out once or every paint,
// in a plain pen or the all but transparent one of the key labels.
TEST(QtTextLayouts, DrawsTheSamePixelsAsDrawText) {
    const char* texts[] = {"Esc",
                           "Lighting control active",
                           "  leading",
                           "trailing  ",
                           "Point at a button to see what it does.",
                           "设备未连接",
                           "two\nlines"};
    const int flagSets[] = {Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                            Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap};
    // The last box cuts long lines on both sides but lies far enough right
    // that the cut text starts inside the picture, as the key labels do.
    const QRect boxes[] = {QRect(3, 4, 37, 23), QRect(0, 0, 190, 40), QRect(5, 7, 101, 31),
                           QRect(90, 12, 21, 15)};
    QtTextLayouts layouts;
    for (const QColor& pen : {QColor(230, 233, 239), QColor(0, 0, 0, 1)})
        for (const char* text : texts) {
            for (const int flags : flagSets) {
                for (const QRect& box : boxes) {
                    for (const int size : {11, 14, 21}) {
                        const FontInfo font{"", size, size == 14, false, false};
                        QImage expected(200, 50, QImage::Format_ARGB32_Premultiplied);
                        for (int y = 0; y < expected.height(); ++y) {
                            for (int x = 0; x < expected.width(); ++x)
                                expected.setPixel(x, y, qRgb(x, 4 * y, 255 - x));
                        }
                        const QImage background = expected;
                        {
                            QPainter painter(&expected);
                            painter.setFont(ToQFont(font));
                            painter.setPen(pen);
                            painter.drawText(
                                box, flags,
                                QString::fromUtf8(text).replace(
                                    '\n', (flags & Qt::TextWordWrap) ? QChar(QChar::LineSeparator)
                                                                     : QChar(u' ')));
                        }
                        const QRect clip(0, 0, 200, 50);
                        for (const char* pass : {"laid out", "kept"}) {
                            QImage actual = background;
                            QPainter painter(&actual);
                            painter.setClipRect(clip);
                            painter.setPen(pen);
                            layouts.Draw(painter, box, flags, text, font, false, &clip);
                            painter.end();
                            EXPECT_TRUE(actual == expected)
                                << pass << ": " << text << " flags " << flags << " size " << size
                                << " box " << box.width() << "x" << box.height();
                        }
                    }
                }
            }
        }
}

}  // namespace
}  // namespace warden
