/*
 * Holds the chosen color as hue (0 to 360) and as saturation and brightness (0 to 1), and builds
 * the selected color from them. In the field, x gives the hue and y the saturation, with full
 * saturation at the top; in the bar along the bottom, x gives the brightness. A mouse drag moves
 * the values through TrackPoint and sends "colorchanged" once, on release. Arrow and page keys
 * change the values step by step and notify on key-up or focus loss. A lost capture keeps key
 * changes but undoes an unfinished drag.
 */
#include "ui/controls/CColorPaletteUI.h"

#include <algorithm>
#include <cmath>

#include "ui/AttributeParse.h"
#include "ui/CPaintManagerUI.h"

namespace warden {
namespace {

constexpr int kCell = 6;  // size of one painted swatch
// One key press: 1/72 of the hue circle, 1/20 of saturation or brightness.
constexpr double kHueStep = 5.0;
constexpr double kLevelStep = 0.05;

// Converts to opaque ARGB through six 60-degree sectors. Negative hues clamp to 0, and 360 wraps
// to 0. Example: h=90, s=1, v=1 gives sector 1 and f=0.5, so q=0.5, r=0.5, g=1, b=0. After
// rounding this is 0xFF80FF00.
Color HsvToColor(double h, double s, double v) {
    h = std::fmod(std::max(0.0, h), 360.0) / 60.0;
    int sector = static_cast<int>(h);
    double f = h - sector;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        case 5:
            r = v;
            g = p;
            b = q;
            break;
        default:
            break;
    }
    // Each channel is clamped to 0..1 before it is scaled and rounded, so rounding error cannot
    // spill into the next byte.
    auto byte = [](double x) {
        return static_cast<Color>(std::lround(std::clamp(x, 0.0, 1.0) * 255));
    };
    return 0xFF000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

std::string_view CColorPaletteUI::GetClass() const {
    return "ColorPalette";
}

void* CColorPaletteUI::GetInterface(std::string_view name) {
    return name == "ColorPalette" ? this : CControlUI::GetInterface(name);
}

Color CColorPaletteUI::GetSelectColor() const {
    return HsvToColor(m_hue, m_saturation, m_brightness);
}

// The inverse of HsvToColor. Alpha is ignored, and no notification is sent. For a grey (delta 0)
// the hue keeps its old value. Example: 0xFF8000 gives r=1, g=0.5, b=0, so the hue is 30, the
// saturation 1 and the brightness 1.
void CColorPaletteUI::SetSelectColor(Color color) {
    double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
           b = (color & 0xFF) / 255.0;
    double maxc = std::max({r, g, b}), minc = std::min({r, g, b}), delta = maxc - minc;
    m_brightness = maxc;
    m_saturation = maxc > 0 ? delta / maxc : 0;
    if (delta > 0) {
        double h = maxc == r   ? (g - b) / delta
                   : maxc == g ? 2 + (b - r) / delta
                               : 4 + (r - g) / delta;
        m_hue = std::fmod(h * 60 + 360, 360);
    }
    Invalidate();
}

Rect CColorPaletteUI::PalletRect() const {
    int bar = m_pManager ? m_pManager->Scale(m_barHeight) : m_barHeight;
    // A positive palletheight with a manager is scaled. Otherwise the field fills the item less
    // the bar and 4 more pixels: item height 100 with an unscaled bar of 12 gives 84. The result
    // is clamped to the item height.
    int pallet = m_palletHeight > 0 && m_pManager ? m_pManager->Scale(m_palletHeight)
                                                  : m_rcItem.Height() - bar - 4;
    return {m_rcItem.left, m_rcItem.top, m_rcItem.right,
            m_rcItem.top + std::clamp(pallet, 0, m_rcItem.Height())};
}

Rect CColorPaletteUI::BarRect() const {
    // The bar sits at the bottom of the item and never starts above the item's top.
    int bar = m_pManager ? m_pManager->Scale(m_barHeight) : m_barHeight;
    return {m_rcItem.left, std::max(m_rcItem.top, m_rcItem.bottom - bar), m_rcItem.right,
            m_rcItem.bottom};
}

// The mapping is linear and clamped, so dragging outside pins the value at the edge. Example: in a
// field 180 wide, x 45 past the left edge gives hue 90. An empty rect leaves the values unchanged.
void CColorPaletteUI::TrackPoint(Point pt) {
    if (m_drag == Drag::Pallet) {
        Rect rc = PalletRect();
        if (rc.IsEmpty()) return;
        m_hue = 360.0 * std::clamp(pt.x - rc.left, 0, rc.Width()) / rc.Width();
        m_saturation =
            1.0 - static_cast<double>(std::clamp(pt.y - rc.top, 0, rc.Height())) / rc.Height();
    } else if (m_drag == Drag::Bar) {
        Rect rc = BarRect();
        if (rc.IsEmpty()) return;
        m_brightness = static_cast<double>(std::clamp(pt.x - rc.left, 0, rc.Width())) / rc.Width();
    }
    Invalidate();
}

// With apply false it only reports whether the key is a step key; key-up uses this. Hue is clamped
// at 0 and 360, not wrapped. m_keyChanged is set only when a value really moved, so holding Left
// at hue 0 marks nothing.
bool CColorPaletteUI::StepForKey(uint32_t key, bool apply) {
    double hue = m_hue, saturation = m_saturation, brightness = m_brightness;
    switch (key) {
        case VK_LEFT:
            hue = std::max(0.0, hue - kHueStep);
            break;
        case VK_RIGHT:
            hue = std::min(360.0, hue + kHueStep);
            break;
        case VK_UP:
            saturation = std::min(1.0, saturation + kLevelStep);
            break;
        case VK_DOWN:
            saturation = std::max(0.0, saturation - kLevelStep);
            break;
        case VK_PRIOR:
            brightness = std::min(1.0, brightness + kLevelStep);
            break;
        case VK_NEXT:
            brightness = std::max(0.0, brightness - kLevelStep);
            break;
        default:
            return false;
    }
    if (!apply) return true;
    if (hue != m_hue || saturation != m_saturation || brightness != m_brightness) {
        m_hue = hue;
        m_saturation = saturation;
        m_brightness = brightness;
        m_keyChanged = true;
        Invalidate();
    }
    return true;
}

// One notification covers a whole run of key steps.
void CColorPaletteUI::CommitKeyChange() {
    if (!m_keyChanged) return;
    m_keyChanged = false;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_COLORCHANGED);
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_KEYDOWN:
            if (IsEnabled() && IsKeyboardEnabled() && StepForKey(event.chKey, true)) return;
            break;
        case UIEVENT_KEYUP:
            if (!StepForKey(event.chKey, false)) break;
            CommitKeyChange();
            return;
        case UIEVENT_KILLFOCUS:
            CommitKeyChange();
            break;
        // The key change is committed first, so it survives. An unfinished drag is put back to the
        // values saved at the press, with no notification.
        case UIEVENT_CAPTURELOST:
            CommitKeyChange();
            if (m_drag != Drag::None) {
                m_drag = Drag::None;
                m_hue = m_atPress.hue;
                m_saturation = m_atPress.saturation;
                m_brightness = m_atPress.brightness;
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONDOWN:
            if (!IsEnabled()) return;
            // The values are saved before tracking. A press outside both areas leaves m_drag
            // unchanged, so normally TrackPoint only repaints.
            m_atPress = {m_hue, m_saturation, m_brightness};
            if (PalletRect().Contains(event.ptMouse))
                m_drag = Drag::Pallet;
            else if (BarRect().Contains(event.ptMouse))
                m_drag = Drag::Bar;
            TrackPoint(event.ptMouse);
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_drag != Drag::None) TrackPoint(event.ptMouse);
            return;
        case UIEVENT_BUTTONUP:
            if (m_drag == Drag::None) return;
            TrackPoint(event.ptMouse);
            m_drag = Drag::None;
            // The notification is sent once per drag, even when the values ended where they began.
            if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_COLORCHANGED);
            return;
        default:
            break;
    }
    CControlUI::DoEvent(event);
}

void CColorPaletteUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "palletheight") {
        // Negative or unparsable sizes are ignored. A palletheight of 0 makes PalletRect size the
        // field itself.
        if (auto v = ParseInt(value); v && *v >= 0) m_palletHeight = *v;
    } else if (name == "barheight") {
        if (auto v = ParseInt(value); v && *v >= 0) m_barHeight = *v;
    } else if (name == "thumbimage") {
        m_sThumbImage = value;
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CColorPaletteUI::PaintStatusImage(Painter& painter) {
    Rect pallet = PalletRect();
    // Swatches are kCell pixels, and the last row and column are trimmed to the rect. max(1, ...)
    // keeps the division valid for a flat field. The field uses the current brightness; the bar
    // below uses the current hue and saturation.
    for (int y = pallet.top; y < pallet.bottom; y += kCell) {
        double s = 1.0 - static_cast<double>(y - pallet.top) / std::max(1, pallet.Height());
        for (int x = pallet.left; x < pallet.right; x += kCell) {
            double h = 360.0 * (x - pallet.left) / std::max(1, pallet.Width());
            painter.FillRect(
                {x, y, std::min(x + kCell, pallet.right), std::min(y + kCell, pallet.bottom)},
                HsvToColor(h, s, m_brightness));
        }
    }
    Rect bar = BarRect();
    for (int x = bar.left; x < bar.right; x += kCell) {
        double v = static_cast<double>(x - bar.left) / std::max(1, bar.Width());
        painter.FillRect({x, bar.top, std::min(x + kCell, bar.right), bar.bottom},
                         HsvToColor(m_hue, m_saturation, v));
    }
    // Thumbs: a ring on the field, a mark on the bar.
    int tx = pallet.left + static_cast<int>(m_hue / 360.0 * pallet.Width());
    int ty = pallet.top + static_cast<int>((1.0 - m_saturation) * pallet.Height());
    Rect ring{tx - 4, ty - 4, tx + 4, ty + 4};
    if (m_sThumbImage.empty() || !m_pManager ||
        !m_pManager->DrawImageString(painter, ring, ring, m_sThumbImage))
        painter.DrawEllipse(ring, 1, 0xFFFFFFFFu);
    // A 2-pixel black mark at the current brightness.
    int bx = bar.left + static_cast<int>(m_brightness * bar.Width());
    painter.FillRect({bx - 1, bar.top, bx + 1, bar.bottom}, 0xFF000000u);
}

}  // namespace warden
