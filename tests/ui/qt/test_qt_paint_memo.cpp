#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>

#include "ui/qt/QtNativeImage.h"
#include "ui/qt/QtPaintMemo.h"
#include "ui/qt/QtPainter.h"

namespace warden {
namespace {

const std::string kCells = std::string(WARDEN_SOURCE_DIR) + "/tests/ui/qt/data/cells.svg";

// One frame of a preview's area: a background, a picture and a label that
// mostly stay, and three tinted lights that change.
struct Frame {
    Color background = 0xFF202830u;
    std::array<uint32_t, 3> tints{};
    size_t lights = 3;
};

class QtPaintMemoTest : public ::testing::Test {
protected:
    static constexpr QRect kArea{4, 4, 52, 30};

    QtPaintMemoTest()
        : m_cells(QtNativeImage::Load(kCells)),
          m_memoBuffer(60, 40, QImage::Format_ARGB32_Premultiplied) {
        m_memoBuffer.fill(Qt::black);
    }

    void Draw(Painter& p, const Frame& frame) const {
        p.FillRect(FromArea(), frame.background);
        p.PushClip({8, 6, 50, 30});
        ImageDrawParams picture;
        picture.dest = {6, 6, 54, 22};
        picture.fade = 200;
        p.DrawImage(*m_cells, picture);
        p.DrawText({8, 20, 50, 34}, "Pad", FontInfo{"DejaVu Sans", 10}, 0xFFFFFFFFu, kDtCenter);
        p.PopClip();
        for (size_t i = 0; i < frame.lights; ++i) {
            const int left = 8 + static_cast<int>(i) * 14;
            p.PushClip({left, 24, left + 12, 32});
            ImageDrawParams light;
            light.dest = {left, 24, left + 12, 32};
            light.tintOn = true;
            light.tint = frame.tints[i];
            light.tintLevel = 180;
            p.DrawImage(*m_cells, light);
            p.PopClip();
        }
    }
    static Rect FromArea() {
        return {kArea.left(), kArea.top(), kArea.right() + 1, kArea.bottom() + 1};
    }

    // Paints `frame` into the kept buffer through the memo, and into a new
    // buffer without it; the two must hold the same pixels.
    void PaintAndCompare(const Frame& frame) {
        {
            QPainter qpainter(&m_memoBuffer);
            QtPainter painter(qpainter, &m_memo);
            painter.BeginArea(m_memoBuffer, kArea);
            Draw(painter, frame);
            painter.EndArea();
        }
        QImage expected(m_memoBuffer.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        {
            QPainter qpainter(&expected);
            QtPainter painter(qpainter);
            Draw(painter, frame);
        }
        EXPECT_EQ(m_memoBuffer, expected);
    }

    std::shared_ptr<const QtNativeImage> m_cells;
    QImage m_memoBuffer;
    QtPaintMemo m_memo;
};

TEST_F(QtPaintMemoTest, PutsBackWhatStaysAndDrawsWhatChanged) {
    ASSERT_TRUE(m_cells);
    for (uint32_t step = 0; step < 6; ++step) {
        PaintAndCompare({0xFF202830u, {0x0000FFu + step * 0x30, 0x00FF00u, 0xFF0000u + step}});
    }
    // From the third frame on, the background, picture and label are put back.
    EXPECT_GE(m_memo.CallsSaved(), 3u * 3);
}

TEST_F(QtPaintMemoTest, ADifferentBackgroundOrFewerCallsAreDrawnAgain) {
    ASSERT_TRUE(m_cells);
    const std::array<Frame, 8> frames{{
        {0xFF202830u, {1, 2, 3}},
        {0xFF202830u, {4, 5, 6}},
        {0xFF202830u, {7, 8, 9}},
        {0xFF402020u, {7, 8, 10}},  // the background changed
        {0xFF402020u, {7, 8, 10}},  // the same frame again
        {0xFF402020u, {7, 8, 10}},
        {0xFF402020u, {7, 8, 10}, 1},  // two lights went out
        {0xFF202830u, {1, 2, 3}},
    }};
    for (const Frame& frame : frames) PaintAndCompare(frame);
}

}  // namespace
}  // namespace warden
