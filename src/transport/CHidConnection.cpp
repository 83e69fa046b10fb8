/*
 * Wraps one HID interface from the process-wide backend. Open fetches the device, copies its caps
 * and attributes, and builds per-report-type tables of buttons and values. Close cancels and waits
 * out running transfers before dropping the tables and handle. ReadReport and WriteReport take a
 * shared reference to the handle under m_handleLock and raise an in-progress flag, so Close can
 * see them, cancel the device and block on m_transferDone until EndTransfer clears the flag. One
 * abort event serves both transfer kinds and Close. The path list and the vid/pid/mi/col parsers
 * work on path strings alone and need no open handle.
 */
#include "transport/CHidConnection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/Trace.h"
#include "platform/hid/HidReportDecoder.h"

namespace warden {
namespace {

// The "%x" number after `key` (searched without regard to case); 0 when the
// key or its digits are missing.
uint32_t HexAfterKey(const std::string& path, std::string_view key) {
    // Compares characters without regard to case; the cast to unsigned char keeps tolower defined
    // for bytes above 127.
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // Finds the first occurrence of key. With "...VID_12AB&PID_0003..." and key "vid_", the match
    // is at "VID_", digits points four characters further on, and %x reads 12AB, stopping at '&',
    // giving 0x12AB.
    const auto at = std::search(path.begin(), path.end(), key.begin(), key.end(), same);
    unsigned value = 0;
    if (at == path.end()) return 0;
    const size_t digits = static_cast<size_t>(at - path.begin()) + key.size();
    // A key at the very end of the path, or one followed by a non-hex character, makes sscanf
    // match nothing, so 0 is returned.
    if (std::sscanf(path.c_str() + digits, "%x", &value) != 1) return 0;
    return value;
}

}  // namespace

CHidConnection::CHidConnection() = default;

// Close runs first, so any waiting transfer is cancelled and has returned before the members it
// uses are destroyed.
CHidConnection::~CHidConnection() {
    Close();
    FreePaths();
}

// The old list is dropped before listing, so a failed listing leaves no list and NextPath returns
// null.
int CHidConnection::EnumeratePaths() {
    FreePaths();
    std::vector<std::string> paths;
    if (!CurrentHidBackend()->EnumerateInterfaces(paths)) return 0;
    m_paths = std::move(paths);
    m_haveList = true;
    m_cursor = 0;
    return 1;
}

const char* CHidConnection::NextPath() {
    if (!m_haveList || m_cursor >= m_paths.size()) return nullptr;
    const std::string& path = m_paths[m_cursor++];
    // An empty entry yields null, which ends a caller's loop over NextPath at that point even if
    // entries follow.
    return path.empty() ? nullptr : path.c_str();
}

void CHidConnection::FreePaths() {
    m_paths = {};
    m_haveList = false;
    m_cursor = 0;
}

int CHidConnection::Open(const std::string& path, int read, int write, int overlapped,
                         int exclusive) {
    // Any previous handle is closed first, which waits for its transfers, so the tables are never
    // rebuilt under a running transfer.
    std::unique_lock lock(m_handleLock);
    CloseLocked(lock);
    m_openForRead = read != 0;
    m_openForWrite = write != 0;
    m_overlapped = overlapped != 0;
    m_exclusive = exclusive != 0;
    // The check comes after the close, so a refused path still leaves the connection closed.
    if (path.size() > kHidMaxDevicePathLength) {
        Trace("HID path longer than %zu characters refused\n", kHidMaxDevicePathLength);
        return 0;
    }
    m_devicePath = path;
    const HidOpenFlags flags{m_openForRead != 0, m_openForWrite != 0, m_overlapped != 0,
                             m_exclusive != 0};
    std::unique_ptr<HidDevice> device = CurrentHidBackend()->Open(path, flags);
    if (device == nullptr) return 0;
    m_parserData = device->PreparsedData();
    m_caps = m_parserData->Caps();
    m_attributes = device->Attributes();
    for (HidReportType type :
         {HidReportType::Input, HidReportType::Output, HidReportType::Feature}) {
        LoadTables(type);
    }
    // Interface and collection numbers come from the path text, not from the device; a path
    // without "&mi_" or "&col" gives 0.
    m_interfaceNumber = static_cast<int>(HexAfterKey(path, "&mi_"));
    m_collectionNumber = static_cast<int>(HexAfterKey(path, "&col"));
    // The handle is published last, so IsOpen and the transfers only see it once every table is
    // filled.
    m_handle = std::move(device);
    return 1;
}

void CHidConnection::LoadTables(HidReportType type) {
    const HidPreparsedData* data = m_parserData.get();
    // Each report type's tables live at index static_cast<size_t>(type), so every type's enum
    // value must be below kHidReportTypeCount.
    ReportTables& t = m_tables[static_cast<size_t>(type)];
    t.buffer.assign(data->ReportByteLength(type), 0);
    const auto buttons = data->ButtonCaps(type);
    const auto values = data->ValueCaps(type);
    t.buttonCaps.assign(buttons.begin(), buttons.end());
    t.valueCaps.assign(values.begin(), values.end());
    size_t valueCount = 0;
    // Counts one value item per usage in each value-caps range, so the reserve below covers every
    // item.
    for (const HidValueCaps& caps : values) valueCount += caps.usageMax - caps.usageMin + 1u;
    t.items.clear();
    t.items.reserve(buttons.size() + valueCount);
    for (const HidButtonCaps& caps : buttons) {
        HidReportItem& item = t.items.emplace_back();
        item.isButton = true;
        item.usagePage = caps.usagePage;
        item.reportId = caps.reportId;
        item.usageMin = caps.usageMin;
        item.usageMax = caps.usageMax;
        // Each button item gets a usage list as long as the most usages this page can report;
        // DecodeReport fills it.
        item.usageListLength = HidMaxUsageListLength(type, caps.usagePage, data);
        item.usageList.assign(item.usageListLength, 0);
    }
    for (const HidValueCaps& caps : values) {
        // A value-caps range becomes one item per usage. With usageMin 0x30 and usageMax 0x32,
        // this emits items for 0x30, 0x31 and 0x32, all sharing the page and report id.
        for (uint32_t usage = caps.usageMin; usage <= caps.usageMax; ++usage) {
            HidReportItem& item = t.items.emplace_back();
            item.usagePage = caps.usagePage;
            item.reportId = caps.reportId;
            item.usage = static_cast<uint16_t>(usage);
        }
    }
}

// Returns the tables, caps, attributes and numbers to their closed state; the device path and open
// flags stay as they were.
void CHidConnection::ReleaseTables() {
    for (ReportTables& t : m_tables) t = ReportTables{};
    m_parserData.reset();
    m_caps = HidCaps{};
    m_attributes = HidAttributes{};
    m_interfaceNumber = 0;
    m_collectionNumber = 0;
}

void CHidConnection::Close() {
    std::unique_lock lock(m_handleLock);
    CloseLocked(lock);
}

// `lock` must hold m_handleLock. The wait below releases it, so EndTransfer, which takes the same
// lock, can clear the flags and notify.
void CHidConnection::CloseLocked(std::unique_lock<std::mutex>& lock) {
    // The flags are sampled once. That one value decides both whether the event is set now and
    // whether a leftover signal is consumed afterwards.
    const bool aborting = m_readInProgress.load() != 0 || m_writeInProgress.load() != 0;
    if (aborting) m_abort.Set();
    if (m_handle != nullptr) {
        // The abort event releases one waiter; cancelling releases them all,
        // and waiting for them keeps the tables alive while they copy.
        m_handle->Cancel();
        m_transferDone.wait(
            lock, [this] { return m_readInProgress.load() == 0 && m_writeInProgress.load() == 0; });
    }
    // A transfer that completed before it saw this signal leaves it pending;
    // it was meant for the handle going away, not for the first transfer of
    // the next open.
    if (aborting) m_abort.TryConsume();
    ReleaseTables();
    m_handle.reset();
}

bool CHidConnection::IsOpen() const {
    std::lock_guard lock(m_handleLock);
    return m_handle != nullptr;
}

// The flag is raised under the same lock that hands out the handle. A Close holding the lock
// therefore either sees the flag, or has already reset the handle, and the transfer gets null.
std::shared_ptr<HidDevice> CHidConnection::BeginTransfer(std::atomic<int>& inProgress) {
    std::lock_guard lock(m_handleLock);
    inProgress.store(1);
    return m_handle;
}

// The flag is cleared under the lock, so a Close blocked in its wait cannot miss the notification.
void CHidConnection::EndTransfer(std::atomic<int>& inProgress) {
    std::lock_guard lock(m_handleLock);
    inProgress.store(0);
    m_transferDone.notify_all();
}

int CHidConnection::ReadReport(uint8_t* buffer, uint32_t length, uint32_t timeoutMs,
                               uint32_t* bytesOut) {
    if (bytesOut != nullptr) *bytesOut = 0;
    // The shared copy keeps the device alive for this call even if Close resets m_handle
    // meanwhile.
    std::shared_ptr<HidDevice> device = BeginTransfer(m_readInProgress);
    int result = 0;
    // A closed connection, one not opened for reading, a null buffer or a buffer shorter than the
    // input report length ends the call with 0 without touching the device.
    const bool usable = device != nullptr && m_openForRead != 0 && buffer != nullptr &&
                        length >= device->PreparsedData()->Caps().inputReportByteLength;
    HidTransferResult transfer = HidTransferResult::Failed;
    // A pending abort ends the transfer at once, as the wait would.
    if (usable && !m_abort.TryConsume()) {
        size_t transferred = 0;
        transfer = device->Read(std::span(buffer, length), timeoutMs, m_abort, transferred);
        if (transfer == HidTransferResult::Completed) {
            result = 1;
            if (bytesOut != nullptr) *bytesOut = static_cast<uint32_t>(transferred);
        }
    }
    // Recorded on every call, so a refused or failed read clears an earlier time-out mark.
    m_lastReadTimedOut.store(transfer == HidTransferResult::TimedOut);
    // The reference is dropped before the flag clears, so once Close stops waiting this thread no
    // longer holds the device.
    device.reset();
    EndTransfer(m_readInProgress);
    return result;
}

int CHidConnection::WriteReport(const uint8_t* buffer, uint32_t length, uint32_t timeoutMs,
                                uint32_t* bytesOut) {
    if (bytesOut != nullptr) *bytesOut = 0;
    std::shared_ptr<HidDevice> device = BeginTransfer(m_writeInProgress);
    int result = 0;
    const bool usable = device != nullptr && m_openForWrite != 0 && buffer != nullptr && length > 0;
    if (usable && !m_abort.TryConsume()) {
        size_t transferred = 0;
        if (device->Write(std::span(buffer, length), timeoutMs, m_abort, transferred) ==
            HidTransferResult::Completed) {
            result = 1;
            if (bytesOut != nullptr) *bytesOut = static_cast<uint32_t>(transferred);
        }
    }
    device.reset();
    EndTransfer(m_writeInProgress);
    return result;
}

// Copies the handle under the lock and sends outside it. This call raises no in-progress flag and
// does not use the abort event.
bool CHidConnection::SetOutputReport(const uint8_t* report, uint32_t length) {
    std::shared_ptr<HidDevice> device;
    {
        std::lock_guard lock(m_handleLock);
        device = m_handle;
    }
    return device != nullptr && report != nullptr &&
           device->SetOutputReport(std::span(report, length));
}

void CHidConnection::Abort() {
    m_abort.Set();
}

bool CHidConnection::DecodeReport(const uint8_t* report, uint32_t length, HidReportType type,
                                  HidReportItem* items, uint32_t itemCount,
                                  const HidPreparsedData* parserData) {
    // Items are matched on the report's first byte as its id. A null report, an empty report or a
    // null item array returns true with nothing changed.
    if (report == nullptr || length == 0 || items == nullptr) return true;
    const std::span<const uint8_t> bytes(report, length);
    const uint8_t reportId = report[0];
    for (uint32_t i = 0; i < itemCount; ++i) {
        HidReportItem& item = items[i];
        if (item.reportId != reportId) continue;
        if (item.isButton) {
            // Capacity is the smaller of the stated list length and the vector's real size, so
            // HidGetUsages is never told the list is longer than it is.
            const uint32_t capacity = std::min<uint32_t>(
                item.usageListLength, static_cast<uint32_t>(item.usageList.size()));
            uint32_t count = capacity;
            item.status = HidGetUsages(type, item.usagePage, item.usageList.data(), &count,
                                       parserData, bytes);
            // Keep, in order, only the usages of this item's range.
            uint32_t kept = 0;
            // Filters in place. With range 5..8 and returned usages 3, 6, 9, 7, the list becomes
            // 6, 7, then a 0 at index 2.
            for (uint32_t j = 0; j < std::min(count, capacity); ++j) {
                const uint16_t usage = item.usageList[j];
                if (usage >= item.usageMin && usage <= item.usageMax)
                    item.usageList[kept++] = usage;
            }
            if (kept < capacity) item.usageList[kept] = 0;
        } else {
            item.status =
                HidGetUsageValue(type, item.usagePage, item.usage, &item.value, parserData, bytes);
            // A failed raw read stops the whole decode. A failed scaled read is only recorded in
            // status, and the item still counts as set.
            if (item.status != kHidpStatusSuccess) return false;
            item.status = HidGetScaledUsageValue(type, item.usagePage, item.usage,
                                                 &item.scaledValue, parserData, bytes);
        }
        item.isSet = true;
    }
    return true;
}

// Returns null rather than a pointer into an empty vector when closed or when the type has no
// reports.
uint8_t* CHidConnection::ReportBuffer(HidReportType type) {
    auto& buffer = m_tables[static_cast<size_t>(type)].buffer;
    return buffer.empty() ? nullptr : buffer.data();
}

HidReportItem* CHidConnection::Items(HidReportType type) {
    auto& items = m_tables[static_cast<size_t>(type)].items;
    return items.empty() ? nullptr : items.data();
}

uint32_t CHidConnection::ItemCount(HidReportType type) const {
    return static_cast<uint32_t>(m_tables[static_cast<size_t>(type)].items.size());
}

const std::vector<HidButtonCaps>& CHidConnection::ButtonCaps(HidReportType type) const {
    return m_tables[static_cast<size_t>(type)].buttonCaps;
}

const std::vector<HidValueCaps>& CHidConnection::ValueCaps(HidReportType type) const {
    return m_tables[static_cast<size_t>(type)].valueCaps;
}

uint16_t ParseVendorId(const std::string& path) {
    // Each parser keeps the low 16 bits of the parsed number, so "vid_12345" yields 0x2345.
    return HexAfterKey(path, "vid_") & 0xFFFF;
}
uint16_t ParseProductId(const std::string& path) {
    return HexAfterKey(path, "pid_") & 0xFFFF;
}
uint16_t ParseInterfaceNumber(const std::string& path) {
    return HexAfterKey(path, "&mi_") & 0xFFFF;
}
uint16_t ParseCollectionNumber(const std::string& path) {
    return HexAfterKey(path, "&col") & 0xFFFF;
}

}  // namespace warden
