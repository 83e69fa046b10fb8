/*
 * Draws labelled values as a pie with a side legend, or as a histogram of picture pillars over a
 * label band. SetItems clamps values through Sane, and SetAttribute fills the drawing settings
 * from the skin. DoPaint clips to the control and hands off to PaintPie or PaintHistogram, which
 * scale their pixel constants through the paint manager and draw labels through PaintLabel. A
 * histogram picture that fails to draw has its string cleared, so later paints skip it until the
 * attribute is set again.
 */
#include "widgets/CChartViewUI.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/AttributeParse.h"
#include "ui/CPaintManagerUI.h"

namespace warden {
namespace {

// Pie legend width and square, histogram label band (96-DPI pixels).
constexpr int kLegendWidth = 100;
constexpr int kLegendSquare = 18;
constexpr int kLabelBand = 25;

// NaN, infinity and -3 all become 0, while 2.5 stays 2.5.
double Sane(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

std::string StripTextMarkup(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    // Holds the character that ends the current tag, or 0 outside one. Tags do not nest, so
    // "a<b>c{x}d" gives "acd", and an unclosed "<" drops the rest of the text.
    char closing = 0;
    for (char c : text) {
        if (closing != 0) {
            if (c == closing) closing = 0;
        } else if (c == '<') {
            closing = '>';
        } else if (c == '{') {
            closing = '}';
        } else {
            plain += c;
        }
    }
    return plain;
}

std::string_view CChartViewUI::GetClass() const {
    return kClassName;
}

void* CChartViewUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CControlUI::GetInterface(name);
}

void CChartViewUI::SetItems(std::vector<ChartItem> items) {
    for (ChartItem& item : items) item.value = Sane(item.value);
    m_items = std::move(items);
    Invalidate();
}

void CChartViewUI::SetAttribute(std::string_view name, std::string_view value) {
    CControlUI::SetAttribute(name, value);
    // Skin counts: a missing, unparsable or negative value becomes 0.
    auto count = [&value] { return std::max(0, ParseInt(value).value_or(0)); };
    if (name == "view") {
        // Any other value keeps the current view.
        if (value == "pie") m_view = View::Pie;
        if (value == "histpgram") m_view = View::Histogram;
    } else if (name == "shadowimage") {
        m_shadowImage = value;
    } else if (name == "shadowimageheight") {
        m_shadowHeight = count();
    } else if (name == "pillarimage") {
        m_pillarImage = value;
    } else if (name == "pillarimagewidth") {
        m_pillarWidth = count();
    } else if (name == "showhtml") {
        m_showHtml = value == "true";
    } else if (name == "showtext") {
        m_showText = value == "true";
    } else if (name == "font") {
        m_font = ParseInt(value).value_or(-1);
    } else if (name == "textcolor") {
        if (auto c = ParseColor(value)) m_textColor = *c;
    } else {
        // Attributes the chart does not draw skip the repaint.
        return;
    }
    Invalidate();
}

void CChartViewUI::DoPaint(Painter& painter, const Rect& rcPaint) {
    if (!rcPaint.Intersects(m_rcItem)) return;
    CControlUI::DoPaint(painter, rcPaint);
    // The chart needs the manager for scaling and fonts, so without one only the control's own
    // painting is done.
    if (m_pManager == nullptr) return;
    painter.PushClip(rcPaint.Intersect(m_rcItem));
    if (m_view == View::Pie)
        PaintPie(painter);
    else
        PaintHistogram(painter);
    painter.PopClip();
}

void CChartViewUI::PaintLabel(Painter& painter, const Rect& rc, const std::string& label,
                              uint32_t format) {
    const std::string text = m_showHtml ? StripTextMarkup(label) : label;
    painter.DrawText(rc, text, m_pManager->GetFont(m_font), m_textColor, format);
}

void CChartViewUI::PaintPie(Painter& painter) {
    if (m_items.empty()) return;
    const auto& pm = *m_pManager;
    const double sum = std::accumulate(m_items.begin(), m_items.end(), 0.0,
                                       [](double s, const ChartItem& i) { return s + i.value; });
    const int legend = m_showText ? pm.Scale(kLegendWidth) : 0;
    const int square = pm.Scale(kLegendSquare);
    const int gap = pm.Scale(10);
    // At 96 DPI, a 300x200 control with text gives legend 100 and gap 10, so a = 190, b = 190 and
    // diameter 190; the pie then sits 5 pixels in from the top left.
    const int a = GetWidth() - (legend + gap);
    const int b = GetHeight() - gap;
    const int diameter = std::max(0, std::min(a, b));
    const int x0 = m_rcItem.left + (a - diameter) / 2 + gap / 2;
    const int y0 = m_rcItem.top + (b - diameter) / 2 + gap / 2;
    const int n = static_cast<int>(m_items.size());
    // The legend column is centred on the pie's height but never starts above top + gap/2. Three
    // rows of 18 plus 4 take 66, so the column starts (190-66)/2 = 62 below the top.
    int legendTop =
        std::max(m_rcItem.top + gap / 2, m_rcItem.top + (b - n * square - n * pm.Scale(4)) / 2);

    const int outer = pm.Scale(4);
    const int inner = pm.Scale(1);
    // Two translucent rings, 4 and 1 scaled pixels wide, are painted under the slices as a border.
    painter.FillEllipse({x0 - outer, y0 - outer, x0 + diameter + outer, y0 + diameter + outer},
                        0x1E1E1E1Eu);
    painter.FillEllipse({x0 - inner, y0 - inner, x0 + diameter + inner, y0 + diameter + inner},
                        0x64646464u);
    const Rect pie{x0, y0, x0 + diameter, y0 + diameter};
    double angle = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Color colour = kChartPalette[i % kChartPalette.size()];
        if (sum > 0) {
            // Slices start at angle 0 and follow each other, so values 1 and 3 give sweeps of 90
            // and 270. With a zero sum no slice is drawn, but the legend still is.
            const double sweep = m_items[i].value / sum * 360.0;
            if (sweep > 0) painter.FillPie(pie, angle, sweep, colour);
            angle += sweep;
        }
        if (!m_showText) continue;
        const int x = x0 + diameter + gap;
        const Rect row{x, legendTop, x + legend + square, legendTop + square};
        // A row outside the control is skipped, yet legendTop still advances so later rows keep
        // their places.
        if (row.Intersects(m_rcItem)) {
            painter.FillRect({x, legendTop, x + square, legendTop + square}, colour);
            PaintLabel(painter, {x + square + pm.Scale(5), legendTop, row.right, row.bottom},
                       m_items[i].label, kDtLeft | kDtVCenter | kDtSingleLine);
        }
        legendTop += square + pm.Scale(4);
    }
}

void CChartViewUI::PaintHistogram(Painter& painter) {
    const auto& pm = *m_pManager;
    const int band = m_showText ? pm.Scale(kLabelBand) : 0;
    const int bottom = m_rcItem.bottom - band;
    if (!m_shadowImage.empty()) {
        const Rect shadow{m_rcItem.left, bottom - pm.Scale(m_shadowHeight), m_rcItem.right, bottom};
        // A picture that cannot be drawn is not tried again; a shadow of no
        // height is simply not drawn.
        if (!shadow.IsEmpty() &&
            !m_pManager->DrawImageString(painter, shadow, shadow, m_shadowImage))
            m_shadowImage.clear();
    }
    const int pillar = pm.Scale(m_pillarWidth);
    if (m_items.empty() || pillar <= 0) return;
    const double largest =
        std::max_element(m_items.begin(), m_items.end(), [](const auto& l, const auto& r) {
            return l.value < r.value;
        })->value;
    const int height = GetHeight() - band;
    // The division is done first: width 400 with 20-pixel pillars gives gap 40, so pillars start
    // at 40, 100 and 160 from the left edge.
    const int gap = GetWidth() / pillar * 2;
    int x = gap;
    for (const ChartItem& item : m_items) {
        if (!m_pillarImage.empty() && largest > 0) {
            // Heights are proportional to the largest value over the space above the band, so an
            // item at half the largest value reaches half that height.
            const int top = bottom - static_cast<int>(height * item.value / largest);
            const Rect rc{m_rcItem.left + x, top, m_rcItem.left + x + pillar, bottom};
            if (!rc.IsEmpty() && !m_pManager->DrawImageString(painter, rc, rc, m_pillarImage))
                m_pillarImage.clear();
        }
        if (m_showText) {
            // Labels reach a gap to each side of the pillar. They are drawn even when no pillar
            // is, for example when every value is 0.
            PaintLabel(painter,
                       {m_rcItem.left + x - gap, bottom, m_rcItem.left + x + pillar + gap,
                        m_rcItem.bottom},
                       item.label, kDtCenter | kDtVCenter | kDtSingleLine);
        }
        x += gap + pillar;
    }
}

}  // namespace warden
