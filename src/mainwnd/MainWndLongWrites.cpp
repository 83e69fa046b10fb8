// The devices' long writes as the window shows them: the progress overlay
// while any runs, and the outcome of those the user asked for; the queued
// writes of the profile files, flushed at unplug and exit, their failures
// shown.

#include <array>

#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/MainWndMessages.h"
#include "panels/CDeviceOptionUI.h"
#include "platform/QueuedFileWriter.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/CResourceManager.h"
#include "ui/WindowMessageTarget.h"
#include "ui/controls/CControlUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {

namespace {

constexpr std::string_view kProgressOverlay = "setting_progress";
constexpr std::string_view kWriteFailedKey = "message_text_7";
constexpr std::string_view kMacrosTooBigKey = "message_text_16";
constexpr std::string_view kFileWriteFailedKey = "profile_write_failed_text";
// The key panel's buttons that stay enabled while edits are not on the device.
constexpr std::array<std::string_view, 3> kKeyPanelButtons{"key_butt_keysave", "key_butt_keycancel",
                                                           "key_butt_prosave"};

void DisableKeyPanelButtons(COrmandelUSBDevice& page) {
    page.ForEach([](CControlUI* control) {
        for (const std::string_view name : kKeyPanelButtons) {
            if (control->GetName() == name) control->SetEnabled(false);
        }
        return false;
    });
}

}  // namespace

void CMainWnd::ShowProgress(bool shown) {
    if (CControlUI* progress = m_pm.FindControl(kProgressOverlay)) progress->SetVisible(shown);
}

void CMainWnd::OnLongWrite(WParam serial, const LongWriteEvent& event) {
    if (m_longWriteObserver) {
        const CDeviceOptionUI* entry = CDeviceOptionUI::FromSerial(serial);
        m_longWriteObserver(entry != nullptr ? entry->GetDevice() : nullptr, event);
    }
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
    if (!event.tellUser) return;
    if (event.result == kLongWriteDone) {
        const CDeviceOptionUI* entry = CDeviceOptionUI::FromSerial(serial);
        COrmandelUSBDevice* device = entry != nullptr ? entry->GetDevice() : nullptr;
        if (device != nullptr && event.kind == LongWrite::Profile && (event.parts & kWriteKeys))
            DisableKeyPanelButtons(*device);
        return;
    }
    if (event.result > 0) {
        // The translation carries the count as "%d"; it is filled, never
        // used as a format.
        const std::string text =
            FillCount(CResourceManager::GetInstance().GetText(kMacrosTooBigKey), event.result);
        CMsgWnd::MessageBox(GetHWND(), "", text, GetScale(), false, CMsgWnd::Buttons::ConfirmOnly);
        return;
    }
    CMsgWnd::MessageBox(GetHWND(), "", kWriteFailedKey, GetScale(), true,
                        CMsgWnd::Buttons::ConfirmOnly);
}

void CMainWnd::WatchFileWrites(bool watch) {
    if (!watch) {
        FileWrites().SetFailureReporter(nullptr);
        return;
    }
    // By handle: a post to a window that is gone is dropped.
    FileWrites().SetFailureReporter(
        [target = WindowMessageTarget(GetHWND())](const std::filesystem::path&) mutable {
            target.Post(mainwnd::kMsgFileWriteFailed, 0, 0);
        });
}

void CMainWnd::OnFileWriteFailed() {
    // One box at a time: failures that come while it is open are the same news.
    if (m_fileFailureShown) return;
    m_fileFailureShown = true;
    CMsgWnd::MessageBox(GetHWND(), "", kFileWriteFailedKey, GetScale(), true,
                        CMsgWnd::Buttons::ConfirmOnly);
    m_fileFailureShown = false;
}

}  // namespace warden
