/*
 * Runs the settings window's background work on three job-queue workers: checks, downloads and
 * hand-overs. The UI thread queues jobs, and each job reports through Report. Report appends to
 * the outbox under the mutex and posts kMsgSetWndReports only for the first report since the last
 * TakeReports. Checks and downloads use separate HTTP clients, so Stop can cancel both transfers
 * before it stops the workers.
 */
#include "update/SetWndWork.h"

#include "update/UpdateCheck.h"
#include "update/UpdateDownload.h"

namespace warden {

SetWndWork::SetWndWork(MessageTarget& window, std::string endpoint,
                       std::filesystem::path downloadFolder, IFolderOpener& opener,
                       std::filesystem::path testCaFile)
    : m_window(window),
      m_endpoint(std::move(endpoint)),
      m_downloadFolder(std::move(downloadFolder)),
      m_opener(opener),
      m_checkClient(testCaFile),
      m_downloadClient(testCaFile),
      m_checker([this](std::vector<UpdateCheckRow>& rows) { RunCheck(rows); }),
      m_downloader([this](DownloadJob& job) { RunDownload(job); }),
      m_handOver([this](HandOverJob& job) { RunHandOver(job); }) {}

SetWndWork::~SetWndWork() {
    Stop();
}

void SetWndWork::Start() {
    m_checker.Start();
    m_downloader.Start();
    m_handOver.Start();
}

void SetWndWork::Check(std::vector<UpdateCheckRow> rows) {
    m_checker.Add(std::move(rows));
}

void SetWndWork::Download(DownloadJob job) {
    m_downloader.Add(std::move(job));
}

void SetWndWork::HandOver(HandOverJob job) {
    m_handOver.Add(std::move(job));
}

std::deque<SetWndReport> SetWndWork::TakeReports() {
    std::lock_guard lock(m_mutex);
    // The flag is cleared with the swap under one lock, so any report pushed afterwards posts a
    // fresh wake-up and none is stranded.
    m_wakePosted = false;
    return std::exchange(m_reports, {});
}

void SetWndWork::Stop() {
    // A transfer in flight ends within one wake-up, so each worker meets its
    // bound; the clients stay cancelled, as the window is closing.
    m_checkClient.Cancel();
    m_downloadClient.Cancel();
    m_checker.Stop();
    m_downloader.Stop();
    m_handOver.Stop();
    std::lock_guard lock(m_mutex);
    m_reports.clear();
}

void SetWndWork::Report(SetWndReport report) {
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        m_reports.push_back(std::move(report));
        // True only for the first report since the last TakeReports.
        post = !std::exchange(m_wakePosted, true);
    }
    // One wake-up for any number of reports: the window takes them all.
    if (post) m_window.Post(kMsgSetWndReports, 0, 0);
}

void SetWndWork::RunCheck(std::vector<UpdateCheckRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const UpdateCheckRow& row = rows[i];
        const bool hex = row.product->type == kUpdateTypeDevice;
        // Every row is asked, even one at version 0, and each answer is reported as soon as it
        // arrives, indexed by its position in the job.
        SetWndReport report{SetWndReport::Kind::Checked, static_cast<int>(i)};
        report.result =
            CheckForUpdate(m_checkClient, m_endpoint,
                           ApplicationKey(*row.product, row.localVersion), row.localVersion, hex);
        Report(std::move(report));
    }
    // Always follows this job's Checked reports in the outbox, so OnCheckDone sees every answer
    // already applied.
    Report(SetWndReport(SetWndReport::Kind::CheckDone));
}

void SetWndWork::RunDownload(DownloadJob& job) {
    Report(SetWndReport(SetWndReport::Kind::DownloadStarted, job.item));
    const DownloadResult result =
        warden::Download(m_downloadClient, job.url, m_downloadFolder, job.fileName, job.sha256,
                         [this, &job](int percent) {
                             // Runs on the downloader worker. Each call queues its own report, but
                             // a message is posted only when none is already waiting.
                             Report(SetWndReport(SetWndReport::Kind::Progress, job.item, percent));
                         });
    SetWndReport report{
        result.downloaded ? SetWndReport::Kind::Downloaded : SetWndReport::Kind::DownloadFailed,
        job.item};
    report.file = result.file;
    Report(std::move(report));
}

void SetWndWork::RunHandOver(HandOverJob& job) {
    // The folder, never the file: opening the file would run an installer.
    const bool opened = m_opener.OpenFolder(job.file.parent_path());
    SetWndReport report{
        opened ? SetWndReport::Kind::HandedOver : SetWndReport::Kind::HandOverFailed, job.item};
    report.file = job.file;
    Report(std::move(report));
}

}  // namespace warden
