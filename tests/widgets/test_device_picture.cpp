// The key buttons of a device picture and the panel that holds them: light
// preview, marks, double-click and range selection by dragging.

#include <gtest/gtest.h>

#include "devices/ILightPreview.h"
#include "ui/CPaintManagerUI.h"
#include "ui/UiFixture.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace warden {
namespace {

// Registers 40 by 40 images for light, mark and selection, then loads device_picture.xml with
// factories for the key button and select panel classes. The panel named picture holds buttons
// named key_0 to key_2 and a more deeply nested button.
class DevicePicture : public UiTest {
protected:
    void SetUp() override {
        for (const char* image : {"light.png", "mark.png", "sel.png"})
            host.AddImage(std::string(WARDEN_TESTDATA_DIR "/ui/") + image, {40, 40});
        m_window = &Open("device_picture.xml", [](std::string_view name) -> CControlUI* {
            if (name == "DeviceKeyButton") return new CDeviceKeyButtonUI;
            if (name == "SelectPanel") return new CSelectPanelUI;
            return nullptr;
        });
        m_panel =
            static_cast<CSelectPanelUI*>(m_window->Find("picture")->GetInterface("SelectPanel"));
        ASSERT_NE(m_panel, nullptr);
    }
    CDeviceKeyButtonUI* Key(int n) {
        // Returns null when no control has that name; otherwise it returns the control through its
        // key button interface.
        CControlUI* control = m_window->Find("key_" + std::to_string(n));
        return control ? static_cast<CDeviceKeyButtonUI*>(control->GetInterface("DeviceKeyButton"))
                       : nullptr;
    }
    // Images drawn over key 0, in order.
    std::vector<RecordingPainter::Call> ImagesOverKey0() {
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        std::vector<RecordingPainter::Call> images;
        for (const auto& call : painter.Calls()) {
            // Matches on the exact rectangle of key 0, so images drawn there at any other size are
            // not counted.
            if (call.op == RecordingPainter::Op::DrawImage && call.rect == Key(0)->GetPos())
                images.push_back(call);
        }
        return images;
    }
    // Presses, moves to the midpoint and then to the end, releases, and then pumps so that
    // notifications posted during the drag are delivered.
    void Drag(Point from, Point to) {
        host.MouseDown(*m_window, from);
        host.MouseMove(*m_window, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        host.MouseMove(*m_window, to);
        host.MouseUp(*m_window, to);
        host.Pump();
    }

    TestWindow* m_window = nullptr;
    CSelectPanelUI* m_panel = nullptr;
};

TEST_F(DevicePicture, ButtonsSitOverThePictureAndNameTheirKey) {
    const Rect& panel = m_panel->GetPos();
    // Key 0 sits 10 pixels in from the panel's top-left corner and is 40 by 40.
    EXPECT_EQ(Key(0)->GetPos(),
              (Rect{panel.left + 10, panel.top + 10, panel.left + 50, panel.top + 50}));
    EXPECT_EQ(Key(0)->GetToolTip(), "key name");
    EXPECT_EQ(Key(0)->GetClass(), "DeviceKeyButton");
    EXPECT_EQ(m_panel->GetClass(), "SelectPanel");
    EXPECT_NE(Key(0)->GetInterface(kLightPreviewInterface), nullptr);
}

TEST_F(DevicePicture, LightImageIsTintedWhileTheLightIsOn) {
    EXPECT_TRUE(ImagesOverKey0().empty()) << "nothing lit, no mark, not selected";
    auto* preview = static_cast<ILightPreview*>(Key(0)->GetInterface(kLightPreviewInterface));
    // Turning the light on adds one image over the key, tinted with exactly the colour and level
    // passed.
    preview->SetLightColor(0x302010, 128, true);
    auto images = ImagesOverKey0();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0].image_params.tintOn);
    EXPECT_EQ(images[0].image_params.tint, 0x302010u);
    EXPECT_EQ(images[0].image_params.tintLevel, 128u);
    Key(0)->SetKeySetImageHidden(false);
    // Draw order with all three shown: the selection image untinted, then the tinted light, then
    // the key-set mark untinted.
    Key(0)->SetRangeSelected(true);
    images = ImagesOverKey0();
    ASSERT_EQ(images.size(), 3u) << "selected, light, then the key-set mark";
    EXPECT_FALSE(images[0].image_params.tintOn);
    EXPECT_TRUE(images[1].image_params.tintOn);
    EXPECT_FALSE(images[2].image_params.tintOn);
}

