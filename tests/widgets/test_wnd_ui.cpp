// The control that keeps a native window over its place in a layout.

#include <gtest/gtest.h>

#include "ui/UiFixture.h"
#include "widgets/CWndUI.h"

namespace warden {
namespace {

// Client that ignores every message and paints nothing.
class NoClient : public NativeWindowClient {
public:
    LResult OnNativeMessage(uint32_t, WParam, LParam) override { return 0; }
    void OnNativePaint(Painter&, const Rect&) override {}
};

class WndUI : public UiTest {
protected:
    void SetUp() override {
        m_window = &Open("wnd_host.xml", [](std::string_view name) -> CControlUI* {
            return name == CWndUI::kClassName ? new CWndUI : nullptr;
        });
        m_slot = static_cast<CWndUI*>(m_window->Find("slot")->GetInterface(CWndUI::kClassName));
        ASSERT_NE(m_slot, nullptr);
        // With the window at (100,50), the hosted window's expected rect (110,70,490,170) is the
        // control's client rect (10,20,390,120) shifted by that origin.
        host.Native(*m_window)->SetRect({100, 50, 500, 350});
    }
    TestWindow* m_window = nullptr;
    CWndUI* m_slot = nullptr;
};

// With nothing attached, toggling visibility and painting create no extra native window; only the
// main one exists.
TEST_F(WndUI, HostsNothingUntilAWindowIsAttached) {
    EXPECT_EQ(m_slot->GetHosted(), nullptr);
    m_slot->SetVisible(false);
    m_slot->SetVisible(true);
    RecordingPainter painter;
    host.Paint(*m_window, painter);
    EXPECT_EQ(host.Windows().size(), 1u);
}

TEST_F(WndUI, TheHostedWindowFollowsTheControlOnTheScreen) {
    NoClient client;
    auto hosted = host.CreateNativeWindow(client, {});
    m_slot->Attach(hosted.get());
    auto* native = static_cast<TestHost::Window*>(hosted.get());
    EXPECT_EQ(native->rect, (Rect{110, 70, 490, 170})) << "the control, offset by its window";
    EXPECT_TRUE(native->visible);
    EXPECT_FALSE(native->active) << "placed without activation";

    // The new fixed height takes effect at the next paint: bottom becomes 70 + 60 = 130.
    m_slot->SetFixedHeight(60);
    RecordingPainter painter;
    host.Paint(*m_window, painter);
    EXPECT_EQ(native->rect, (Rect{110, 70, 490, 130}));
    m_slot->SetVisible(false);
    EXPECT_FALSE(native->visible);
    m_slot->SetVisible(true);
    EXPECT_TRUE(native->visible);
    // Detaches before `hosted` is destroyed at the end of the test, so the slot is not left
    // pointing at a freed window.
    m_slot->Attach(nullptr);
}

}  // namespace
}  // namespace warden
