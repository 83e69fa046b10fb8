#pragma once
// A pie or histogram chart of labelled values. Items come from SetItems;
// a value that is negative or not a finite number counts as 0, and so does
// a negative pillar width or shadow height. UI thread.

#include <array>
#include <string>
#include <vector>

#include "ui/controls/CControlUI.h"

namespace warden {

struct ChartItem {
    std::string label;
    double value = 0;
};

// The colours of items 0 to 17, again from the start for item 18 on.
inline constexpr std::array<Color, 18> kChartPalette{
    0xFF3F96F5u, 0xFFFF5A01u, 0xFF6AF4C0u, 0xFFF5EA6Au, 0xFFFC7B97u, 0xFFA2F53Fu,
    0xFF9D90FCu, 0xFFD290FCu, 0xFF7FB0CBu, 0xFFF4C471u, 0xFFA2C285u, 0xFFBD1717u,
    0xFFBD17B3u, 0xFF6117BDu, 0xFF172BBDu, 0xFF12884Cu, 0xFF887912u, 0xFF882612u,
};

class CChartViewUI : public CControlUI {
public:
    static constexpr std::string_view kClassName = "ChartView";
    enum class View { Pie, Histogram };

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // Replaces the items (and repaints).
    void SetItems(std::vector<ChartItem> items);
    const std::vector<ChartItem>& GetItems() const { return m_items; }
    View GetView() const { return m_view; }

    // "view" ("pie", "histpgram"), "shadowimage", "shadowimageheight",
    // "pillarimage", "pillarimagewidth", "showhtml", "showtext", "font" and
    // "textcolor" (black unless given), names as written; every attribute
    // also goes to the control first.
    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoPaint(Painter& painter, const Rect& rcPaint) override;

private:
    void PaintPie(Painter& painter);
    void PaintHistogram(Painter& painter);
    void PaintLabel(Painter& painter, const Rect& rc, const std::string& label, uint32_t format);

    std::vector<ChartItem> m_items;
    View m_view = View::Pie;
    std::string m_shadowImage;
    int m_shadowHeight = 0;
    std::string m_pillarImage;
    int m_pillarWidth = 0;
    bool m_showHtml = false;
    bool m_showText = true;
    int m_font = -1;
    Color m_textColor = 0xFF000000u;
};

// `text` without DuiLib's markup: tags in <...> and {...} are dropped.
std::string StripTextMarkup(std::string_view text);

}  // namespace warden
