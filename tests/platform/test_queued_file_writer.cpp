/*
 * Tests the queued file writer, which keeps the newest content per path and writes it on its own
 * thread. HeldSync parks that thread inside the fsync of its first write of one file, so a test
 * can queue more content while a write is still in flight. The tests then check what Pending and
 * readers see, and that Flush or Stop later lands the newest content. The fixture installs a
 * ManualClock as the process clock, so a flush or stop bound passes only when a test advances it.
 * Failure reporting and the interplay with JSON readers, direct atomic writes and removal are
 * covered too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileSteps.h"
#include "platform/JsonFile.h"
#include "platform/QueuedFileWriter.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

// Holds the writer thread inside the fsync of its first write of `file`
// until Release; counts the fsyncs of that file.
class HeldSync {
public:
    // The hook lambda uses the mutex, condition variable and flags through `this`. m_hook is
    // declared last, so it is built after them and destroyed before them.
    explicit HeldSync(fs::path file)
        : m_file(std::move(file)), m_hook([this](FileStep step, const fs::path& path) {
              // Only the Sync step of m_file is intercepted. Every other step, and every other
              // file, goes on at once.
              if (step != FileStep::Sync || path != m_file) return kFileStepGo;
              std::unique_lock lock(m_mutex);
              // Only the first sync parks the writer thread; later syncs only add to the count, so
              // Syncs() equals the number of writes of the file that reached fsync.
              if (++m_syncs == 1) {
                  m_entered = true;
                  m_changed.notify_all();
                  // The predicate wait copes with a Release that comes before this wait as well as
                  // with spurious wakeups.
                  m_changed.wait(lock, [this] { return m_released; });
              }
              return kFileStepGo;
          }) {}
    // Releasing in the destructor frees a parked writer thread even when a test fails before its
    // own Release, so the thread is not left blocked.
    ~HeldSync() { Release(); }

    // Blocks the test thread until the writer thread sits inside the first sync of the file.
    void WaitEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // The count is read under the mutex because the hook increments it on the writer thread.
    int Syncs() {
        std::lock_guard lock(m_mutex);
        return m_syncs;
    }

private:
    fs::path m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
    int m_syncs = 0;
    ScopedFileStepHook m_hook;
};

// m_file is built from m_dir, so m_dir must stay declared before it.
class QueuedFileWriterTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
    fs::path m_file = m_dir.Path() / "profile.Json";
    ManualClock m_clock;
    // Installs m_clock as the process clock for the fixture's lifetime.
    ScopedClock m_useClock{m_clock};
};

// Trace: "first" is parked in fsync; "second" fills the pending slot; "third" replaces it, so only
// "first" and "third" ever reach a sync.
TEST_F(QueuedFileWriterTest, ContentQueuedDuringAWriteLandsAfterItAndTheNewestWins) {
    test::WriteText(m_file, "old");
    QueuedFileWriter writer;
    HeldSync held(m_file);
    writer.Queue(m_file, "first");
    held.WaitEntered();
    writer.Queue(m_file, "second");
    writer.Queue(m_file, "third");
    // Pending returns the waiting content, not the content being written.
    EXPECT_EQ(writer.Pending(m_file), "third");
    EXPECT_EQ(test::ReadText(m_file), "old");  // the first write is still in its fsync
    held.Release();
    EXPECT_TRUE(writer.Flush(kInfinite));
    EXPECT_EQ(test::ReadText(m_file), "third");
    EXPECT_EQ(held.Syncs(), 2);  // "second" was replaced before it started
    EXPECT_FALSE(writer.Pending(m_file).has_value());
}

// A Flush bound that passes while a write is held returns false and keeps the content pending, and
// a later Stop still writes it.
TEST_F(QueuedFileWriterTest, FlushEndsAtItsBoundAndASecondFlushLandsTheWrite) {
    QueuedFileWriter writer;
    HeldSync held(m_file);
    writer.Queue(m_file, "saved at exit");
    held.WaitEntered();
    auto flushed = std::async(std::launch::async, [&] { return writer.Flush(500); });
    while (m_clock.WaiterCount() == 0) std::this_thread::yield();
    // At 499 of 500 ms the flush must still be waiting; the 20 ms real wait checks that it has not
    // returned.
    m_clock.Advance(499);
    EXPECT_EQ(flushed.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // The last millisecond reaches the bound of 500, so the flush ends with false.
    m_clock.Advance(1);
    EXPECT_FALSE(flushed.get());
    EXPECT_EQ(writer.Pending(m_file), "saved at exit");
    held.Release();
    EXPECT_TRUE(writer.Stop(QueuedFileWriter::kStopBoundMs));
    EXPECT_EQ(test::ReadText(m_file), "saved at exit");
}

// The failure reporter runs on the writer thread, so the reported paths are guarded by a mutex,
// and `reports` returns a copy taken under it.
TEST_F(QueuedFileWriterTest, AFailedWriteIsReportedKeptForReadersAndWrittenByTheNextFlush) {
    test::WriteText(m_file, "old");
    QueuedFileWriter writer;
    std::mutex mutex;
    std::vector<fs::path> reported;
    writer.SetFailureReporter([&](const fs::path& path) {
        std::lock_guard lock(mutex);
        reported.push_back(path);
    });
    const auto reports = [&] {
        std::lock_guard lock(mutex);
        return reported;
    };
    {
        ScopedFileStepHook full([&](FileStep step, const fs::path& path) {
            // Fails only the Write step of m_file, with ENOSPC; syncs and other files go on.
            return step == FileStep::Write && path == m_file ? ENOSPC : kFileStepGo;
        });
        writer.Queue(m_file, "new");
        // The thread's own attempt fails and is reported.
        while (reports().empty()) std::this_thread::yield();
        EXPECT_EQ(reports(), std::vector<fs::path>{m_file});
        EXPECT_FALSE(writer.Flush(kInfinite));  // tried again, failed again
        EXPECT_EQ(reports(), (std::vector<fs::path>{m_file, m_file}));
    }
    // Once the failing hook is gone, the content is still pending and the file still holds "old",
    // so the next Flush succeeds.
    EXPECT_EQ(writer.Pending(m_file), "new");
    EXPECT_EQ(test::ReadText(m_file), "old");
    EXPECT_TRUE(writer.Flush(kInfinite));
    EXPECT_EQ(test::ReadText(m_file), "new");
}

// The process's writer: readers and direct changes of the file know of it.
TEST_F(QueuedFileWriterTest, ReadersSeeTheQueuedContentAndADirectChangeIsNewer) {
    // The file starts at 1, the held write is 2, and 3 is queued behind it.
    test::WriteText(m_file, "{\"v\": 1}");
    const fs::path removed = m_dir.Path() / "removed.Json";
    {
        HeldSync held(m_file);
        ASSERT_FALSE(QueueJsonFile(m_file, Json::Value(2)).empty());
        held.WaitEntered();
        ASSERT_FALSE(QueueJsonFile(m_file, Json::Value(3)).empty());
        ASSERT_FALSE(QueueJsonFile(removed, Json::Value(4)).empty());
        // The read returns the queued 3, though the disk still holds 1 or the held 2.
        EXPECT_EQ(ReadJsonValue(m_file), Json::Value(3));
        // removed.Json has never been on disk, yet the read gives its queued content.
        EXPECT_EQ(ReadJsonValue(removed), Json::Value(4));
        // Waits for the running write, drops the queued one.
        auto direct = std::async(std::launch::async,
                                 [&] { return WriteFileAtomic(m_file, std::string_view("5")); });
        // The direct atomic write must wait while the writer thread is parked in the fsync of
        // m_file.
        EXPECT_EQ(direct.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
        held.Release();
        // The direct write of 5 lands after the held write of 2, and the queued 3 is dropped, so
        // it never overwrites 5.
        EXPECT_TRUE(direct.get());
        // Removing a path with only queued content drops that content, so the later flush does not
        // create the file.
        EXPECT_TRUE(RemoveFile(removed));
    }
    // FileWrites() is the process-wide writer that QueueJsonFile fed.
    EXPECT_TRUE(FileWrites().Flush(kInfinite));
    EXPECT_EQ(ReadJsonValue(m_file), Json::Value(5));
    EXPECT_FALSE(fs::exists(removed));
}

}  // namespace
}  // namespace warden
