/*
 * Checks a list of product rows against the update service on one worker thread and reports a
 * single outcome. Request stores the rows under the mutex and signals an auto-reset event. The
 * body returned by Body waits on that event and the stop event, swaps the rows out and runs Check.
 * Check publishes its HTTP client so that Cancel can end the transfer, and it skips the report
 * once cancelled.
 */
#include "update/CUpdateChecker.h"

#include <algorithm>

#include "update/UpdateCheck.h"

namespace warden {

CUpdateChecker::CUpdateChecker(std::string endpoint, Report report,
                               std::filesystem::path testCaFile)
    : m_endpoint(std::move(endpoint)),
      m_report(std::move(report)),
      m_testCaFile(std::move(testCaFile)) {}

bool CUpdateChecker::Request(std::vector<UpdateCheckRow> rows) {
    // A request made only of rows at version 0 would wake the worker for nothing; for example,
    // rows at 0 and 0 return false and leave m_rows untouched.
    const bool any = std::any_of(rows.begin(), rows.end(),
                                 [](const UpdateCheckRow& row) { return row.localVersion != 0; });
    if (m_endpoint.empty() || !any) return false;
    {
        std::lock_guard lock(m_mutex);
        // The earlier rows are overwritten, not appended to, and the auto-reset event wakes the
        // worker once for the latest set.
        m_rows = std::move(rows);
    }
    m_requested.Set();
    return true;
}

void CUpdateChecker::Cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_client) m_client->Cancel();
}

WorkerThread::Body CUpdateChecker::Body() {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = false;
    }
    return [this](WorkerContext context) {
        Event* const events[] = {context.stop, &m_requested};
        // WaitAny gives the index of the event that fired: 0 (stop) ends the loop, and 1 (request)
        // runs one check.
        while (Event::WaitAny(events, kInfinite) == 1) {
            std::vector<UpdateCheckRow> rows;
            {
                std::lock_guard lock(m_mutex);
                rows.swap(m_rows);
            }
            Check(rows);
        }
    };
}

void CUpdateChecker::Check(const std::vector<UpdateCheckRow>& rows) {
    // The client is published only when not cancelled, so Cancel either reaches it or the check
    // returns before asking anything.
    const auto client = std::make_shared<HttpClient>(m_testCaFile);
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled) return;
        m_client = client;
    }
    UpdateCheckOutcome outcome = UpdateCheckOutcome::NothingNew;
    for (const UpdateCheckRow& row : rows) {
        if (row.localVersion == 0) continue;
        const bool hex = row.product->type == kUpdateTypeDevice;
        const UpdateResult result =
            CheckForUpdate(*client, m_endpoint, ApplicationKey(*row.product, row.localVersion),
                           row.localVersion, hex);
        if (result.name == kNoLinkServer) {
            outcome = UpdateCheckOutcome::NoLinkServer;
            break;
        }
        if (!result.name.empty() && result.status == kUpdateNewer) {
            outcome = UpdateCheckOutcome::SomethingNew;
            break;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_client.reset();
        // The client is dropped before the report, so a later Cancel cannot reach a finished
        // client, and a Cancel during the loop suppresses the report.
        if (m_cancelled) return;
    }
    m_report(outcome);
}

}  // namespace warden
