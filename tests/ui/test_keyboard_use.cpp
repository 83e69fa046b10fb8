// Using the controls from the keyboard: Tab order and the focus ring,
// sliders and the colour palette by keys, and what a window that loses the
// input does to a drag or a held key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiFixture.h"
#include "ui/controls/CColorPaletteUI.h"
#include "ui/controls/CSliderUI.h"

namespace warden {
namespace {

// The fixture opens keyboard_use.xml and reaches the slider and palette through GetInterface. The
// asserts stop every test if either lookup yields null.
class KeyboardUse : public UiTest {
protected:
    void SetUp() override {
        m_window = &Open("keyboard_use.xml");
        m_slider = static_cast<CSliderUI*>(m_window->Find("slider")->GetInterface("Slider"));
        m_palette =
            static_cast<CColorPaletteUI*>(m_window->Find("palette")->GetInterface("ColorPalette"));
        ASSERT_NE(m_slider, nullptr);
        ASSERT_NE(m_palette, nullptr);
    }
    // Key sends a single key message and then pumps the host, so queued work runs before the test
    // reads any state. Several downs with no up in between act as auto-repeat.
    void Key(uint32_t vk, bool down) {
        m_window->SendMessage(down ? WM_KEYDOWN : WM_KEYUP, vk, 0);
        host.Pump();
    }
    // The window loses the input (another window was activated).
    void Deactivate() {
        // In Win32, WM_ACTIVATE with wParam 0 (WA_INACTIVE) tells the window it has lost
        // activation.
        m_window->SendMessage(WM_ACTIVATE, 0, 0);
        host.Pump();
    }
    std::string Focused() {
        CControlUI* focus = m_window->Manager().GetFocus();
        // An empty name means nothing has focus.
        return focus ? focus->GetName() : "";
    }
    size_t Count(const char* type, const char* sender) {
        return m_window->Notes(type, sender).size();
    }
    // Rings paints the window into a recorder and keeps only the rectangles drawn in the
    // focus-ring colour.
    std::vector<RecordingPainter::Call> Rings() {
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        std::vector<RecordingPainter::Call> rings;
        for (const auto& call : painter.Calls())
            if (call.op == RecordingPainter::Op::DrawRect &&
                call.color == CPaintManagerUI::kFocusRingColor)
                rings.push_back(call);
        return rings;
    }

    TestWindow* m_window = nullptr;
    CSliderUI* m_slider = nullptr;
    CColorPaletteUI* m_palette = nullptr;
};

TEST_F(KeyboardUse, TabWalksVisibleEnabledStopsInTreeOrderBothWays) {
    std::vector<std::string> forward;
    for (int i = 0; i < 5; ++i) {
        Key(VK_TAB, true);
        Key(VK_TAB, false);
        forward.push_back(Focused());
    }
    // label is skipped because it is no stop, and the fifth Tab wraps back to first.
    EXPECT_EQ(forward, (std::vector<std::string>{"first", "slider", "edit", "palette", "first"}));

    // The backward presses are key-downs only. SetKeyDown makes Shift read as held, so Tab from
    // first walks back through palette, edit and slider.
    host.SetKeyDown(VK_SHIFT, true);
    std::vector<std::string> backward;
    for (int i = 0; i < 3; ++i) {
        Key(VK_TAB, true);
        backward.push_back(Focused());
    }
    host.SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(backward, (std::vector<std::string>{"palette", "edit", "slider"}));
}

TEST_F(KeyboardUse, TabFromAControlThatIsNoStopGoesToTheNextStop) {
    m_window->Manager().SetFocus(m_window->Find("label"));
    Key(VK_TAB, true);
    EXPECT_EQ(Focused(), "slider");
}

using TabScroll = UiTest;

TEST_F(TabScroll, AStopBelowTheFoldIsScrolledIntoView) {
    TestWindow& window = Open("tab_scroll.xml");
    auto& manager = window.Manager();
    const Rect box = window.Find("box")->GetPos();
    // Four forward moves land on b3, and positions are read only after a paint. b3 must then lie
    // inside box, so the box has scrolled; wrapping to b0 scrolls it back to the top.
    for (int i = 0; i < 4; ++i) manager.MoveFocus(false);
    ASSERT_EQ(manager.GetFocus(), window.Find("b3"));
    RecordingPainter painter;
    host.Paint(window, painter);
    const Rect shown = window.Find("b3")->GetPos();
    EXPECT_LE(shown.bottom, box.bottom);
    EXPECT_GE(shown.top, box.top);
    manager.MoveFocus(false);  // b4
    manager.MoveFocus(false);  // back to b0, at the top
    host.Paint(window, painter);
    EXPECT_EQ(window.Find("b0")->GetPos().top, box.top);
}

TEST_F(KeyboardUse, FocusRingShowsAfterKeysAndGoesWithTheMouse) {
    // No ring is shown before any key; the first Tab puts one ring exactly on first's rectangle.
    EXPECT_TRUE(Rings().empty());
    Key(VK_TAB, true);
    auto rings = Rings();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].rect, m_window->Find("first")->GetPos());

