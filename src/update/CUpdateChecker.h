#pragma once
// The main window's background update check: a worker that sleeps until the
// UI thread hands it the products to check, asks the service about each in
// turn and reports what it found. It never touches a control; its report
// runs on the worker, for the owner to post to its window.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/WorkerThread.h"
#include "platform/http/HttpClient.h"
#include "update/UpdateProducts.h"

namespace warden {

struct UpdateCheckRow {
    const UpdateProduct* product;
    int localVersion;  // 0: the device is not connected; the row is not asked
};

enum class UpdateCheckOutcome {
    NothingNew,    // every row answered, none newer
    SomethingNew,  // a row has a newer version (the rest were not asked)
    NoLinkServer,  // the service could not be reached (the rest were not asked)
};

class CUpdateChecker {
public:
    // Called on the worker after each check.
    using Report = std::function<void(UpdateCheckOutcome)>;

    // `endpoint` as UpdateServerAddress gives it; empty: Request never asks.
    // `testCaFile`: as HttpClient's (tests only).
    CUpdateChecker(std::string endpoint, Report report, std::filesystem::path testCaFile = {});

    // The worker's body, for WorkerThread::Start. It waits on {stop, request}
    // and never polls.
    WorkerThread::Body Body();
    // UI thread: check `rows` (a copy is taken); a request that arrives
    // during a check replaces any earlier one waiting. False, with nothing
    // asked, when there is no endpoint or no row with a version.
    bool Request(std::vector<UpdateCheckRow> rows);
    // Ends a request in flight at once; call before stopping the worker.
    void Cancel();

private:
    void Check(const std::vector<UpdateCheckRow>& rows);

    const std::string m_endpoint;
    const Report m_report;
    const std::filesystem::path m_testCaFile;
    Event m_requested{Event::ResetMode::Auto};
    std::mutex m_mutex;
    std::vector<UpdateCheckRow> m_rows;    // under m_mutex
    std::shared_ptr<HttpClient> m_client;  // of the running body, under m_mutex
    bool m_cancelled = false;              // under m_mutex
};

}  // namespace warden
