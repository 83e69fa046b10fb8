/*
 * Emulates HID devices in memory. Plug parses a report descriptor and makes an Interface with one
 * path per collection. Open finds a plugged interface by path, takes a share lease and attaches a
 * new Handle to it. QueueInputReport hands a report to every attached handle whose collection owns
 * its ID; the handle queues a copy and, if a reader is polling, signals its eventfd. Writes go
 * through DeliverOutput to the configured handler, one at a time. Locks nest backend, then
 * interface, then handle: the interface holds its lock while it offers to handles or cancels them.
 */
#include "platform/hid/EmulatedHidBackend.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>

#include "platform/Trace.h"
#include "platform/hid/HidDescriptorParser.h"
#include "platform/hid/HidInterfacePath.h"
#include "platform/hid/HidShareTable.h"
#include "platform/hid/HidWait.h"

namespace warden {
namespace {

// Part of every path this backend formats, and the test FindPlugged uses to reject paths of other
// backends.
constexpr std::string_view kBackendName = "emu";
// As hidraw, a reader that falls this far behind loses the newest reports.
constexpr size_t kMaxQueuedReports = 64;

// Adds 1 to the eventfd counter, which makes it readable; a negative descriptor, left by a failed
// eventfd, is skipped.
void SignalFd(int fd) {
    const uint64_t one = 1;
    if (fd >= 0 && write(fd, &one, sizeof one) != sizeof one) {
        Trace("emulated HID wake-up could not be signalled (errno %d)\n", errno);
    }
}

// A read resets the eventfd counter to zero; EAGAIN only means it was already zero.
void DrainFd(int fd) {
    uint64_t count = 0;
    if (fd >= 0 && read(fd, &count, sizeof count) < 0 && errno != EAGAIN) {
        Trace("emulated HID wake-up could not be cleared (errno %d)\n", errno);
    }
}

}  // namespace

// Shared between the backend's list and every handle opened on it, so it outlives Unplug while
// handles remain.
class EmulatedHidBackend::Interface : public EmulatedHidInterface {
public:
    Interface(EmulatedHidInterfaceConfig config, uint32_t instance,
              std::vector<std::shared_ptr<const HidPreparsedData>> collections);

    size_t QueueInputReport(std::span<const uint8_t> report) override;
    void Unplug() override;
    bool IsPlugged() const override;
    // Returns a copy; PathList below gives a reference for callers that hold the backend lock.
    std::vector<std::string> Paths() const override { return m_paths; }
    size_t OpenCount() const override;

    // Registers an open handle; false when the interface is gone.
    bool Attach(Handle* handle);
    void Detach(Handle* handle);
    // Passes the report to the handler under m_handlerLock; false once unplugged or when the
    // handler refuses.
    bool DeliverOutput(std::span<const uint8_t> report, EmulatedOutputPath path);

    const std::vector<std::string>& PathList() const { return m_paths; }
    const std::shared_ptr<const HidPreparsedData>& Collection(size_t i) const {
        return m_collections[i];
    }
    const HidAttributes& Attributes() const { return m_attributes; }

private:
    // May be empty; DeliverOutput then accepts every output report.
    const EmulatedOutputHandler m_handler;
    const HidAttributes m_attributes;
    const std::vector<std::shared_ptr<const HidPreparsedData>> m_collections;
    // Entry i names collection m_collections[i]; FindPlugged relies on this order.
    std::vector<std::string> m_paths;
    mutable std::mutex m_lock;
    bool m_plugged = true;
    // Raw pointers; each handle adds itself through Attach and removes itself in its destructor.
    std::vector<Handle*> m_handles;
    // Taken before m_lock, since DeliverOutput calls IsPlugged while holding it.
    std::mutex m_handlerLock;  // one output report at a time
};

class EmulatedHidBackend::Handle : public HidDevice {
public:
    Handle(std::shared_ptr<Interface> iface, std::shared_ptr<const HidPreparsedData> data,
           std::unique_ptr<HidShareTable::Lease> lease)
        : m_iface(std::move(iface)),
          m_data(std::move(data)),
          m_lease(std::move(lease)),
          m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    // Detach runs first, so that no later Offer or Cancel reaches this handle; the lease is
    // released afterwards, when the members are destroyed.
    ~Handle() override {
        m_iface->Detach(this);
        if (m_wakeFd >= 0) close(m_wakeFd);
    }

