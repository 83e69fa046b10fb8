/*
 * Runs a device's long writes as queued jobs on one worker thread, and packs their progress events
 * into one 64-bit message parameter. Post queues a job under m_mutex, resets m_idle and wakes the
 * thread. Run takes one job at a time, reports Started and Finished around it, and sets m_idle
 * once the queue is empty. Turn makes other threads wait on m_idle before they take the
 * transaction lock, which the worker also holds around each job. Stop empties the queue, reports
 * each job Dropped, stops the thread and sets m_idle so that waiting Turns go on.
 */
#include "devices/DeviceIoWorker.h"

#include <array>

#include "devices/DeviceEvents.h"
#include "platform/Trace.h"

namespace warden {

namespace {

// lParam bits: result (32), parts (8), kind (4), phase (4), tell user (1),
// ticket (15).
constexpr int kPartsShift = 32;
// Fields sit at bits 32-39, 40-43, 44-47, 48 and 49-63; the 15 ticket bits hold exactly
// kMaxLongWriteTicket (0x7FFF).
constexpr int kKindShift = 40;
constexpr int kPhaseShift = 44;
constexpr int kTellShift = 48;
constexpr int kTicketShift = 49;

}  // namespace

int ProfileWriteResult(bool written, int imageResult, bool channelOpen) {
    // Examples: (true, 3, true) gives 3 (the image is 3 events too big); (true, 0, false) gives
    // -1, because the channel closed.
    if (!written || !channelOpen || imageResult < 0) return kLongWriteFailed;
    return imageResult;
}

LParam PackLongWrite(const LongWriteEvent& event) {
    // Casting through uint32_t keeps a negative result in the low 32 bits (-1 becomes 0xFFFFFFFF)
    // instead of sign-extending it over the fields above.
    uint64_t bits = static_cast<uint32_t>(event.result);
    bits |= uint64_t{event.parts & 0xFFu} << kPartsShift;
    bits |= uint64_t{static_cast<uint8_t>(event.kind) & 0xFu} << kKindShift;
    bits |= uint64_t{static_cast<uint8_t>(event.phase) & 0xFu} << kPhaseShift;
    bits |= uint64_t{event.tellUser ? 1u : 0u} << kTellShift;
    bits |= (uint64_t{event.ticket} & kMaxLongWriteTicket) << kTicketShift;
    return static_cast<LParam>(bits);
}

LongWriteEvent UnpackLongWrite(LParam packed) {
    const auto bits = static_cast<uint64_t>(packed);
    LongWriteEvent event;
    // Reading the low 32 bits back as int32_t turns 0xFFFFFFFF into -1 again.
    event.result = static_cast<int32_t>(static_cast<uint32_t>(bits));
    event.parts = static_cast<uint32_t>((bits >> kPartsShift) & 0xFFu);
    event.kind = static_cast<LongWrite>((bits >> kKindShift) & 0xFu);
    event.phase = static_cast<LongWritePhase>((bits >> kPhaseShift) & 0xFu);
    event.tellUser = ((bits >> kTellShift) & 1u) != 0;
    event.ticket = static_cast<uint16_t>((bits >> kTicketShift) & kMaxLongWriteTicket);
    return event;
}

DeviceIoWorker::DeviceIoWorker(Reporter reporter) : m_report(std::move(reporter)) {}

DeviceIoWorker::~DeviceIoWorker() {
    Stop(device::kThreadStopBoundMs);
}

uint16_t DeviceIoWorker::Post(LongWrite kind, uint32_t parts, bool tellUser, Job job) {
    uint16_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        if (kind == LongWrite::Profile) {
            // A queued profile write is removed when its parts are a subset of the new parts. A
            // queued 2 (keys) goes when 3 is posted, because 2 & ~3 == 0. A queued 4 (macros)
            // stays, because 4 & ~3 == 4. The running job was already popped, so it is never
            // touched.
            std::erase_if(m_queue, [parts](const Queued& queued) {
                return queued.event.kind == LongWrite::Profile &&
                       (queued.event.parts & ~parts) == 0;
            });
        }
        LongWriteEvent event;
        event.kind = kind;
        event.parts = parts;
        event.tellUser = tellUser;
        // The ticket wraps from 0x7FFF back to 1, so 0 is never handed out.
        m_lastTicket =
            m_lastTicket >= kMaxLongWriteTicket ? 1 : static_cast<uint16_t>(m_lastTicket + 1);
        event.ticket = ticket = m_lastTicket;
        m_queue.push_back({event, std::move(job)});
        // Resetting m_idle under the same lock as the push means a Turn begun after Post returns
        // waits for this job.
        m_idle.Reset();
    }
    if (!m_thread.IsRunning()) {
        m_thread.Start(this, [this](WorkerContext context) { Run(*context.stop); });
    }
    m_wake.Set();
    return ticket;
}

void DeviceIoWorker::Report(LongWriteEvent event, LongWritePhase phase, int result) {
    if (event.kind == LongWrite::Audio) return;
    event.phase = phase;
    event.result = result;
    if (m_report) m_report(event);
}

void DeviceIoWorker::Run(Event& stop) {
    m_workerId.store(std::this_thread::get_id());
    const std::array<Event*, 2> events{&stop, &m_wake};
    for (;;) {
        Queued next;
        {
            std::lock_guard lock(m_mutex);
            if (stop.IsSet()) break;
            if (!m_queue.empty()) {
                next = std::move(m_queue.front());
                m_queue.pop_front();
                m_busy = true;
            }
        }
        if (!next.job) {
            // WaitAny gives 0 for the stop event; m_wake resets itself, so one Set lets the loop
            // look at the queue once more.
            if (Event::WaitAny(events, kInfinite) == 0) break;
            continue;
        }
        Report(next.event, LongWritePhase::Started, kLongWriteDone);
        int result = kLongWriteFailed;
        {
            // On the worker m_workerId matches, so Turn skips the m_idle wait. m_idle is reset
            // while this job runs, so waiting on it here would block the worker on itself.
            Turn turn(*this);
            result = next.job();
        }
        Report(next.event, LongWritePhase::Finished, result);
        std::lock_guard lock(m_mutex);
        m_busy = false;
        // If Post queued more while the job ran, m_idle stays reset and Turns keep waiting.
        if (m_queue.empty()) m_idle.Set();
    }
    m_workerId.store(std::thread::id{});
}

StopOutcome DeviceIoWorker::Stop(uint32_t boundMs) {
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(m_mutex);
        // Jobs are swapped out under the lock and reported after it is released, so a Reporter
        // never runs while m_mutex is held.
        dropped.swap(m_queue);
    }
    for (Queued& queued : dropped) {
        Trace("long write dropped: the device's worker stops\n");
        Report(queued.event, LongWritePhase::Dropped, kLongWriteFailed);
    }
    const StopOutcome outcome = m_thread.Stop(boundMs);
    std::lock_guard lock(m_mutex);
    m_busy = false;
    // Setting m_idle after the thread stops releases any Turn that was still waiting for a job
    // that will never run.
    m_idle.Set();
    return outcome;
}

bool DeviceIoWorker::IsBusy() const {
    std::lock_guard lock(m_mutex);
    return m_busy || !m_queue.empty();
}

DeviceIoWorker::Turn::Turn(DeviceIoWorker& worker)
    : m_lock(worker.m_transactionLock, std::defer_lock) {
    // The worker's own transactions run inside its job; anybody else comes
    // after every job queued before them.
    if (worker.m_workerId.load() != std::this_thread::get_id()) worker.m_idle.Wait(kInfinite);
    m_lock.lock();
}

}  // namespace warden