    // A click focuses without a ring; the next key brings it back.
    host.Click(*m_window, Center(m_window->Find("edit")));
    EXPECT_EQ(Focused(), "edit");
    EXPECT_TRUE(Rings().empty());
    // After the mouse put focus on edit, Tab moves it on to palette and the ring comes back around
    // it.
    Key(VK_TAB, true);
    rings = Rings();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].rect, m_palette->GetPos());
}

TEST_F(KeyboardUse, SliderKeysMoveByStepPageAndToTheEnds) {
    struct Case {
        uint32_t key;
        int expected;
    };
    // From 50, the arrows step by 1, Page Up and Page Down by 10, and Home and End jump to 0 and
    // 100. The value is reset before each key so every key is measured on its own.
    const Case cases[] = {{VK_RIGHT, 51}, {VK_UP, 51},   {VK_LEFT, 49}, {VK_DOWN, 49},
                          {VK_PRIOR, 60}, {VK_NEXT, 40}, {VK_HOME, 0},  {VK_END, 100}};
    m_slider->SetFocus();
    for (const Case& c : cases) {
        m_slider->SetValue(50);
        Key(c.key, true);
        Key(c.key, false);
        EXPECT_EQ(m_slider->GetValue(), c.expected) << "key " << c.key;
    }
}

TEST_F(KeyboardUse, AHeldSliderKeyMovesPerRepeatAndCommitsOncePerRelease) {
    m_slider->SetFocus();
    // Each of the four repeated downs moves the slider by 1 and raises movevaluechanged. The one
    // release commits 50 to 54 as a single valuechanged.
    for (int repeat = 0; repeat < 4; ++repeat) Key(VK_RIGHT, true);
    EXPECT_EQ(Count("movevaluechanged", "slider"), 4u);
    EXPECT_EQ(Count("valuechanged", "slider"), 0u);
    Key(VK_RIGHT, false);
    EXPECT_EQ(m_slider->GetValue(), 54);
    EXPECT_EQ(Count("valuechanged", "slider"), 1u);

    // A key that moves nothing (already at the end) writes nothing.
    Key(VK_END, true);
    Key(VK_END, false);
    EXPECT_EQ(Count("valuechanged", "slider"), 2u);
    Key(VK_END, true);
    Key(VK_END, false);
    // Five moves are the four repeats plus the first End, which went from 54 to 100. The second
    // End, already at 100, adds neither a move nor a commit.
    EXPECT_EQ(Count("movevaluechanged", "slider"), 5u);
    EXPECT_EQ(Count("valuechanged", "slider"), 2u);
}

TEST_F(KeyboardUse, AHeldSliderKeyCommitsWhenTheWindowLosesTheInput) {
    m_slider->SetFocus();
    // Two repeated downs take 50 to 48. Deactivation commits them, and the key-up that comes later
    // adds no second commit.
    Key(VK_LEFT, true);
    Key(VK_LEFT, true);
    Deactivate();
    EXPECT_EQ(m_slider->GetValue(), 48);
    EXPECT_EQ(Count("valuechanged", "slider"), 1u) << "no key-up will come";
    Key(VK_LEFT, false);
    EXPECT_EQ(Count("valuechanged", "slider"), 1u);
}

