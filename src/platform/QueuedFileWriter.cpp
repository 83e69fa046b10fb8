/*
 * Coalesces file writes per path and writes them on a worker thread that is started on first need.
 * Each normalised path has one slot that holds its latest text and a version number; m_order lists
 * the slots waiting to be written, and the queued flag stops a path from being listed twice. Run
 * copies a slot's text under the mutex, writes it outside the lock, and removes the slot only if
 * the version has not changed in the meantime. A failed write keeps its slot marked failed until
 * Flush queues it again. m_idle is set once nothing is queued or running; Settle waits out a
 * running write of its path and then drops that path's slot.
 */
#include "platform/QueuedFileWriter.h"

#include <array>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;

namespace {

std::string KeyOf(const fs::path& path) {
    // lexically_normal makes "a/./b.json" and "a/b.json" share one slot, but it does not resolve
    // symbolic links.
    return path.lexically_normal().string();
}

}  // namespace

QueuedFileWriter::QueuedFileWriter() {
    // The clock must outlive the writer's last wait at exit.
    CurrentClock();
}

QueuedFileWriter::~QueuedFileWriter() {
    Stop(kStopBoundMs);
}

void QueuedFileWriter::SetFailureReporter(FailureReporter reporter) {
    std::lock_guard lock(m_mutex);
    m_reporter = std::move(reporter);
}

void QueuedFileWriter::Queue(const fs::path& path, std::string text) {
    {
        std::lock_guard lock(m_mutex);
        const std::string key = KeyOf(path);
        Slot& slot = m_slots[key];
        slot.text = std::move(text);
        // Versions only ever increase, so Run can tell whether the text it wrote is still the
        // newest for that path.
        slot.version = m_nextVersion++;
        slot.failed = false;
        // Queue(p, "A") followed by Queue(p, "B") before the worker runs gives one entry in
        // m_order, and only "B" is written.
        if (!slot.queued) {
            slot.queued = true;
            m_order.push_back(key);
        }
        // Idle is reset under the lock, before the wake, so a Flush running at the same time
        // cannot see idle while this content is still pending.
        m_idle.Reset();
    }
    WakeThread();
}

std::optional<std::string> QueuedFileWriter::Pending(const fs::path& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_slots.find(KeyOf(path));
    if (found == m_slots.end()) return std::nullopt;
    // A failed slot still returns its text, so readers keep seeing the content that was not
    // written.
    return found->second.text;
}

void QueuedFileWriter::Settle(const fs::path& path) {
    const std::string key = KeyOf(path);
    std::unique_lock lock(m_mutex);
    // The wait lasts while the worker is writing this path; Run notifies m_written after each
    // write.
    m_written.wait(lock, [&] { return m_running != key; });
    const auto found = m_slots.find(key);
    if (found == m_slots.end()) return;
    if (found->second.queued) std::erase(m_order, key);
    m_slots.erase(found);
    UpdateIdleLocked();
}

bool QueuedFileWriter::Flush(uint32_t boundMs) {
    bool retry = false;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [key, slot] : m_slots) {
            if (!slot.failed) continue;
            slot.failed = false;
            slot.queued = true;
            m_order.push_back(key);
            m_idle.Reset();
            retry = true;
        }
    }
    if (retry) WakeThread();
    // The bound covers only the wait for idle; slots still left afterwards are traced and make the
    // result false.
    m_idle.Wait(boundMs);
    std::lock_guard lock(m_mutex);
    for (const auto& [key, slot] : m_slots) {
        Trace("%s: not written (%s)\n", key.c_str(), slot.failed ? "failed" : "still queued");
    }
    return m_slots.empty();
}

bool QueuedFileWriter::Stop(uint32_t boundMs) {
    // Flushing comes before stopping the thread so that queued content is written first, within
    // the bound.
    const bool flushed = Flush(boundMs);
    std::lock_guard threadLock(m_threadMutex);
    m_thread.Stop(boundMs);
    return flushed;
}

void QueuedFileWriter::WakeThread() {
    std::lock_guard threadLock(m_threadMutex);
    if (!m_thread.IsRunning()) {
        m_thread.Start(this, [this](WorkerContext context) { Run(*context.stop); });
    }
    m_wake.Set();
}

void QueuedFileWriter::UpdateIdleLocked() {
    // Idle needs both conditions, an empty queue and no write in progress, so that a write being
    // performed still counts as pending.
    if (m_order.empty() && m_running.empty()) m_idle.Set();
}

void QueuedFileWriter::Run(Event& stop) {
    std::array<Event*, 2> events{&stop, &m_wake};
    for (;;) {
        std::string key;
        std::string text;
        uint64_t version = 0;
        {
            std::lock_guard lock(m_mutex);
            if (!m_order.empty()) {
                key = std::move(m_order.front());
                m_order.pop_front();
                Slot& slot = m_slots[key];
                slot.queued = false;
                // The text is copied so that Queue can replace the slot's content while the write
                // is under way.
                text = slot.text;
                version = slot.version;
                m_running = key;
            }
        }
        if (key.empty()) {
            // WaitAny reports index 0 for the stop event, which ends the thread; a wake only loops
            // back to check the queue again.
            if (Event::WaitAny(events, kInfinite) == 0) return;
            continue;
        }
        const bool written = WriteFileAtomicNow(key, text);
        FailureReporter reporter;
        {
            std::lock_guard lock(m_mutex);
            m_running.clear();
            const auto found = m_slots.find(key);
            // A newer content queued meanwhile (or a settle) owns the slot.
            if (found != m_slots.end() && found->second.version == version) {
                if (written) {
                    m_slots.erase(found);
                } else {
                    found->second.failed = true;
                    reporter = m_reporter;
                }
            }
        }
        m_written.notify_all();
        if (!written) Trace("%s: queued write failed, kept for the next flush\n", key.c_str());
        // Reported before a flush that waits for this write returns.
        if (reporter) reporter(key);
        {
            std::lock_guard lock(m_mutex);
            UpdateIdleLocked();
        }
        // Stop is checked only between writes, so a write that has started always finishes.
        if (stop.IsSet()) return;
    }
}

QueuedFileWriter& FileWrites() {
    // One writer serves the whole process; it is built on first use and destroyed at exit, where
    // its destructor stops it.
    static QueuedFileWriter writer;
    return writer;
}

}  // namespace warden
