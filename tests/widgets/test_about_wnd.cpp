/*
 * Checks the about window, which opens modally over the skin fixture's owner. Each test queues an
 * answer with AnswerWith before calling CAboutWnd::Open. Open returns only once the window's modal
 * loop ends, so the answer runs inside that loop to inspect, click or close the window. The tests
 * cover the version label, the window size, the owner being disabled while open, the handle
 * clearing on close, refusal of a second open, closing by system command or Escape without posting
 * quit, and the maximise and restore buttons swapping.
 */
#include <gtest/gtest.h>

#include "ui/MessageQueue.h"
#include "widgets/CAboutWnd.h"
#include "widgets/SkinFixture.h"

namespace warden {
namespace {

class AboutWndTest : public test::SkinTest {};

TEST_F(AboutWndTest, ShowsTheVersionAfterTheLanguageText) {
    std::string version;
    Rect rect;
    bool ownerDisabled = false;
    AnswerWith([&] {
        CAboutWnd* about = FindOpen<CAboutWnd>();
        ASSERT_NE(about, nullptr);
        version = about->GetPaintManager().FindControl("software_ver_label")->GetText();
        rect = about->GetWindowRect();
        // Read inside the loop, because the owner is disabled only while the about window is open.
        ownerDisabled = !m_host.Native(*m_owner)->enabled;
        EXPECT_TRUE(ClickControl(*about, "closebtn"));
    });
    EXPECT_TRUE(CAboutWnd::Open(m_owner->GetHWND(), "1.2.3"));
    EXPECT_EQ(version, "Software version 1.2.3");
    EXPECT_EQ(rect.Width(), 800);
    EXPECT_EQ(rect.Height(), 572);
    EXPECT_TRUE(ownerDisabled);
    // Once Open returns, the stored handle is back to zero, so a later Open can create the window
    // again.
    EXPECT_EQ(CAboutWnd::OpenHandle(), 0u);
    EXPECT_TRUE(m_owner->GetHWND() != 0) << "closing the about window leaves the owner";
}

TEST_F(AboutWndTest, OpeningItAgainWhileOpenDoesNothing) {
    bool secondOpened = true;
    size_t windows = 0;
    AnswerWith([&] {
        secondOpened = CAboutWnd::Open(m_owner->GetHWND(), "again");
        windows = m_host.Windows().size();
        FindOpen<CAboutWnd>()->Close(IDOK);
    });
    EXPECT_TRUE(CAboutWnd::Open(m_owner->GetHWND(), "1"));
    EXPECT_FALSE(secondOpened);
    // Two windows are the owner and the single about window, which shows that the second Open
    // created nothing.
    EXPECT_EQ(windows, 2u);
}

TEST_F(AboutWndTest, SystemCloseAndEscapeCloseOnlyTheAboutWindow) {
    for (const bool escape : {false, true}) {
        AnswerWith([&] {
            CAboutWnd* about = FindOpen<CAboutWnd>();
            if (escape) {
                m_host.KeyDown(*about, VK_ESCAPE);
            } else {
                about->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            }
        });
        EXPECT_TRUE(CAboutWnd::Open(m_owner->GetHWND(), "1"));
        EXPECT_FALSE(MessageQueue::Instance().IsQuitPosted());
        EXPECT_NE(m_owner->GetHWND(), 0u);
    }
}

TEST_F(AboutWndTest, MaximiseSwapsTheTitleButtons) {
    bool maxShown = true;
    bool restoreShown = false;
    AnswerWith([&] {
        CAboutWnd* about = FindOpen<CAboutWnd>();
        // The max button is made visible first, because ClickControl refuses hidden controls.
        about->GetPaintManager().FindControl("maxbtn")->SetVisible(true);
        ClickControl(*about, "maxbtn");
        maxShown = about->GetPaintManager().FindControl("maxbtn")->IsVisible();
        restoreShown = about->GetPaintManager().FindControl("restorebtn")->IsVisible();
        about->Close(IDOK);
    });
    CAboutWnd::Open(m_owner->GetHWND(), "1");
    EXPECT_FALSE(maxShown);
    EXPECT_TRUE(restoreShown);
}

}  // namespace
}  // namespace warden