    const HidAttributes& Attributes() const override { return m_iface->Attributes(); }
    const std::shared_ptr<const HidPreparsedData>& PreparsedData() const override { return m_data; }

    // One HidWait serves every pass of the loop, so its deadline stays fixed: with a 100 ms
    // timeout, a wake at 30 ms whose report shapes to 0 bytes leaves about 70 ms for the next
    // wait.
    HidTransferResult Read(std::span<uint8_t> buffer, uint32_t timeoutMs, HidAbortEvent& abort,
                           size_t& transferred) override {
        transferred = 0;
        // A pending abort wins over a queued report, as in the wait.
        if (abort.TryConsume()) return HidTransferResult::Aborted;
        // Started only when nothing is queued: a report that is already
        // there (the emulator answers on the writer's thread) costs no
        // system call.
        std::optional<HidWait> wait;
        std::unique_lock lock(m_lock);
        for (;;) {
            // Checked before the queue, so after Cancel no queued report is returned.
            if (m_dead) return HidTransferResult::Failed;
            if (!m_queue.empty()) {
                transferred = m_data->ShapeInputReport(m_queue.front(), buffer);
                m_queue.pop_front();
                // Once the queue is empty the signal is cleared, so the next poll does not wake
                // for a report already taken.
                if (m_queue.empty()) ClearWakeLocked();
                if (transferred > 0) return HidTransferResult::Completed;
                // A report that shapes to 0 bytes is dropped and the next one is tried.
                continue;
            }
            ClearWakeLocked();
            // A zero timeout only checks the queue and never calls poll.
            if (timeoutMs == 0) return HidTransferResult::TimedOut;
            if (!wait) wait.emplace(timeoutMs);
            // Counted under the lock before it is released, so an Offer that arrives between
            // unlock and poll sees the waiter and signals the descriptor, and the report is not
            // missed.
            ++m_waiters;
            lock.unlock();
            // -1 as cancel descriptor: poll ignores negative entries.
            const HidWaitResult woke = wait->Wait(m_wakeFd, POLLIN, abort, -1);
            lock.lock();
            --m_waiters;
            // Ready only means a signal came; the loop re-checks the queue under the lock, since
            // another reader may have taken the report first.
            if (woke != HidWaitResult::Ready) return TransferResultOf(woke);
        }
    }

    // The timeout and abort are unused: the report goes to the handler at once, and transferred is
    // set to its full size only on success.
    HidTransferResult Write(std::span<const uint8_t> report, uint32_t, HidAbortEvent&,
                            size_t& transferred) override {
        transferred = 0;
        if (IsDead() || !m_data->AcceptsOutputReport(report) ||
            !m_iface->DeliverOutput(report, EmulatedOutputPath::Write)) {
            return HidTransferResult::Failed;
        }
        transferred = report.size();
        return HidTransferResult::Completed;
    }

    // The same checks as Write, tagged with the other path so that the handler can tell them
    // apart.
    bool SetOutputReport(std::span<const uint8_t> report) override {
        return !IsDead() && m_data->AcceptsOutputReport(report) &&
               m_iface->DeliverOutput(report, EmulatedOutputPath::SetOutputReport);
    }

    // Once m_dead is set, ClearWakeLocked no longer drains, so the descriptor stays readable and
    // every later poll returns at once.
    void Cancel() override {
        std::lock_guard lock(m_lock);
        m_dead = true;
        SignalWakeLocked();
    }