TEST_F(KeyboardUse, SliderDragCutShortReturnsToItsValueAndSendsNothing) {
    const Rect& rc = m_slider->GetPos();
    const int y = (rc.top + rc.bottom) / 2;
    // The drag from near the left end to near the right pushes the value above 80. Deactivation
    // puts it back to 50 and releases the capture, so the later move and release neither change it
    // nor raise valuechanged.
    host.MouseDown(*m_window, {rc.left + 10, y});
    host.MouseMove(*m_window, {rc.right - 10, y});
    ASSERT_GT(m_slider->GetValue(), 80);
    Deactivate();
    EXPECT_EQ(m_slider->GetValue(), 50);
    EXPECT_FALSE(host.Native(*m_window)->captured);
    host.MouseMove(*m_window, {rc.left + 30, y});
    host.MouseUp(*m_window, {rc.left + 30, y});
    EXPECT_EQ(m_slider->GetValue(), 50) << "the pointer no longer moves it";
    EXPECT_EQ(Count("valuechanged", "slider"), 0u);
}

TEST_F(KeyboardUse, PaletteColoursRoundTripThroughHueSaturationAndBrightness) {
    // Each colour must read back exactly as it was set, including grey, black and white.
    const Color colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF22D3EEu, 0xFF0F1115u,
                             0xFF808080u, 0xFFFFFFFFu, 0xFF000000u, 0xFF123456u, 0xFFFEDCBAu};
    for (Color colour : colours) {
        m_palette->SetSelectColor(colour);
        EXPECT_EQ(m_palette->GetSelectColor(), colour) << std::hex << colour;
    }
    // The alpha byte is dropped: 0x00336699 reads back as 0xFF336699.
    m_palette->SetSelectColor(0x00336699u);
    EXPECT_EQ(m_palette->GetSelectColor(), 0xFF336699u) << "alpha is ignored";
}

TEST_F(KeyboardUse, PaletteKeysMoveHueSaturationBrightnessAndReportOnRelease) {
    struct Case {
        uint32_t key;
        Color expected;
    };
    // From pure red at half saturation and full brightness.
    const Case cases[] = {
        {VK_RIGHT, 0xFFFF8B80u},  // hue 5 degrees
        {VK_UP, 0xFFFF7373u},     // saturation + 0.05
        {VK_DOWN, 0xFFFF8D8Du},   // saturation - 0.05
        {VK_NEXT, 0xFFF27A7Au},   // brightness 0.95
    };
    m_palette->SetFocus();
    size_t reports = 0;
    for (const Case& c : cases) {
        // Every case starts again from the same colour, and colorchanged is raised only on the
        // key's release, one report per case.
        m_palette->SetSelectColor(0xFFFF8080u);
        Key(c.key, true);
        EXPECT_EQ(Count("colorchanged", "palette"), reports) << "not before the release";
        Key(c.key, false);
        EXPECT_EQ(Count("colorchanged", "palette"), ++reports);
        EXPECT_EQ(m_palette->GetSelectColor(), c.expected) << "key " << c.key;
    }
    // Already at full brightness: Page Up changes and reports nothing.
    m_palette->SetSelectColor(0xFFFF8080u);
    Key(VK_PRIOR, true);
    Key(VK_PRIOR, false);
    EXPECT_EQ(Count("colorchanged", "palette"), reports);
}

TEST_F(KeyboardUse, PaletteDragCutShortKeepsItsColourAndSendsNothing) {
    // The drag changes the colour, but deactivation restores the one set before it, and the later
    // release reports nothing.
    m_palette->SetSelectColor(0xFF22D3EEu);
    const Rect& rc = m_palette->GetPos();
    host.MouseDown(*m_window, {rc.left + 5, rc.top + 5});
    host.MouseMove(*m_window, {rc.left + 50, rc.top + 60});
    ASSERT_NE(m_palette->GetSelectColor(), 0xFF22D3EEu);
    Deactivate();
    EXPECT_EQ(m_palette->GetSelectColor(), 0xFF22D3EEu);
    host.MouseUp(*m_window, {rc.left + 50, rc.top + 60});
    EXPECT_EQ(Count("colorchanged", "palette"), 0u);
}

}  // namespace
}  // namespace warden
