// The settings window's update list: one item per row handed over, moved
// through its states by the workers' reports, the user's choices and the
// relay message of a firmware tool.

#include <algorithm>

#include "platform/Folders.h"
#include "platform/Trace.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "update/CSetWnd.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDownload.h"
#include "update/UpdateTimeFile.h"
#include "widgets/CMsgWnd.h"

namespace warden {
namespace {

// The frame of the row under the pointer.
constexpr Color kHotFrame = 0xFF2B3A4A;

// What an item shows before (or without) an answer.
UpdateResult Placeholder(const UpdateCheckRow& row) {
    // Device rows take the product's secondName and LocalVersionText of their version; other rows
    // take the application's own name and version text.
    const bool device = row.product->type == kUpdateTypeDevice;
    UpdateResult result;
    result.status = kUpdateCurrent;
    result.name = device ? row.product->secondName : folders::kProductName;
    result.localVersionText =
        device ? LocalVersionText(row.localVersion, true) : ApplicationVersionText();
    return result;
}

}  // namespace

// Only update items are collected, so an index counts update items alone. BuildItems adds them in
// row order, so item i belongs to row i.
std::vector<CUpdateInfoListItemUI*> CSetWnd::Items() const {
    std::vector<CUpdateInfoListItemUI*> items;
    if (m_list == nullptr) return items;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        if (auto* item = dynamic_cast<CUpdateInfoListItemUI*>(m_list->GetItemAt(i))) {
            items.push_back(item);
        }
    }
    return items;
}

CUpdateInfoListItemUI* CSetWnd::Item(int index) const {
    const std::vector<CUpdateInfoListItemUI*> items = Items();
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)]
                                                                : nullptr;
}

// Rebuilds the three per-row vectors, so that index i in m_results, m_fileNames and m_failed
// refers to row i and item i.
void CSetWnd::BuildItems() {
    m_results.clear();
    m_fileNames.clear();
    m_failed.assign(m_options.rows.size(), false);
    if (m_list == nullptr) return;
    m_list->RemoveAll();
    for (const UpdateCheckRow& row : m_options.rows) {
        const UpdateResult placeholder = Placeholder(row);
        auto* item = new CUpdateInfoListItemUI();
        item->SetBorderColor(kHotFrame);
        m_list->Add(item);
        item->SetProductName(placeholder.name);
        item->SetInstalledVersion(placeholder.localVersionText);
        item->SetNewVersion({});
        // Not known until the service answers.
        item->SetState(kItemUnchecked);
        item->EnableCheck(false);
        m_results.push_back(placeholder);
        // The file name is first derived from the placeholder name with no path. OnChecked
        // recomputes it from the answer.
        m_fileNames.push_back(DownloadFileName(placeholder.name, {}));
    }
}

void CSetWnd::TakeReports() {
    // The whole outbox is taken at once, oldest first. Each report's index is an item index, and
    // CheckDone carries -1, which gives a null item.
    for (SetWndReport& report : m_work->TakeReports()) {
        CUpdateInfoListItemUI* item = Item(report.item);
        switch (report.kind) {
            case SetWndReport::Kind::Checked:
                OnChecked(report.item, std::move(report.result));
                break;
            case SetWndReport::Kind::CheckDone:
                OnCheckDone();
                break;
            case SetWndReport::Kind::DownloadStarted:
                if (item != nullptr) item->SetState(kItemDownloading);
                SetState(kSetWndUpdating);
                break;
            case SetWndReport::Kind::Progress:
                // Progress is applied only while the item is downloading; a report for any other
                // state is dropped.
                if (item != nullptr && item->GetState() == kItemDownloading) {
                    item->SetPercent(report.percent);
                }
                break;
            case SetWndReport::Kind::Downloaded:
                if (item == nullptr) break;
                item->SetState(kItemDownloaded);
                // A finished download is queued for hand-over at once. The result returns as a
                // HandedOver or HandOverFailed report.
                m_work->HandOver({report.item, report.file});
                break;
            case SetWndReport::Kind::DownloadFailed:
                if (item != nullptr) item->SetState(kItemFailed);
                Settle();
                break;
            case SetWndReport::Kind::HandedOver:
            case SetWndReport::Kind::HandOverFailed:
                OnHandedOver(report.item, report.kind == SetWndReport::Kind::HandedOver);
                break;
        }
    }
}

