// Every custom widget and the shared control styles on one page, painted by
// the Qt host as a person sees them: lit keys, a drag in progress, a panned
// picture, both charts, list rows and a focused slider with its ring. With
// WARDEN_SCREENSHOT_DIR set the picture is kept there as widget-gallery.png.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/MessageQueue.h"
#include "ui/WindowImplBase.h"
#include "ui/controls/CColorPaletteUI.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/CListUI.h"
#include "ui/qt/QtHost.h"
#include "widgets/CChartViewUI.h"
#include "widgets/CCloudShareListItemUI.h"
#include "widgets/CComboEditContainerElementUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CHandImgButtonUI.h"
#include "widgets/CHandImgSelectButtonUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/CWndUI.h"

namespace warden {
namespace {

// Window that builds the custom controls from the gallery layout; Find returns nullptr when a name
// is missing and otherwise the control's GetInterface result.
class GalleryWindow : public WindowImplBase {
public:
    CControlUI* CreateControl(std::string_view name) override {
        if (name == "SelectPanel") return new CSelectPanelUI;
        if (name == "DeviceKeyButton") return new CDeviceKeyButtonUI;
        if (name == CHandImgButtonUI::kClassName) return new CHandImgButtonUI;
        if (name == CHandImgSelectButtonUI::kClassName) return new CHandImgSelectButtonUI;
        if (name == CChartViewUI::kClassName) return new CChartViewUI;
        if (name == CWndUI::kClassName) return new CWndUI;
        if (name == CComboEditContainerElementUI::kClassName)
            return new CComboEditContainerElementUI;
        if (name == CCloudShareListItemUI::kClassName) return new CCloudShareListItemUI;
        return nullptr;
    }
    CPaintManagerUI& Manager() { return m_pm; }
    template <typename T>
    T* Find(std::string_view name, std::string_view interface) {
        CControlUI* control = m_pm.FindControl(name);
        return control ? static_cast<T*>(control->GetInterface(interface)) : nullptr;
    }
    // Every mouse message is sent with MK_LBUTTON held and the point packed into the lParam, so
    // this serves for down, move and up alike.
    void Mouse(uint32_t message, Point pt) {
        SendMessage(message, MK_LBUTTON, MakeLParam(pt.x, pt.y));
    }

protected:
    std::string GetWindowClassName() const override { return "Gallery"; }
    std::string GetSkinFile() override { return WARDEN_TESTDATA_DIR "/ui/widget_gallery.xml"; }
};

class WidgetGallery : public ::testing::Test {
protected:
    // The host is installed before anything builds a window, and the resource path is set before
    // main.xml is read.
    void SetUp() override {
        SetHost(&m_host);
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        // The shared styles come with the main window's layout.
        CDialogBuilder builder;
        m_styles.AttachDialog(builder.Create("main.xml", nullptr, &m_styles));
    }
    // Queued messages are dispatched while the host is still installed.
    void TearDown() override {
        MessageQueue::Instance().DispatchPending();
        SetHost(nullptr);
    }
    static QColor At(const QImage& picture, Point pt) { return QColor(picture.pixel(pt.x, pt.y)); }