TEST_F(DevicePicture, OnlyAChangedLightMarksTheButtonForRepainting) {
    auto* preview = static_cast<ILightPreview*>(Key(0)->GetInterface(kLightPreviewInterface));
    CPaintManagerUI* manager = Key(0)->GetManager();
    // The light is set once before the cases, so the first case repeats it unchanged.
    preview->SetLightColor(0x302010, 128, true);
    struct Case {
        uint32_t colour;
        uint32_t level;
        bool on;
        bool repaints;
    };
    // Each row is compared with the one before it. The same values cause no invalidation, while a
    // change of colour, level or on flag causes exactly one. The last row repeats the fourth, so
    // it does nothing.
    const Case cases[] = {{0x302010, 128, true, false},
                          {0x302011, 128, true, true},
                          {0x302011, 129, true, true},
                          {0x302011, 129, false, true},
                          {0x302011, 129, false, false}};
    for (const Case& c : cases) {
        // Counts invalidations on the manager rather than paints, so the check does not depend on
        // a paint taking place.
        const uint64_t before = manager->GetInvalidateCount();
        preview->SetLightColor(c.colour, c.level, c.on);
        EXPECT_EQ(manager->GetInvalidateCount() - before, c.repaints ? 1u : 0u)
            << std::hex << c.colour << " " << c.level << " " << c.on;
    }
}

TEST_F(DevicePicture, DoubleClickInsideRaisesDbclick) {
    host.DoubleClick(*m_window, Center(Key(1)));
    host.Pump();
    EXPECT_EQ(m_window->Notes("dbclick", "key_1").size(), 1u);
    // A disabled button raises no dbclick notification, even though the double-click lands on it.
    Key(2)->SetEnabled(false);
    host.DoubleClick(*m_window, Center(Key(2)));
    host.Pump();
    EXPECT_TRUE(m_window->Notes("dbclick", "key_2").empty()) << "a disabled button swallows it";
}

TEST_F(DevicePicture, DragSelectsTheKeysItCrosses) {
    const Rect& panel = m_panel->GetPos();
    // The drag from near the panel's top-left covers keys 0 and 1 but stops short of key 2.
    Drag({panel.left + 5, panel.top + 5}, {panel.left + 120, panel.top + 60});
    EXPECT_TRUE(Key(0)->IsRangeSelected());
    EXPECT_TRUE(Key(1)->IsRangeSelected());
    EXPECT_FALSE(Key(2)->IsRangeSelected());
    EXPECT_EQ(m_window->Notes(kMsgTypeSelectEnd, "picture").size(), 1u);

    // A drag of no height selects nothing and still reports its end.
    Drag({panel.left + 5, panel.top + 150}, {panel.left + 280, panel.top + 150});
    // Keys 0 and 1 from the earlier drag are cleared, so each drag replaces the selection rather
    // than adding to it.
    EXPECT_FALSE(Key(0)->IsRangeSelected());
    EXPECT_FALSE(Key(1)->IsRangeSelected());
    EXPECT_EQ(m_window->Notes(kMsgTypeSelectEnd, "picture").size(), 2u);

    // A plain click changes nothing and reports nothing.
    Key(2)->SetRangeSelected(true);
    host.Click(*m_window, {panel.left + 150, panel.top + 180});
    host.Pump();
    // Key 2 was selected directly, so it still being selected shows the click cleared nothing.
    EXPECT_TRUE(Key(2)->IsRangeSelected());
    EXPECT_EQ(m_window->Notes(kMsgTypeSelectEnd, "picture").size(), 2u);
}