void CSetWnd::OnChecked(int index, UpdateResult result) {
    CUpdateInfoListItemUI* item = Item(index);
    if (item == nullptr) return;
    const size_t row = static_cast<size_t>(index);
    // No answer, or none that could be read: the item says it could not be
    // checked, never that it is up to date.
    if (result.name.empty() || result.name == kNoLinkServer) {
        // The item keeps its Unchecked state. m_failed only feeds Settle's test for an unreachable
        // service, which needs every row to fail.
        m_failed[row] = true;
        return;
    }
    // The shown name always comes from the local product table. Application rows also take the
    // local version text, while device rows keep the text from the answer.
    const UpdateResult& placeholder = Placeholder(m_options.rows[row]);
    result.name = placeholder.name;
    if (m_options.rows[row].product->type == kUpdateTypeApplication) {
        result.localVersionText = placeholder.localVersionText;
    }
    const bool newer = result.status == kUpdateNewer;
    item->SetProductName(result.name);
    item->SetInstalledVersion(result.localVersionText);
    item->SetNewVersion(newer ? result.serviceVersionText : std::string());
    // The download path is also kept as the item's user data.
    item->SetUserData(result.path);
    item->SetState(newer ? kItemNeedUpdate : kItemCurrent);
    m_fileNames[row] = DownloadFileName(result.name, result.path);
    m_results[row] = std::move(result);
    // The date is stored on each readable answer, so a check with three readable rows writes the
    // file three times.
    m_lastCheck = m_options.today;
    StoreLastCheckDate(m_options.updateTimeFile, m_lastCheck);
}

// Runs after the last Checked report. Only items in state 1 are offered and pre-ticked, and the
// update button shows only when at least one is offered.
void CSetWnd::OnCheckDone() {
    bool any = false;
    for (CUpdateInfoListItemUI* item : Items()) {
        const bool offered = item->GetState() == kItemNeedUpdate;
        item->EnableCheck(offered);
        item->SetChecked(offered);
        any = any || offered;
    }
    if (CControlUI* update = m_pm.FindControl("update_fw_and_ap")) {
        update->SetEnabled(any);
        update->SetVisible(any);
    }
    Settle();
}

// Shows and enables the update button while any item is ticked, whatever its state.
void CSetWnd::OnItemCheckChanged() {
    const std::vector<CUpdateInfoListItemUI*> items = Items();
    const bool any = std::any_of(items.begin(), items.end(),
                                 [](CUpdateInfoListItemUI* item) { return item->IsChecked(); });
    if (CControlUI* update = m_pm.FindControl("update_fw_and_ap")) {
        update->SetEnabled(any);
        update->SetVisible(any);
    }
}

void CSetWnd::OnUpdateOk() {
    const std::vector<CUpdateInfoListItemUI*> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        CUpdateInfoListItemUI* item = items[i];
        const int state = item->GetState();
        // Only items that may be updated are considered. Unticked ones are disabled so they cannot
        // be added while downloads run.
        if (state != kItemNeedUpdate && state != kItemNeedUpdate2 && state != kItemFailed) continue;
        if (!item->IsChecked()) {
            item->EnableCheck(false);
            continue;
        }
        item->SetState(kItemWaiting);
        const UpdateResult& result = m_results[i];
        // Item index i is also the row index. The job carries the path, file name and sha256 from
        // that row's answer.
        m_work->Download({static_cast<int>(i), result.path, m_fileNames[i], result.sha256});
    }
    // The button is disabled but stays visible. Settle re-enables ticks but does not touch this
    // button.
    if (CControlUI* update = m_pm.FindControl("update_fw_and_ap")) update->SetEnabled(false);
    if (m_tabs != nullptr) m_tabs->SelectItem(0);
    Settle();
}

void CSetWnd::OnHandedOver(int index, bool opened) {
    CUpdateInfoListItemUI* item = Item(index);
    if (item == nullptr) return;
    // Only answers with deviceId 1 move to Installing and wait for relay messages. Any other item
    // is unticked once its folder opens.
    const bool firmware = m_results[static_cast<size_t>(index)].deviceId == 1;
    if (opened && firmware) {
        // One firmware tool reports at a time: one that never reported
        // leaves its item downloaded rather than holding the others.
        if (CUpdateInfoListItemUI* earlier = Item(m_installing)) {
            earlier->SetState(kItemDownloaded);
            earlier->SetChecked(false);
        }
        // An m_installing of -1 gives a null item above, so the first tool has nothing to push
        // back.
        m_installing = index;
        item->SetState(kItemInstalling);
    } else {
        item->SetChecked(false);
    }
    Settle();
    if (!opened) {
        // The box appears after Settle, so the list already shows the settled state behind it.
        CMsgWnd::MessageBox(GetHWND(), {}, "update_open_failed_text", m_scale, true,
                            CMsgWnd::Buttons::ConfirmOnly);
    }
}

