// The chart: pie slices and legend, histogram pillars and labels, and what
// it makes of values it cannot draw.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/UiFixture.h"
#include "widgets/CChartViewUI.h"

namespace warden {
namespace {

using Op = RecordingPainter::Op;

// Loads chart.xml with a factory that builds CChartViewUI for its class name. Before that it
// registers the shadow and pillar images at 8 by 8 so painting can draw them. pie and bars are the
// two charts in that layout.
class ChartView : public UiTest {
protected:
    void SetUp() override {
        host.AddImage(WARDEN_TESTDATA_DIR "/ui/shadow.png", {8, 8});
        host.AddImage(WARDEN_TESTDATA_DIR "/ui/pillar.png", {8, 8});
        m_window = &Open("chart.xml", [](std::string_view name) -> CControlUI* {
            return name == CChartViewUI::kClassName ? new CChartViewUI : nullptr;
        });
        m_pie = Chart("pie");
        m_bars = Chart("bars");
        ASSERT_NE(m_pie, nullptr);
        ASSERT_NE(m_bars, nullptr);
    }
    CChartViewUI* Chart(const char* name) {
        return static_cast<CChartViewUI*>(
            m_window->Find(name)->GetInterface(CChartViewUI::kClassName));
    }
    // Paints the whole window and keeps only the calls of one kind whose rectangle overlaps the
    // given control, which filters out other controls' drawing.
    std::vector<RecordingPainter::Call> Calls(Op op, const CControlUI* within) {
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        std::vector<RecordingPainter::Call> found;
        for (const auto& call : painter.Calls())
            if (call.op == op && within->GetPos().Intersects(call.rect)) found.push_back(call);
        return found;
    }
    // Each of the n items is worth 1, so every slice gets an equal share.
    static std::vector<ChartItem> Ones(int n) {
        std::vector<ChartItem> items;
        for (int i = 0; i < n; ++i) items.push_back({"item " + std::to_string(i), 1});
        return items;
    }

    TestWindow* m_window = nullptr;
    CChartViewUI* m_pie = nullptr;
    CChartViewUI* m_bars = nullptr;
};

TEST_F(ChartView, PieSlicesFollowTheValuesClockwiseFromZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Worked angles: the drawable values are 1, 2 and 1, a total of 4. So a starts at 0 with a 90
    // degree sweep, b follows at 90 with 180, and c starts at 270 with 90. c takes palette index
    // 5, its position in the list, not its position among the slices.
    m_pie->SetItems({{"a", 1}, {"b", 2}, {"negative", -3}, {"nan", nan}, {"inf", inf}, {"c", 1}});
    const auto slices = Calls(Op::FillPie, m_pie);
    struct Expected {
        double start, sweep;
        Color colour;
    };
    const Expected expected[] = {
        {0, 90, kChartPalette[0]}, {90, 180, kChartPalette[1]}, {270, 90, kChartPalette[5]}};
    ASSERT_EQ(slices.size(), 3u) << "values that are not positive and finite draw no slice";
    for (size_t i = 0; i < slices.size(); ++i) {
        EXPECT_DOUBLE_EQ(slices[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(slices[i].sweep, expected[i].sweep) << i;
        EXPECT_EQ(slices[i].color, expected[i].colour) << i;
    }
    // SetItems stores the negative value, at index 2, and the infinite one, at index 4, as 0.
    EXPECT_EQ(m_pie->GetItems()[2].value, 0);
    EXPECT_EQ(m_pie->GetItems()[4].value, 0);
    // The pie is a circle inside the control, left of the legend.
    const Rect& rc = m_pie->GetPos();
    EXPECT_EQ(slices[0].rect.Width(), slices[0].rect.Height());
    // The circle's height is the control's height less 10, and it ends more than 100 pixels before
    // the right edge, where the legend sits.
    EXPECT_EQ(slices[0].rect.Height(), rc.Height() - 10);
    EXPECT_LT(slices[0].rect.right, rc.right - 100);
}

TEST_F(ChartView, ColoursWrapAtItemEighteen) {
    // With 20 items the colours run out after index 17, so item 18 takes colour 0 again and item
    // 19 takes colour 1.
    m_pie->SetItems(Ones(20));
    const auto slices = Calls(Op::FillPie, m_pie);
    ASSERT_EQ(slices.size(), 20u);
    EXPECT_EQ(slices[17].color, kChartPalette[17]);
    EXPECT_EQ(slices[18].color, kChartPalette[0]);
    EXPECT_EQ(slices[19].color, kChartPalette[1]);
}

TEST_F(ChartView, APieOfNothingDrawsItsShadowAndLegendOnly) {
    m_pie->SetItems({{"zero", 0}, {"also zero", 0}});
    // A zero total draws no slice, but two ellipses and two legend texts are still drawn.
    EXPECT_TRUE(Calls(Op::FillPie, m_pie).empty());
    EXPECT_EQ(Calls(Op::FillEllipse, m_pie).size(), 2u);
    EXPECT_EQ(Calls(Op::DrawText, m_pie).size(), 2u);
    // showtext is compared case-sensitively, so the value TRUE turns the legend text off.
    m_pie->SetAttribute("showtext", "TRUE");
    EXPECT_TRUE(Calls(Op::DrawText, m_pie).empty()) << "only the exact \"true\" shows text";
}

TEST_F(ChartView, HistogramPillarsStandOnTheLabelBand) {
    m_bars->SetItems({{"<b>low</b>", 2}, {"{c #FF0000}high{/c}", 4}, {"bad", -1}});
    const auto images = Calls(Op::DrawImage, m_bars);
    const Rect& rc = m_bars->GetPos();
    // Layout worked from the control: the bottom 25 pixels are the label band, and the tallest
    // pillar fills the height above it. The gap is the width divided by 20 in whole pixels, then
    // doubled. Value 4 is the maximum, so its pillar is full height and value 2 is half. Each
    // pillar is 20 wide, and the second one starts after two gaps plus the first pillar.
    const int floor = rc.bottom - 25;
    const int height = rc.Height() - 25;
    const int gap = rc.Width() / 20 * 2;
    ASSERT_EQ(images.size(), 3u) << "the shadow, then one pillar per drawable value";
    EXPECT_EQ(images[0].rect, (Rect{rc.left, floor - 10, rc.right, floor}));
    EXPECT_EQ(images[1].rect, (Rect{rc.left + gap, floor - height / 2, rc.left + gap + 20, floor}));
    EXPECT_EQ(images[2].rect,
              (Rect{rc.left + 2 * gap + 20, floor - height, rc.left + 2 * gap + 40, floor}));
    std::vector<std::string> labels;
    for (const auto& call : Calls(Op::DrawText, m_bars)) labels.push_back(call.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"low", "high", "bad"})) << "markup stripped";
    EXPECT_EQ(Calls(Op::DrawImage, m_bars).size(), 3u) << "a zero pillar keeps the image";
}

TEST_F(ChartView, NegativeSizesCountAsZero) {
    m_bars->SetItems(Ones(3));
    // Negative sizes given through attributes are treated as zero, which removes the pillar and
    // shadow images and, in this layout, the label texts too.
    m_bars->SetAttribute("pillarimagewidth", "-20");
    m_bars->SetAttribute("shadowimageheight", "-10");
    EXPECT_TRUE(Calls(Op::DrawImage, m_bars).empty()) << "no pillars of no width, no shadow";
    EXPECT_TRUE(Calls(Op::DrawText, m_bars).empty());
}

}  // namespace
}  // namespace warden
