#pragma once
// Durable file writes that leave the calling thread. Each file has one slot:
// the newest content queued for it. One thread writes the slots in the order
// they were first queued, each atomically (WriteFileAtomic's steps, fsync
// included), one file write at a time, so an older content of a file never
// lands after a newer one; content queued while the file's write runs waits
// for that write and then replaces the file again. Until a content is on disk
// it is the file's content for every reader (Pending; readjsonFile asks).
// A failed write is traced and reported, and its content stays pending: the
// next Flush tries it again. Writes are not retried by themselves.
//
// Every wait runs on the process clock. The thread sleeps while nothing is
// queued and starts with the first write.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Event.h"
#include "platform/WorkerThread.h"

namespace warden {

class QueuedFileWriter {
public:
    // Called on the writing thread with the file whose write failed; it
    // must not wait for the thread that queued the write.
    using FailureReporter = std::function<void(const std::filesystem::path&)>;

    QueuedFileWriter();
    // Flushes within kStopBoundMs, then stops the thread.
    ~QueuedFileWriter();
    QueuedFileWriter(const QueuedFileWriter&) = delete;
    QueuedFileWriter& operator=(const QueuedFileWriter&) = delete;

    static constexpr uint32_t kStopBoundMs = 2000;

    // `text` becomes the next content of `path`, replacing content queued
    // for it and not yet being written.
    void Queue(const std::filesystem::path& path, std::string text);
    // The newest content not yet on disk for `path` (queued, being written
    // or failed); nullopt when the disk holds the newest.
    std::optional<std::string> Pending(const std::filesystem::path& path) const;
    // Before a change of `path` that does not go through the queue (a
    // synchronous replacement, a removal): its queued content is dropped,
    // as the change is newer, and a running write of it is waited for.
    void Settle(const std::filesystem::path& path);
    // Tries failed writes again, then waits until nothing is queued or
    // running, at most `boundMs`. True when every content is on disk;
    // false (the files left are traced) otherwise.
    bool Flush(uint32_t boundMs);
    // Flush, then the thread ends within `boundMs` more; a later Queue
    // starts it again.
    bool Stop(uint32_t boundMs);

    void SetFailureReporter(FailureReporter reporter);

private:
    struct Slot {
        std::string text;
        uint64_t version = 0;
        bool queued = false;
        bool failed = false;
    };

    void Run(Event& stop);
    // Starts the thread when it is not running and wakes it.
    void WakeThread();
    void UpdateIdleLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_written;
    std::map<std::string, Slot> m_slots;  // by lexically normal path
    std::deque<std::string> m_order;      // queued slots, oldest first
    std::string m_running;                // the slot being written, or empty
    uint64_t m_nextVersion = 1;
    FailureReporter m_reporter;
    Event m_wake{Event::ResetMode::Auto};
    Event m_idle{Event::ResetMode::Manual, true};
    std::mutex m_threadMutex;  // Start and Stop of m_thread
    WorkerThread m_thread;
};

// The process's writer for durable user files (profiles).
QueuedFileWriter& FileWrites();

}  // namespace warden
