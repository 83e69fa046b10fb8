#pragma once
// A worker thread that sleeps until the UI thread hands it a job and runs its
// jobs one after another, in the order given. It waits on {stop, job} and
// never polls; a stop ends it between jobs (a running job must watch the
// stop event, or be cancelled, to end sooner).

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/Event.h"
#include "platform/WorkerThread.h"

namespace warden {

template <typename Job>
class JobQueueWorker {
public:
    using Run = std::function<void(Job&)>;

    explicit JobQueueWorker(Run run) : m_run(std::move(run)) {}
    ~JobQueueWorker() { Stop(); }
    JobQueueWorker(const JobQueueWorker&) = delete;
    JobQueueWorker& operator=(const JobQueueWorker&) = delete;

    void Start() {
        m_thread.Start(this, [this](WorkerContext context) { Loop(*context.stop); });
    }
    // Any thread. Jobs given before Start wait for it.
    void Add(Job job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.Set();
    }
    // Ends the thread within `boundMs` (traced when it overran); jobs not yet
    // begun are dropped.
    StopOutcome Stop(uint32_t boundMs = 1000) {
        const StopOutcome outcome = m_thread.Stop(boundMs);
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
        return outcome;
    }

private:
    void Loop(Event& stop) {
        Event* const events[] = {&stop, &m_wake};
        while (Event::WaitAny(events, kInfinite) == 1) {
            for (;;) {
                Job job;
                {
                    std::lock_guard lock(m_mutex);
                    if (m_jobs.empty() || stop.IsSet()) break;
                    job = std::move(m_jobs.front());
                    m_jobs.pop_front();
                }
                m_run(job);
            }
        }
    }

    const Run m_run;
    Event m_wake{Event::ResetMode::Auto};
    std::mutex m_mutex;
    std::deque<Job> m_jobs;  // under m_mutex
    WorkerThread m_thread;
};

}  // namespace warden