    // Queues a copy when this handle's collection owns the report.
    bool Offer(std::span<const uint8_t> report, uint8_t reportId) {
        // The report ID is checked before locking because the collection data is const. When the
        // queue is full, the incoming report is the one dropped.
        if (!m_data->OwnsReportId(HidReportType::Input, reportId)) return false;
        std::lock_guard lock(m_lock);
        if (m_dead) return false;
        if (m_queue.size() >= kMaxQueuedReports) {
            Trace("emulated HID input report dropped: reader %zu reports behind\n", m_queue.size());
            return false;
        }
        m_queue.emplace_back(report.begin(), report.end());
        if (m_waiters > 0) SignalWakeLocked();
        return true;
    }

private:
    bool IsDead() {
        std::lock_guard lock(m_lock);
        return m_dead;
    }
    // The wake-up descriptor is written only for a reader that waits in
    // poll(), and read back only when it was written.
    void SignalWakeLocked() {
        // m_signalled keeps the counter from being written twice for one wake-up, so a single
        // drain clears it.
        if (m_signalled) return;
        SignalFd(m_wakeFd);
        m_signalled = true;
    }
    void ClearWakeLocked() {
        if (!m_signalled || m_dead) return;
        DrainFd(m_wakeFd);
        m_signalled = false;
    }