    QtHost m_host;
    CPaintManagerUI m_styles;
};

// Lights six keys with the listed colours, shows key_0's key-set image and range-selects key_7.
// Also fills both charts and sets the palette colour. Writes text into the two list rows and
// selects the second row.
void Fill(GalleryWindow& window) {
    const struct {
        const char* key;
        uint32_t colour;  // red in the low byte
    } lit[] = {{"key_0", 0x0000FF}, {"key_1", 0x00A5FF}, {"key_2", 0x00FFFF},
               {"key_3", 0x00FF00}, {"key_4", 0xEED322}, {"key_5", 0xFF00AA}};
    for (const auto& l : lit)
        window.Find<CDeviceKeyButtonUI>(l.key, "DeviceKeyButton")
            ->SetLightColor(l.colour, 255, true);
    window.Find<CDeviceKeyButtonUI>("key_0", "DeviceKeyButton")->SetKeySetImageHidden(false);
    window.Find<CDeviceKeyButtonUI>("key_7", "DeviceKeyButton")->SetRangeSelected(true);

    window.Find<CChartViewUI>("pie", CChartViewUI::kClassName)
        ->SetItems({{"Keys", 42}, {"Macros", 23}, {"Lights", 18}, {"DPI", 11}, {"Other", 6}});
    window.Find<CChartViewUI>("bars", CChartViewUI::kClassName)
        ->SetItems({{"<b>Mon</b>", 3}, {"Tue", 5}, {"Wed", 2}});
    window.Find<CColorPaletteUI>("palette", "ColorPalette")->SetSelectColor(0xFF22D3EEu);

    const struct {
        const char* row;
        const char* name;
        const char* detail;
        const char* delay;
    } rows[] = {{"row_0", "Macro 1", "3 keys", "50"}, {"row_1", "Macro 2", "8 keys", "120"}};
    for (const auto& r : rows) {
        auto* row = window.Find<CComboEditContainerElementUI>(
            r.row, CComboEditContainerElementUI::kClassName);
        row->GetText1()->SetText(r.name);
        row->GetText2()->SetText(r.detail);
        row->GetDelayEdit()->SetText(r.delay);
    }
    window.Find<CListUI>("rows", "List")->SelectItem(1);
}

TEST_F(WidgetGallery, EveryWidgetIsDrawnInThePalette) {
    GalleryWindow window;
    ASSERT_NE(window.Create(0, "gallery", 0x86000000u, 0, 0, 0, 960, 600), 0u);
    // An early render before the input steps, so that the GetPos calls below read laid-out
    // rectangles.
    QtHost::RenderWindow(window.GetNative());
    Fill(window);

    // Pan the picture button, then leave a selection drag open.
    const Rect pan = window.Manager().FindControl("hand_pan")->GetPos();
    const Point grab{(pan.left + pan.right) / 2, (pan.top + pan.bottom) / 2};
    // The pan is released at once, but the selection drag from (150,150) to (64,64) inside the
    // picture is left open until after the render, so the tint is captured.
    window.Mouse(WM_LBUTTONDOWN, grab);
    window.Mouse(WM_MOUSEMOVE, {grab.x - 40, grab.y - 30});
    window.Mouse(WM_LBUTTONUP, {grab.x - 40, grab.y - 30});
    const Rect panel = window.Manager().FindControl("picture")->GetPos();
    const Point from{panel.left + 150, panel.top + 150};
    const Point to{panel.left + 64, panel.top + 64};
    window.Mouse(WM_LBUTTONDOWN, from);
    window.Mouse(WM_MOUSEMOVE, to);
    // Tab from the unchecked box lands on the slider and shows its ring.
    window.Manager().SetFocus(window.Manager().FindControl("check_off"));
    ASSERT_TRUE(window.Manager().MoveFocus(false));
    ASSERT_EQ(window.Manager().GetFocus(), window.Manager().FindControl("slider"));

    // The picture is a copy, so it can still be checked after the window is destroyed.
    const QImage picture = QtHost::RenderWindow(window.GetNative());
    window.Mouse(WM_LBUTTONUP, to);
    window.DestroyWindow();
    ASSERT_FALSE(picture.isNull());
    if (const char* folder = std::getenv("WARDEN_SCREENSHOT_DIR"))
        picture.save(QString::fromStdString(std::string(folder) + "/widget-gallery.png"));

    EXPECT_EQ(picture.size(), QSize(960, 600));
    // The pixel at (5,5) is taken as the page background.
    const QColor background = At(picture, {5, 5});
    EXPECT_EQ(background, QColor(0x0F, 0x11, 0x15));
    // The ring is the accent colour at the slider's left edge.
    const Rect slider = window.Manager().FindControl("slider")->GetPos();
    EXPECT_EQ(At(picture, {slider.left, (slider.top + slider.bottom) / 2}),
              QColor(0x22, 0xD3, 0xEE));
    // Inside the drag rectangle the picture is tinted towards the accent.
    const QColor tinted = At(picture, {to.x + 5, from.y - 5});
    const QColor outside = At(picture, {from.x + 20, from.y - 5});
    EXPECT_GT(tinted.blue() - tinted.red(), outside.blue() - outside.red());
    // The pie's first slice, right of its centre, is the first chart colour.
    const Rect pie = window.Manager().FindControl("pie")->GetPos();
    // The pie is drawn in a box 110 px narrower and 10 px shorter than the control, inset 5 px and
    // centred. Example: a 400x250 control gives diameter min(290, 240) = 240 and a centre at left
    // + 25 + 5 + 120 = left + 150. The sample is a quarter diameter right of the centre and 2 px
    // below it.
    const int diameter = std::min(pie.Width() - 110, pie.Height() - 10);
    const Point centre{pie.left + (pie.Width() - 110 - diameter) / 2 + 5 + diameter / 2,
                       pie.top + (pie.Height() - 10 - diameter) / 2 + 5 + diameter / 2};
    EXPECT_EQ(At(picture, {centre.x + diameter / 4, centre.y + 2}).rgb(),
              QColor::fromRgba(kChartPalette[0]).rgb());
}

}  // namespace
}  // namespace warden