TEST_F(DevicePicture, OnlyDirectKeyButtonChildrenAreTouched) {
    auto* nested =
        static_cast<CDeviceKeyButtonUI*>(m_window->Find("nested")->GetInterface("DeviceKeyButton"));
    ASSERT_NE(nested, nullptr);
    nested->SetRangeSelected(true);
    const Rect& panel = m_panel->GetPos();
    // A drag across the whole panel selects every direct key button.
    Drag({panel.left + 1, panel.top + 1}, {panel.right - 1, panel.bottom - 1});
    EXPECT_TRUE(Key(0)->IsRangeSelected());
    EXPECT_TRUE(Key(2)->IsRangeSelected());
    EXPECT_TRUE(nested->IsRangeSelected()) << "nested deeper: left as it was";
    // This tiny drag overlaps none of the direct keys, so they are all cleared, while the nested
    // button keeps its state.
    Drag({panel.left + 1, panel.top + 1}, {panel.left + 2, panel.top + 2});
    EXPECT_FALSE(Key(0)->IsRangeSelected()) << "no overlap any more";
    EXPECT_TRUE(nested->IsRangeSelected());
}

TEST_F(DevicePicture, TheDragRectangleIsShownWhileDragging) {
    const Rect& panel = m_panel->GetPos();
    // The drag runs from bottom-right to top-left, so the expected rectangle checks that the drawn
    // one is normalised, with left before right and top before bottom.
    const Point from{panel.left + 120, panel.top + 90};
    const Point to{panel.left + 20, panel.top + 30};
    host.MouseDown(*m_window, from);
    host.MouseMove(*m_window, to);
    // Collects only fills in the panel's selection colour, so other fills in the window do not
    // count.
    auto fills = [&] {
        RecordingPainter painter;
        host.Paint(*m_window, painter);
        std::vector<Rect> found;
        for (const auto& call : painter.Calls())
            if (call.op == RecordingPainter::Op::FillRect &&
                call.color == CSelectPanelUI::kSelectionFill)
                found.push_back(call.rect);
        return found;
    };
    EXPECT_EQ(fills(), (std::vector<Rect>{{to.x, to.y, from.x, from.y}})) << "normalised";
    // The top byte of kSelectionFill is its alpha.
    EXPECT_EQ(CSelectPanelUI::kSelectionFill >> 24, 0x33u) << "translucent";
    host.MouseUp(*m_window, to);
    host.Pump();
    // After the release the rectangle is no longer drawn.
    EXPECT_TRUE(fills().empty());
}

TEST_F(DevicePicture, ADragCutShortSelectsAndSendsNothing) {
    Key(2)->SetRangeSelected(true);
    const Rect& panel = m_panel->GetPos();
    host.MouseDown(*m_window, {panel.left + 5, panel.top + 5});
    host.MouseMove(*m_window, {panel.left + 120, panel.top + 60});
    ASSERT_TRUE(m_panel->IsDragging());
    // WM_ACTIVATE with a zero wParam, which Windows uses for deactivation, ends the drag before
    // the mouse is released.
    m_window->SendMessage(WM_ACTIVATE, 0, 0);
    host.Pump();
    EXPECT_FALSE(m_panel->IsDragging());
    host.MouseUp(*m_window, {panel.left + 120, panel.top + 60});
    host.Pump();
    // The release that comes after the cut-short drag neither selects key 0 nor clears key 2, and
    // no select-end note is sent.
    EXPECT_FALSE(Key(0)->IsRangeSelected());
    EXPECT_TRUE(Key(2)->IsRangeSelected());
    EXPECT_TRUE(m_window->Notes(kMsgTypeSelectEnd, "picture").empty());
}

}  // namespace
}  // namespace warden
