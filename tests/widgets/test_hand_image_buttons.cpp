// The two picture buttons: the hand image over the state image, hover
// notifications, clicks, and panning a picture larger than its button.

#include <gtest/gtest.h>

#include "ui/CPaintManagerUI.h"
#include "ui/Host.h"
#include "ui/UiFixture.h"
#include "widgets/CHandImgButtonUI.h"
#include "widgets/CHandImgSelectButtonUI.h"

namespace warden {
namespace {

class HandImageButtons : public UiTest {
protected:
    void SetUp() override {
        host.AddImage(WARDEN_TESTDATA_DIR "/ui/hand.png", {40, 40});
        host.AddImage(WARDEN_TESTDATA_DIR "/ui/big.png", {300, 200});
        host.AddImage(WARDEN_TESTDATA_DIR "/ui/button.png", {16, 16});
        m_window = &Open("hand_images.xml", [](std::string_view name) -> CControlUI* {
            if (name == CHandImgButtonUI::kClassName) return new CHandImgButtonUI;
            if (name == CHandImgSelectButtonUI::kClassName) return new CHandImgSelectButtonUI;
            return nullptr;
        });
        m_hand = static_cast<CHandImgButtonUI*>(
            m_window->Find("hand")->GetInterface(CHandImgButtonUI::kClassName));
        m_pan = static_cast<CHandImgSelectButtonUI*>(
            m_window->Find("pan")->GetInterface(CHandImgSelectButtonUI::kClassName));
        ASSERT_NE(m_hand, nullptr);
        ASSERT_NE(m_pan, nullptr);
    }
    // Paints the whole window into a fresh recorder and keeps, in paint order, the DrawImage calls
    // whose rectangle intersects the control's position. A neighbour's image that overlaps the
    // control would also be counted, and the order is what lets a test tell the state image from
    // the hand image.
    std::vector<RecordingPainter::Call> ImagesIn(const CControlUI* control) {
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        std::vector<RecordingPainter::Call> images;
        for (const auto& call : painter.Calls())
            if (call.op == RecordingPainter::Op::DrawImage &&
                control->GetPos().Intersects(call.rect))
                images.push_back(call);
        return images;
    }
    // Presses inside the panned button and moves by each step in turn.
    void Pan(std::initializer_list<Point> steps) {
        Point at = Center(m_pan);
        host.MouseDown(*m_window, at);
        for (Point step : steps) {
            at = {at.x + step.x, at.y + step.y};
            host.MouseMove(*m_window, at);
        }
    }

    TestWindow* m_window = nullptr;
    CHandImgButtonUI* m_hand = nullptr;
    CHandImgSelectButtonUI* m_pan = nullptr;
};

// The state image covers the button exactly; the hand image follows at a fixed box 10 px in and 5
// px down from the button's top-left, 20 wide and 30 tall, which is not the 40x40 size of
// hand.png.
TEST_F(HandImageButtons, HandImageIsDrawnOverTheStateImageAtItsDest) {
    const auto images = ImagesIn(m_hand);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].rect, m_hand->GetPos()) << "the state image first";
    const Rect& rc = m_hand->GetPos();
    EXPECT_EQ(images[1].rect, (Rect{rc.left + 10, rc.top + 5, rc.left + 30, rc.top + 35}));
}

// Moving onto the button and then out to (390, 290) must give one enter and one leave. Clicking
// the pan button announces the hover but raises no click.
TEST_F(HandImageButtons, HoverIsAnnouncedAndAClickClicks) {
    host.MouseMove(*m_window, Center(m_hand));
    host.MouseMove(*m_window, {390, 290});
    EXPECT_EQ(m_window->Notes("msenter", "hand").size(), 1u);
    EXPECT_EQ(m_window->Notes("msleave", "hand").size(), 1u);
    host.Click(*m_window, Center(m_hand));
    EXPECT_EQ(m_window->Notes("click", "hand").size(), 1u);

    host.Click(*m_window, Center(m_pan));
    EXPECT_EQ(m_window->Notes("msenter", "pan").size(), 1u);
    EXPECT_TRUE(m_window->Notes("click", "pan").empty()) << "the panned picture never clicks";
}

// The source rectangle is the picture's top-left corner cut to 100x80. The composed image string
// carries that source, and the single draw call stretches it over the whole button.
TEST_F(HandImageButtons, APictureLargerThanTheButtonShowsItsTopLeftPart) {
    EXPECT_EQ(m_pan->GetPictureSize(), (Size{300, 200}));
    EXPECT_EQ(m_pan->GetSourceRect(), (Rect{0, 0, 100, 80}));
    EXPECT_EQ(m_pan->GetComposedImage(), "file='big.png' source='0,0,100,80'");
    const auto images = ImagesIn(m_pan);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].image_params.source, (Rect{0, 0, 100, 80}));
    EXPECT_EQ(images[0].rect, m_pan->GetPos());
}

