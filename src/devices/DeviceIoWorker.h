#pragma once
// The order of one device's writes. Long writes (the macro and shoot images,
// a whole profile) run as jobs on the device's own thread, one at a time in
// the order they were queued, so that the UI thread never waits on hundreds
// of frames; short writes stay on the thread that makes them but take their
// turn: they wait until every queued job has run, then hold the device for
// their whole transaction, so no two transactions ever interleave. The
// thread sleeps on its wake event while nothing is queued.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/CriticalSection.h"
#include "platform/Event.h"
#include "platform/MessageParams.h"
#include "platform/WorkerThread.h"

namespace warden {

// Audio: the headset's short sound chip calls, kept in order with the
// device's other writes but never reported (no progress overlay for them).
enum class LongWrite : uint8_t { Profile = 1, ShootImage = 2, Audio = 3 };
enum class LongWritePhase : uint8_t {
    Started,   // the job began to run
    Finished,  // the job ran (after Started)
    Dropped,   // the job never ran: the worker stopped first
};

// Results of a long write: done, failed (the device did not take all of
// it, or left while it ran), or n > 0: the macro image needs n events less
// to fit the device (nothing of it sent).
inline constexpr int kLongWriteDone = 0;
inline constexpr int kLongWriteFailed = -1;

// The parts of a profile write.
inline constexpr uint32_t kWriteSettings = 1;  // the settings block (Send)
inline constexpr uint32_t kWriteKeys = 2;      // the key table (SendKeys)
inline constexpr uint32_t kWriteMacros = 4;    // the macro image (WriteMacros)

struct LongWriteEvent {
    LongWrite kind = LongWrite::Profile;
    LongWritePhase phase = LongWritePhase::Started;
    uint32_t parts = 0;     // kWrite* for a profile write
    bool tellUser = false;  // a failure is shown to the user (not at connection)
    int result = kLongWriteDone;
    // The number Post gave the job (1 to kMaxLongWriteTicket, then 1
    // again): whoever queued a write knows its own outcome by it.
    uint16_t ticket = 0;
};

inline constexpr uint16_t kMaxLongWriteTicket = 0x7FFF;

// A profile job's outcome: failed when a part was not written, the image
// upload failed or the channel closed before the end (the device left);
// otherwise the image upload's result (done, or n > 0).
int ProfileWriteResult(bool written, int imageResult, bool channelOpen);

// The event in one message parameter, and back.
LParam PackLongWrite(const LongWriteEvent& event);
LongWriteEvent UnpackLongWrite(LParam packed);

class DeviceIoWorker {
public:
    // Runs on the worker; returns a long-write result.
    using Job = std::function<int()>;
    // Called on the worker for each Started / Finished, and on the stopping
    // thread for each Dropped; must not block on the UI thread.
    using Reporter = std::function<void(const LongWriteEvent&)>;

    explicit DeviceIoWorker(Reporter reporter);
    // Stops (see Stop).
    ~DeviceIoWorker();
    DeviceIoWorker(const DeviceIoWorker&) = delete;
    DeviceIoWorker& operator=(const DeviceIoWorker&) = delete;

    // Queues `job` (starting the thread when it is not running). A profile
    // write replaces every queued, not yet running, profile write whose
    // parts it covers: the newer one carries the newer profile (a replaced
    // job is not reported). Returns the job's ticket, which its events carry.
    uint16_t Post(LongWrite kind, uint32_t parts, bool tellUser, Job job);

    // Drops the queued jobs (each reported Dropped, failed), then stops the
    // thread within `boundMs` once the running job returned. The caller
    // closes the channel first so that a running job ends at its next frame.
    StopOutcome Stop(uint32_t boundMs);

    // True while a job is queued or running.
    bool IsBusy() const;

    // The device for one transaction: off the worker, waits until no job is
    // queued or running; then holds the device's transaction lock
    // (recursively) until destroyed.
    class Turn {
    public:
        explicit Turn(DeviceIoWorker& worker);

    private:
        std::unique_lock<CriticalSection> m_lock;
    };

private:
    struct Queued {
        LongWriteEvent event;
        Job job;
    };

    void Run(Event& stop);
    void Report(LongWriteEvent event, LongWritePhase phase, int result);

    Reporter m_report;
    CriticalSection m_transactionLock;
    mutable std::mutex m_mutex;  // guards the queue and m_busy
    std::deque<Queued> m_queue;
    bool m_busy = false;
    uint16_t m_lastTicket = 0;
    std::atomic<std::thread::id> m_workerId{};
    Event m_wake{Event::ResetMode::Auto};
    Event m_idle{Event::ResetMode::Manual, true};
    WorkerThread m_thread;
};

}  // namespace warden
