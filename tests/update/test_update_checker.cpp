/*
 * Drives CUpdateChecker on a WorkerThread against a loopback service and collects each reported
 * outcome through a promise. StartChecker builds the checker with an endpoint and a report
 * callback and runs its Body on m_worker. TearDown cancels the checker and then stops the worker.
 * Tests cover stopping at the first newer product, skipping rows with version 0, an unreachable
 * service, refusing a request without an address or a usable row, and cancelling during a stalled
 * answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "update/CUpdateChecker.h"
#include "update/UpdatePeer.h"

namespace warden {
namespace {

using test::AnswerFault;
using test::LoopbackHttpServer;
using test::ReceivedRequest;

const UpdateProduct& kMouse = kUpdateProducts[0];
const UpdateProduct& kKeyboard = kUpdateProducts[1];
const UpdateProduct& kApplication = kUpdateProducts.back();

// The service knows the mouse at `m_mouseVersion`, everything else at 1.
class UpdateChecker : public ::testing::Test {
protected:
    // Any request without "K42M" gets version "1", below every nonzero local version used here, so
    // only the mouse can be newer. A stall sends 4096 spaces and then hangs.
    test::ScriptedAnswer Serve(const ReceivedRequest& request) {
        if (m_stall) return test::Answer(200, std::string(4096, ' '), AnswerFault::Stall);
        const bool mouse = request.body.find("K42M") != std::string::npos;
        return test::Answer(200, std::string(R"({"name":"x","version":")") +
                                     (mouse ? m_mouseVersion : "1") + "\"}");
    }

    // The callback runs on the worker thread and passes the outcome to m_reports. The checker must
    // exist before its Body is handed to the worker.
    void StartChecker(const std::string& endpoint) {
        m_checker = std::make_unique<CUpdateChecker>(
            endpoint, [this](UpdateCheckOutcome outcome) { m_reports.Set(outcome); },
            m_server.CaFile());
        m_worker.Start(nullptr, m_checker->Body());
    }

    // Cancel comes first so that a checker blocked in a request can let the worker end within
    // Stop's wait.
    void TearDown() override {
        if (m_checker) m_checker->Cancel();
        m_worker.Stop(1000);
    }

    // One report at a time, handed from the worker to the test.
    struct Reports {
        std::mutex mutex;
        std::promise<UpdateCheckOutcome> next;
        // A promise takes only one value, and a second set_value throws. Take must therefore reset
        // `next` before the worker reports again.
        void Set(UpdateCheckOutcome outcome) {
            std::lock_guard lock(mutex);
            next.set_value(outcome);
        }
        // Gets the future under the lock but waits outside it, so Set can take the lock meanwhile.
        // Afterwards a fresh promise replaces the used one, whose future was already taken.
        UpdateCheckOutcome Take() {
            std::future<UpdateCheckOutcome> future;
            {
                std::lock_guard lock(mutex);
                future = next.get_future();
            }
            const UpdateCheckOutcome outcome = future.get();
            std::lock_guard lock(mutex);
            next = {};
            return outcome;
        }
    };

    // Atomic because Serve reads it on the server's thread. m_mouseVersion is set only before the
    // checker starts.
    std::atomic<bool> m_stall{false};
    const char* m_mouseVersion = "0103";
    LoopbackHttpServer m_server{[this](const ReceivedRequest& r) { return Serve(r); }};
    Reports m_reports;
    std::unique_ptr<CUpdateChecker> m_checker;
    // Declared after m_checker, so it is destroyed before the checker whose Body it runs.
    WorkerThread m_worker;
};

// The mouse row is asked first and is newer, so the check ends after one request.
TEST_F(UpdateChecker, NewerFirmwareIsReportedAndTheRestNotAsked) {
    StartChecker(m_server.Url("/api/"));
    ASSERT_TRUE(m_checker->Request({{&kMouse, 0x0102}, {&kKeyboard, 0}, {&kApplication, 10}}));
    EXPECT_EQ(m_reports.Take(), UpdateCheckOutcome::SomethingNew);
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

// With the mouse current, the keyboard at version 0 is never asked. That leaves two requests: the
// mouse as hex "102" and the application as decimal "10".
TEST_F(UpdateChecker, NothingNewAsksEveryConnectedRowOnly) {
    m_mouseVersion = "0102";
    StartChecker(m_server.Url("/api/"));
    ASSERT_TRUE(m_checker->Request({{&kMouse, 0x0102}, {&kKeyboard, 0}, {&kApplication, 10}}));
    EXPECT_EQ(m_reports.Take(), UpdateCheckOutcome::NothingNew);
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].body.find("version=102"), std::string::npos);
    EXPECT_NE(requests[1].body.find("version=10"), std::string::npos);
}

// The URL points at a port nothing listens on once `closed` is destroyed.
TEST_F(UpdateChecker, UnreachableServiceStopsTheCheck) {
    std::string gone;
    {
        LoopbackHttpServer closed([](const ReceivedRequest&) { return test::Answer(200, ""); });
        gone = closed.Url("/api/");
    }
    StartChecker(gone);
    ASSERT_TRUE(m_checker->Request({{&kMouse, 0x0102}, {&kApplication, 10}}));
    EXPECT_EQ(m_reports.Take(), UpdateCheckOutcome::NoLinkServer);
}

// Request returns false both for an empty endpoint and when every row is at version 0. Each
// checker is cancelled and its worker stopped before the next start, because StartChecker reuses
// m_worker and replaces m_checker.
TEST_F(UpdateChecker, NoAddressOrNoConnectedRowMeansNoRequest) {
    StartChecker("");
    EXPECT_FALSE(m_checker->Request({{&kMouse, 0x0102}, {&kApplication, 10}}));
    m_checker->Cancel();
    m_worker.Stop(1000);
    StartChecker(m_server.Url("/api/"));
    EXPECT_FALSE(m_checker->Request({{&kMouse, 0}, {&kKeyboard, 0}}));
    m_checker->Cancel();
    m_worker.Stop(1000);
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(UpdateChecker, CancelDuringAStalledAnswerLetsTheWorkerStop) {
    m_stall = true;
    StartChecker(m_server.Url("/api/"));
    ASSERT_TRUE(m_checker->Request({{&kMouse, 0x0102}}));
    // Waits until the answer is stuck mid-body, so Cancel meets a request in flight rather than
    // one not yet sent.
    ASSERT_TRUE(m_server.WaitUntilStalled());
    // Only the worker's end can finish this wait: the clock never moves.
    ManualClock clock;
    ScopedClock scoped(clock);
    m_checker->Cancel();
    EXPECT_EQ(m_worker.Stop(1000), StopOutcome::Ended);
}

}  // namespace
}  // namespace warden