// The steps add up on one pointer position, and dragging moves the source opposite to the pointer.
// Trace: -30 gives left 30; -500 more clamps left at 300-100 = 200; up 500 clamps top at 200-80 =
// 120; right 50 gives left 150; right 500 clamps at 0; down 500 gives top 0. Every case keeps the
// 100x80 size.
TEST_F(HandImageButtons, PanningStopsAtEveryEdgeWithItsSizeKept) {
    struct Case {
        const char* what;
        Point step;
        Rect source;
    };
    const Case cases[] = {
        {"left a little", {-30, 0}, {30, 0, 130, 80}},
        {"left past the right edge", {-500, 0}, {200, 0, 300, 80}},
        {"up past the bottom edge", {0, -500}, {200, 120, 300, 200}},
        {"right a little", {50, 0}, {150, 120, 250, 200}},
        {"right past the left edge", {500, 0}, {0, 120, 100, 200}},
        {"down past the top edge", {0, 500}, {0, 0, 100, 80}},
    };
    // Presses at the centre without moving, so the first case measures its step from the press
    // point.
    Pan({});
    Point at = Center(m_pan);
    for (const Case& c : cases) {
        at = {at.x + c.step.x, at.y + c.step.y};
        host.MouseMove(*m_window, at);
        EXPECT_EQ(m_pan->GetSourceRect(), c.source) << c.what;
    }
    // Releasing the button must end the drag.
    host.MouseUp(*m_window, at);
    EXPECT_FALSE(m_pan->IsDragging());
}

// Pans 120 px left over 60 repaints and expects the paint manager's draw-info count to stay where
// the first paint left it. Left ends at 120, inside the 0 to 200 range, so no clamping hides the
// movement.
TEST_F(HandImageButtons, PanningAddsNoImageStringsToThePaintManager) {
    RecordingPainter painter;
    // This first paint fills the cache with the initial composed image, so the baseline already
    // includes it.
    host.Paint(*m_window, painter);
    const size_t cached = m_window->Manager().GetDrawInfoCount();
    Point at = Center(m_pan);
    host.MouseDown(*m_window, at);
    for (int i = 0; i < 60; ++i) {
        at.x -= 2;
        host.MouseMove(*m_window, at);
        host.Paint(*m_window, painter);
    }
    EXPECT_EQ(m_pan->GetSourceRect().left, 120);
    EXPECT_EQ(m_window->Manager().GetDrawInfoCount(), cached);
}

// Setting a hand image that cannot be loaded updates the stored name, but the composed string and
// the drawn picture stay those of big.png, still 300x200.
TEST_F(HandImageButtons, APictureThatCannotBeLoadedLeavesTheShownOneAsItWas) {
    const std::string composed = m_pan->GetComposedImage();
    m_pan->SetAttribute("handimage", "missing.png");
    EXPECT_EQ(m_pan->GetHandImage(), "missing.png");
    EXPECT_EQ(m_pan->GetComposedImage(), composed);
    const auto images = ImagesIn(m_pan);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].image->GetSize(), (Size{300, 200}));
}

// The small button's picture fits inside it, so its composed image is the bare file name with no
// source, and a drag of 40 px either way leaves the source rectangle unchanged.
TEST_F(HandImageButtons, APictureNoLargerThanTheButtonNeverPans) {
    auto* small = static_cast<CHandImgSelectButtonUI*>(
        m_window->Find("small")->GetInterface(CHandImgSelectButtonUI::kClassName));
    EXPECT_EQ(small->GetComposedImage(), "hand.png");
    const Rect before = small->GetSourceRect();
    host.MouseDown(*m_window, Center(small));
    host.MouseMove(*m_window, {Center(small).x - 40, Center(small).y - 40});
    host.MouseMove(*m_window, {Center(small).x + 40, Center(small).y + 40});
    EXPECT_EQ(small->GetSourceRect(), before);
}

// Sending WM_ACTIVATE with wParam 0 in the middle of a drag, with no button-up, must end the drag
// and clear UISTATE_CAPTURED. A later move then leaves the source where it stopped.
TEST_F(HandImageButtons, APanCutShortByLosingTheInputEnds) {
    Pan({{-20, 0}});
    ASSERT_TRUE(m_pan->IsDragging());
    m_window->SendMessage(WM_ACTIVATE, 0, 0);
    EXPECT_FALSE(m_pan->IsDragging());
    EXPECT_EQ(m_pan->GetButtonState() & UISTATE_CAPTURED, 0u);
    const Rect kept = m_pan->GetSourceRect();
    host.MouseMove(*m_window, {Center(m_pan).x - 80, Center(m_pan).y});
    EXPECT_EQ(m_pan->GetSourceRect(), kept);
}

// The layout gives the pan button a cursor name that matches kCursorSizeAll regardless of case;
// the small button's unknown name leaves 0. The table lists each of the fourteen names with the id
// expected from GetCursor.
TEST_F(HandImageButtons, CursorNamesGiveTheFourteenSystemCursors) {
    EXPECT_EQ(m_pan->GetCursor(), kCursorSizeAll) << "names without regard to case";
    EXPECT_EQ(m_window->Find("small")->GetCursor(), 0) << "an unknown name does nothing";
    struct Case {
        const char* name;
        int id;
    };
    const Case cases[] = {{"arrow", 32512},  {"ibeam", 32513},    {"wait", 32514},
                          {"cross", 32515},  {"uparrow", 32516},  {"size", 32640},
                          {"icon", 32641},   {"sizenwse", 32642}, {"sizenesw", 32643},
                          {"sizewe", 32644}, {"sizens", 32645},   {"sizeall", 32646},
                          {"no", 32648},     {"hand", 32649}};
    for (const Case& c : cases) {
        m_pan->SetAttribute("cursor", c.name);
        EXPECT_EQ(m_pan->GetCursor(), c.id) << c.name;
    }
    // The loop leaves "hand" as the last name set, which is why hovering must set the native
    // cursor to kCursorHand.
    host.MouseMove(*m_window, Center(m_pan));
    EXPECT_EQ(host.Native(*m_window)->cursor, kCursorHand);
}

}  // namespace
}  // namespace warden