// Acts only on the item in m_installing while it is Installing, so messages after a finish or a
// takeover are ignored. wParam 1 makes the new version the installed one, 2 and 3 mark a failure,
// and 4 carries a percent in lParam, where 150 shows 100%.
void CSetWnd::OnRelay(WParam wParam, LParam lParam) {
    CUpdateInfoListItemUI* item = Item(m_installing);
    if (item == nullptr || item->GetState() != kItemInstalling) return;
    switch (wParam) {
        case 1:
            item->SetInstalledVersion(item->GetNewVersion());
            item->SetNewVersion({});
            item->SetState(kItemCurrent);
            item->SetChecked(false);
            m_installing = -1;
            Settle();
            break;
        case 2:
        case 3:
            item->SetState(kItemFailed);
            m_installing = -1;
            Settle();
            break;
        case 4:
            item->SetPercent(static_cast<int>(std::clamp<LParam>(lParam, 0, 100)));
            break;
        default:
            Trace("settings relay: wParam %lu ignored\n", static_cast<unsigned long>(wParam));
            break;
    }
}

// Derives the window state from the items. While any item waits, downloads or installs, the state
// is Updating. Otherwise ticks are re-enabled for the states that may be updated, and the state
// becomes HaveNew, NoLink or Current.
void CSetWnd::Settle() {
    const std::vector<CUpdateInfoListItemUI*> items = Items();
    auto anyIn = [&items](std::initializer_list<int> states) {
        return std::any_of(items.begin(), items.end(), [states](CUpdateInfoListItemUI* item) {
            return std::find(states.begin(), states.end(), item->GetState()) != states.end();
        });
    };
    if (anyIn({kItemWaiting, kItemDownloading, kItemInstalling})) {
        SetState(kSetWndUpdating);
        return;
    }
    // Nothing runs: what may be done now can be chosen again.
    for (CUpdateInfoListItemUI* item : items) {
        const int state = item->GetState();
        item->EnableCheck(state == kItemNeedUpdate || state == kItemNeedUpdate2 ||
                          state == kItemFailed);
    }
    // NoLink needs every row to have failed its check. For example, one failed row and one
    // up-to-date row give Current, and an empty m_failed never gives NoLink.
    const bool allFailed = !m_failed.empty() &&
                           std::all_of(m_failed.begin(), m_failed.end(), [](bool f) { return f; });
    // Downloaded counts as new here: the file is present but was not installed.
    if (anyIn({kItemNeedUpdate, kItemNeedUpdate2, kItemDownloaded, kItemFailed})) {
        SetState(kSetWndHaveNew);
    } else if (allFailed) {
        SetState(kSetWndNoLink);
    } else {
        SetState(kSetWndCurrent);
    }
}

void CSetWnd::SetState(int state) {
    // Setting the same state twice does nothing, so the owner gets one clear-mark message per
    // entry into Current.
    if (state == m_state) return;
    m_state = state;
    // The array is indexed by the window state number, so its order must follow the kSetWnd state
    // values.
    static constexpr const char* kTextKeys[] = {"GetUpdateInfoText", "HaveUpdateInfoText",
                                                "NoUpdateInfoText", "ISUpdateINGText",
                                                "UpdateIsLastText"};
    if (CControlUI* ring = m_pm.FindControl("update_status_ring")) {
        ring->SetVisible(state == kSetWndChecking);
    }
    if (CControlUI* image = m_pm.FindControl("update_status_image")) {
        image->SetVisible(state != kSetWndChecking);
    }
    if (CControlUI* text = m_pm.FindControl("Update_Status_text")) {
        if (state == kSetWndCurrent) {
            text->SetResourceText(false);
            // Only Current shows composed text: the translated string followed by the date of the
            // last check.
            text->SetText(CResourceManager::GetInstance().GetText(kTextKeys[state]) + m_lastCheck);
        } else {
            text->SetResourceText(true);
            text->SetText(kTextKeys[state]);
        }
    }
    // Nothing new: the main window's settings button loses its mark.
    if (state == kSetWndCurrent && m_owner != 0) {
        warden::PostMessage(m_owner, kMsgClearUpdateMark, 0, 0);
    }
}

}  // namespace warden
