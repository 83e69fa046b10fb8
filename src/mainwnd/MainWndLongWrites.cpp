// The devices' long writes as the window shows them: the progress overlay
// while any runs, and the outcome of those the user asked for.

#include "mainwnd/CMainWnd.h"
#include "platform/Trace.h"
#include "ui/controls/CControlUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {

namespace {

constexpr std::string_view kProgressOverlay = "setting_progress";
constexpr std::string_view kWriteFailedKey = "message_text_7";

}  // namespace

void CMainWnd::ShowProgress(bool shown) {
    if (CControlUI* progress = m_pm.FindControl(kProgressOverlay)) progress->SetVisible(shown);
}

void CMainWnd::OnLongWrite(const LongWriteEvent& event) {
    switch (event.phase) {
        case LongWritePhase::Started:
            ++m_longWritesRunning;
            break;
        case LongWritePhase::Finished:
            if (m_longWritesRunning > 0) --m_longWritesRunning;
            break;
        case LongWritePhase::Dropped:
            break;
    }
    ShowProgress(m_longWritesRunning > 0);
    if (event.phase == LongWritePhase::Started) return;
    Trace("long write %d (parts %u) ended with %d\n", static_cast<int>(event.kind), event.parts,
          event.result);
    if (event.result == kLongWriteDone || !event.tellUser) return;
    // n > 0: the macro image did not fit and nothing of it was sent; the
    // user learns it as a failed write (the skin has no text for the count).
    CMsgWnd::MessageBox(GetHWND(), "", kWriteFailedKey, GetScale(), true,
                        CMsgWnd::Buttons::ConfirmOnly);
}

}  // namespace warden
