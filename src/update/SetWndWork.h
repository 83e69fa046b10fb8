#pragma once
// The settings window's background work: the check of its rows, the
// downloads and the hand-over of downloaded files to the desktop, each on a
// worker of its own. The workers never touch a control: what they find goes
// into an outbox, and one message (kMsgSetWndReports) tells the window to
// take it. The UI thread never calls HTTP.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/FolderOpener.h"
#include "platform/MessageTarget.h"
#include "platform/http/HttpClient.h"
#include "update/CUpdateChecker.h"
#include "update/JobQueueWorker.h"
#include "update/UpdateAnswer.h"

namespace warden {

// Posted to the settings window when reports wait in the outbox.
inline constexpr uint32_t kMsgSetWndReports = 3350;

struct SetWndReport {
    enum class Kind {
        Checked,          // `result` for row `item`
        CheckDone,        // every row was asked
        DownloadStarted,  // item `item` is downloading
        Progress,         // `percent` of it is in (only when it changed)
        Downloaded,       // whole at `file`
        DownloadFailed,   // nothing left behind
        HandedOver,       // the folder of `file` went to the desktop
        HandOverFailed,   // it could not be opened
    };
    explicit SetWndReport(Kind what, int index = -1, int done = 0)
        : kind(what), item(index), percent(done) {}
    Kind kind;
    int item;
    int percent;
    UpdateResult result;
    std::filesystem::path file;
};

struct DownloadJob {
    int item = -1;
    std::string url;
    std::string fileName;
    std::string sha256;
};

struct HandOverJob {
    int item = -1;
    std::filesystem::path file;
};

class SetWndWork {
public:
    // `window` receives kMsgSetWndReports; `endpoint` as UpdateServerAddress
    // gives it (empty: nothing is asked, every row fails); downloads go to
    // `downloadFolder`; `opener` outlives this object. `testCaFile`: as
    // HttpClient's (tests only).
    SetWndWork(MessageTarget& window, std::string endpoint, std::filesystem::path downloadFolder,
               IFolderOpener& opener, std::filesystem::path testCaFile = {});
    ~SetWndWork();
    SetWndWork(const SetWndWork&) = delete;
    SetWndWork& operator=(const SetWndWork&) = delete;

    void Start();
    // UI thread: queue work. Each worker takes its jobs in the order given.
    void Check(std::vector<UpdateCheckRow> rows);
    void Download(DownloadJob job);
    void HandOver(HandOverJob job);
    // UI thread: everything reported since the last call, oldest first.
    std::deque<SetWndReport> TakeReports();
    // Cancels the transfers in flight and ends the three workers, each
    // within its bound. Reports not yet taken are dropped.
    void Stop();

private:
    void RunCheck(std::vector<UpdateCheckRow>& rows);
    void RunDownload(DownloadJob& job);
    void RunHandOver(HandOverJob& job);
    void Report(SetWndReport report);

    MessageTarget& m_window;
    const std::string m_endpoint;
    const std::filesystem::path m_downloadFolder;
    IFolderOpener& m_opener;
    HttpClient m_checkClient;
    HttpClient m_downloadClient;
    std::mutex m_mutex;
    std::deque<SetWndReport> m_reports;  // under m_mutex
    bool m_wakePosted = false;           // under m_mutex
    JobQueueWorker<std::vector<UpdateCheckRow>> m_checker;
    JobQueueWorker<DownloadJob> m_downloader;
    JobQueueWorker<HandOverJob> m_handOver;
};

}  // namespace warden