    const std::shared_ptr<Interface> m_iface;
    const std::shared_ptr<const HidPreparsedData> m_data;
    const std::unique_ptr<HidShareTable::Lease> m_lease;
    const int m_wakeFd;  // readable once a report came for a waiting reader, or dead
    std::mutex m_lock;
    std::deque<std::vector<uint8_t>> m_queue;
    int m_waiters = 0;  // readers blocked in poll()
    bool m_signalled = false;
    bool m_dead = false;
};

EmulatedHidBackend::Interface::Interface(
    EmulatedHidInterfaceConfig config, uint32_t instance,
    std::vector<std::shared_ptr<const HidPreparsedData>> collections)
    : m_handler(std::move(config.onOutputReport)),
      m_attributes{config.vendorId, config.productId, config.version},
      m_collections(std::move(collections)) {
    HidPathIdentity identity;
    identity.vendorId = config.vendorId;
    identity.productId = config.productId;
    // A negative number becomes -1; otherwise only the low byte is kept, so 0x1FF becomes 0xFF.
    identity.interfaceNumber = config.interfaceNumber < 0 ? -1 : config.interfaceNumber & 0xFF;
    for (size_t i = 0; i < m_collections.size(); ++i) {
        // A single collection gets collection 0 in its path; with three, the paths carry 1, 2 and
        // 3.
        identity.collection = m_collections.size() > 1 ? static_cast<int>(i + 1) : 0;
        m_paths.push_back(FormatHidInterfacePath(kBackendName, identity, std::to_string(instance)));
    }
}

size_t EmulatedHidBackend::Interface::QueueInputReport(std::span<const uint8_t> report) {
    // Empty or oversized reports reach no handle and count 0.
    if (report.empty() || report.size() > kHidMaxReportBytes) return 0;
    // The ID comes from the first byte only when the first collection uses report IDs; otherwise
    // it is 0. With handles on collections owning IDs 1 and 2, a report starting with 2 returns 1.
    const uint8_t reportId = m_collections.front()->UsesReportIds() ? report[0] : 0;
    std::lock_guard lock(m_lock);
    if (!m_plugged) return 0;
    size_t delivered = 0;
    for (Handle* handle : m_handles) delivered += handle->Offer(report, reportId) ? 1 : 0;
    return delivered;
}

// Cancels every open handle; the handles stay in the list until destroyed, and Attach refuses from
// here on.
void EmulatedHidBackend::Interface::Unplug() {
    std::lock_guard lock(m_lock);
    m_plugged = false;
    for (Handle* handle : m_handles) handle->Cancel();
}

bool EmulatedHidBackend::Interface::IsPlugged() const {
    std::lock_guard lock(m_lock);
    return m_plugged;
}

size_t EmulatedHidBackend::Interface::OpenCount() const {
    std::lock_guard lock(m_lock);
    return m_handles.size();
}

bool EmulatedHidBackend::Interface::Attach(Handle* handle) {
    std::lock_guard lock(m_lock);
    if (!m_plugged) return false;
    m_handles.push_back(handle);
    return true;
}

void EmulatedHidBackend::Interface::Detach(Handle* handle) {
    std::lock_guard lock(m_lock);
    std::erase(m_handles, handle);
}

bool EmulatedHidBackend::Interface::DeliverOutput(std::span<const uint8_t> report,
                                                  EmulatedOutputPath path) {
    std::lock_guard handlerLock(m_handlerLock);
    if (!IsPlugged()) return false;
    // With no handler, every report is accepted.
    return !m_handler || m_handler(*this, report, path);
}

EmulatedHidBackend::EmulatedHidBackend() : m_shares(std::make_shared<HidShareTable>()) {}

// Handles still open are cancelled, so their readers return Failed.
EmulatedHidBackend::~EmulatedHidBackend() {
    UnplugAll();
}

// The descriptor is parsed before the lock is taken; a parse failure returns null and registers
// nothing. Each successful plug takes a new instance number, which keeps the paths distinct.
std::shared_ptr<EmulatedHidInterface> EmulatedHidBackend::Plug(EmulatedHidInterfaceConfig config) {
    HidDescriptorParseResult parsed = HidDescriptorParser::Parse(config.reportDescriptor);
    if (!parsed.ok) {
        Trace("emulated HID interface refused: %s\n", parsed.error.c_str());
        return nullptr;
    }
    std::lock_guard lock(m_lock);
    auto iface = std::make_shared<Interface>(std::move(config), m_nextInstance++,
                                             std::move(parsed.collections));
    m_interfaces.push_back(iface);
    return iface;
}

void EmulatedHidBackend::UnplugAll() {
    std::vector<std::shared_ptr<Interface>> all;
    {
        std::lock_guard lock(m_lock);
        // Swapped out under the lock, so that Unplug, which takes each interface's lock, runs
        // without the backend lock held.
        all.swap(m_interfaces);
    }
    for (const auto& iface : all) iface->Unplug();
}

// Unplugged interfaces are pruned first. Paths are appended without clearing what the caller
// passed, and the result is always true.
bool EmulatedHidBackend::EnumerateInterfaces(std::vector<std::string>& paths) {
    std::lock_guard lock(m_lock);
    std::erase_if(m_interfaces, [](const auto& iface) { return !iface->IsPlugged(); });
    for (const auto& iface : m_interfaces) {
        const auto& own = iface->PathList();
        paths.insert(paths.end(), own.begin(), own.end());
    }
    return true;
}

std::shared_ptr<EmulatedHidBackend::Interface> EmulatedHidBackend::FindPlugged(
    const std::string& path, size_t& collection) const {
    // Paths of other backends are refused before the lock is taken. On success, collection holds
    // the path's index into the interface's paths.
    if (HidInterfacePathNode(path, kBackendName).empty()) return nullptr;
    std::lock_guard lock(m_lock);
    for (const auto& iface : m_interfaces) {
        const auto& own = iface->PathList();
        auto it = std::find(own.begin(), own.end(), path);
        if (it != own.end() && iface->IsPlugged()) {
            collection = static_cast<size_t>(it - own.begin());
            return iface;
        }
    }
    return nullptr;
}

std::unique_ptr<HidDevice> EmulatedHidBackend::Open(const std::string& path,
                                                    const HidOpenFlags& flags) {
    size_t collection = 0;
    std::shared_ptr<Interface> iface = FindPlugged(path, collection);
    if (iface == nullptr) return nullptr;
    // The lease is taken before the handle is built; if it is refused, nothing is attached.
    std::unique_ptr<HidShareTable::Lease> lease = m_shares->Acquire(path, flags);
    if (lease == nullptr) return nullptr;
    auto handle = std::make_unique<Handle>(iface, iface->Collection(collection), std::move(lease));
    // If an Unplug came in between, the handle is destroyed here; its Detach finds nothing and its
    // lease is released.
    if (!iface->Attach(handle.get())) return nullptr;
    return handle;
}

bool EmulatedHidBackend::IsPresent(const std::string& path) {
    size_t collection = 0;
    return FindPlugged(path, collection) != nullptr;
}

}  // namespace warden
