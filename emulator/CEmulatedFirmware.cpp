/*
 * Emulates the device firmware's command protocol, with every piece of state behind m_mutex. Each
 * command report is checked, logged, possibly disturbed by the front queued fault, and executed
 * against in-memory stores: info block, memory, key tables, LED map, macro and shoot memory, and
 * light frames. The answer is a sealed reply that echoes the request header and carries a status
 * and payload. A begin/end config pair brackets a transaction; ending one counts it and hands the
 * macro and shoot memory to the image tracker. Observers run only after the lock is released, and
 * the accessors return copies taken under the lock.
 */
#include "emulator/CEmulatedFirmware.h"

#include <algorithm>

#include "emulator/ReportDescriptors.h"

namespace warden {

namespace {

constexpr uint8_t kLinkUpValue = 0xFF;

// Little-endian: a low byte of 0x10 and a high byte of 0x02 give 0x0210 = 528.
uint16_t FrameOffset(const Frame& frame) {
    return static_cast<uint16_t>(frame[kFrameOffsetLowByte] | (frame[kFrameOffsetHighByte] << 8));
}

}  // namespace

// Macro memory is macroUnits × kMacroUnitBytes. The light buffer holds 3 bytes per key position,
// or kLightBufferCapacity when there are no positions.
CEmulatedFirmware::CEmulatedFirmware(FirmwareConfig config)
    : m_config(std::move(config)),
      m_memory(m_config.memorySize, 0),
      m_keyTable(kKeyTableCapacity, 0),
      m_ledMap(kLedMapCapacity, 0),
      m_macroMemory(size_t{m_config.macroUnits} * DeviceInfoBlock::kMacroUnitBytes, 0),
      m_shootMemory(m_config.shootCapacity, 0),
      m_lightFrames(m_config.keyPositions > 0 ? size_t{m_config.keyPositions} * 3
                                              : kLightBufferCapacity) {
    m_info.bytes[DeviceInfoBlock::kKeyPositionsByte] = m_config.keyPositions;
    m_info.bytes[DeviceInfoBlock::kMacroUnitsByte] = m_config.macroUnits;
    m_info.bytes[DeviceInfoBlock::kDpiStepByte] = m_config.dpiStep;
    // The lowest DPI is stored little-endian across two bytes.
    m_info.bytes[DeviceInfoBlock::kLowestDpiByte] = static_cast<uint8_t>(m_config.lowestDpi);
    m_info.bytes[DeviceInfoBlock::kLowestDpiByte + 1] =
        static_cast<uint8_t>(m_config.lowestDpi >> 8);
    // Each factory key takes 3 bytes. Keys beyond what the table holds are dropped.
    const size_t positions = std::min(m_config.factoryKeys.size(), kKeyTableCapacity / 3);
    for (size_t p = 0; p < positions; ++p) {
        m_keyTable[3 * p] = m_config.factoryKeys[p].kind;
        m_keyTable[3 * p + 1] = m_config.factoryKeys[p].byte2;
        m_keyTable[3 * p + 2] = m_config.factoryKeys[p].byte3;
    }
    // A snapshot taken before any write. kCmdReadKeyTable answers from this copy, so table writes
    // never show up in reads.
    m_factoryKeyTable = m_keyTable;
    std::copy_n(m_config.ledMap.begin(), std::min(m_config.ledMap.size(), kLedMapCapacity),
                m_ledMap.begin());
    // Presets are clipped at the end of memory.
    for (const MemoryPreset& preset : m_config.factoryMemory) {
        for (size_t i = 0; i < preset.bytes.size() && preset.address + i < m_memory.size(); ++i) {
            m_memory[preset.address + i] = preset.bytes[i];
        }
    }
}

FirmwareResponse CEmulatedFirmware::HandleFrame(std::span<const uint8_t> report) {
    bool endedConfig = false;
    std::function<void()> observer;
    FirmwareResponse response;
    {
        std::lock_guard lock(m_mutex);
        response = HandleFrameLocked(report, endedConfig);
        // The flag is set only when this frame ended an open config transaction.
        if (endedConfig) observer = m_endConfigObserver;
    }
    if (observer) observer();
    return response;
}

FirmwareResponse CEmulatedFirmware::HandleFrameLocked(std::span<const uint8_t> report,
                                                      bool& endedConfig) {
    FirmwareResponse response;
    // A report with the wrong size or report id counts as rejected: it is not logged and gets no
    // reply.
    if (report.size() != kFrameSize || report[kFrameReportIdByte] != kCommandReportId) {
        ++m_rejected;
        return response;
    }
    const Frame request = FrameFromBytes(report);
    // Logged even when the device is silent or the frame is faulted.
    m_received.Add(request);
    const uint8_t command = request[kFrameCommandByte];
    // Light streaming during config is counted before the silence check.
    if (m_inConfig && command == kCmdStreamLight) ++m_lightFramesInConfig;
    // Silent: there is no reply, and a pending late reply stays held.
    if (!m_answering) return response;
    // A reply held back by an earlier LateReply fault goes out ahead of this frame's reply.
    if (m_lateReply) {
        response.reports.push_back(*m_lateReply);
        m_lateReply.reset();
    }
    // Taken before the checksum is checked, so a matching fault is used up even by a bad frame,
    // and its reply handling below still applies.
    const std::optional<Fault> fault = TakeFault(command);

    Outcome outcome;
    // Precedence: a bad checksum, then the status faults, then Unplug. None of these executes the
    // command. Unplug returns without a reply and leaves m_lastCommand unchanged.
    if (!HasValidChecksum(request)) {
        ++m_badChecksums;
        outcome.status = kStatusFailFF;
    } else if (fault && fault->kind == FaultKind::StatusFF) {
        outcome.status = kStatusFailFF;
    } else if (fault && fault->kind == FaultKind::StatusFE) {
        outcome.status = kStatusFailFE;
    } else if (fault && fault->kind == FaultKind::Unplug) {
        response.unplug = true;
        return response;
    } else {
        // Reset so that only this frame's Execute can report an ended transaction.
        m_endedConfig = false;
        outcome = Execute(request);
        endedConfig = m_endedConfig;
    }
    const Frame reply = MakeReply(request, outcome);
    // The previous command supplies the stale echo for EchoOther.
    const uint8_t previous = m_lastCommand;
    m_lastCommand = command;

    if (!fault) {
        response.reports.push_back(reply);
    } else if (fault->kind == FaultKind::LateReply) {
        m_lateReply = reply;
    } else if (fault->kind == FaultKind::EchoOther) {
        Frame stale = reply;
        // When the same command repeats, its bitwise complement is used instead (0x05 gives 0xFA),
        // so the stale frame never echoes the current command.
        stale[kFrameCommandByte] = previous != command ? previous : static_cast<uint8_t>(~command);
        SealFrame(stale);
        // The stale copies come first, fault->count of them, then the real reply.
        for (uint32_t i = 0; i < fault->count; ++i) response.reports.push_back(stale);
        response.reports.push_back(reply);
    } else if (fault->kind != FaultKind::NoReply) {
        response.reports.push_back(reply);
    }
    return response;
}

bool CEmulatedFirmware::HandleLightReport(std::span<const uint8_t> report) {
    // Held through a shared_ptr, so the copy under the lock is a pointer copy, and a later
    // SetLightObserver cannot disturb a call already running.
    std::shared_ptr<const std::function<void()>> observer;
    {
        std::lock_guard lock(m_mutex);
        // Reports the headset light state refuses count as rejected and produce no observer call.
        if (!m_headsetLight.Take(report)) {
            ++m_rejected;
            return false;
        }
        if (m_inConfig) ++m_lightFramesInConfig;
        observer = m_lightObserver;
    }
    if (observer) (*observer)();
    return true;
}

std::vector<CHeadsetLightState::Report> CEmulatedFirmware::LightReports() const {
    std::lock_guard lock(m_mutex);
    return m_headsetLight.Recent();
}

size_t CEmulatedFirmware::LightReportCount() const {
    std::lock_guard lock(m_mutex);
    return m_headsetLight.Count();
}

std::array<CHeadsetLightState::Zones, 2> CEmulatedFirmware::HeadsetLightZones() const {
    std::lock_guard lock(m_mutex);
    return m_headsetLight.ZonesByTarget();
}

void CEmulatedFirmware::SetLightObserver(std::function<void()> observer) {
    std::lock_guard lock(m_mutex);
    // An empty function is stored as nullptr so HandleLightReport skips it.
    m_lightObserver =
        observer ? std::make_shared<const std::function<void()>>(std::move(observer)) : nullptr;
}

// Only the front fault is considered, so a fault aimed at another command blocks those behind it.
// With skip = 2, the third matching frame takes it; non-matching frames do not advance the count.
std::optional<Fault> CEmulatedFirmware::TakeFault(uint8_t command) {
    if (m_faults.empty()) return std::nullopt;
    auto& [fault, counted] = m_faults.front();
    if (fault.command && *fault.command != command) return std::nullopt;
    if (counted < fault.skip) {
        ++counted;
        return std::nullopt;
    }
    const Fault taken = fault;
    m_faults.pop_front();
    return taken;
}

CEmulatedFirmware::Outcome CEmulatedFirmware::Execute(const Frame& request) {
    const size_t length = request[kFrameLengthByte];
    const size_t offset = FrameOffset(request);
    // The length is checked before dispatch, so WriteTo never copies more than a payload.
    if (length > kFramePayloadSize) return Outcome{kStatusFailFF, {}};
    switch (request[kFrameCommandByte]) {
        case kCmdBeginConfig:
            m_inConfig = true;
            return {};
        case kCmdEndConfig:
            // Only a begin/end pair counts as a transaction. A lone end still runs OnEndConfig.
            if (m_inConfig) ++m_transactions;
            m_endedConfig = m_inConfig;
            m_inConfig = false;
            m_images.OnEndConfig(m_macroMemory, m_shootMemory);
            return {};
        case kCmdReadInfo:
            return ReadFrom(m_info.bytes, offset, length);
        case kCmdReadMemory:
            return ReadFrom(m_memory, offset, length);
        case kCmdWriteMemory:
            return WriteTo(m_memory, offset, request);
        case kCmdReadKeyTable:
            // Reads the factory snapshot, not m_keyTable.
            return ReadFrom(m_factoryKeyTable, offset, length);
        case kCmdWriteKeyTable:
            return WriteTo(m_keyTable, offset, request);
        case kCmdStreamLight: {
            const std::span<const uint8_t> chunk(request.data() + kFramePayloadByte, length);
            // The light frame store decides whether the offset and chunk fit.
            return m_lightFrames.Write(offset, chunk) ? Outcome{} : Outcome{kStatusFailFF, {}};
        }
        case kCmdReadLedMap:
            return ReadFrom(m_ledMap, offset, length);
        case kCmdReadStatus:
            return ReadFrom(m_config.status, offset, length);
        case kCmdWriteMacroImage:
        case kCmdWriteShootImage: {
            // A full memory is told apart from a malformed frame.
            std::vector<uint8_t>& store =
                request[kFrameCommandByte] == kCmdWriteMacroImage ? m_macroMemory : m_shootMemory;
            // Full memory answers FE, while out-of-range reads and writes elsewhere answer FF.
            if (offset + length > store.size()) return Outcome{kStatusFailFE, {}};
            m_images.OnImageFrame(request[kFrameCommandByte]);
            return WriteTo(store, offset, request);
        }
        case kCmdLinkState: {
            Outcome outcome;
            // The link state goes in the first payload byte; the rest stays zero.
            outcome.payload[0] = m_config.linkUp ? kLinkUpValue : 0x00;
            return outcome;
        }
        default:
            return Outcome{kStatusFailFF, {}};
    }
}

CEmulatedFirmware::Outcome CEmulatedFirmware::ReadFrom(std::span<const uint8_t> store,
                                                       size_t offset, size_t length) const {
    Outcome outcome;
    // The whole range must fit: with the 6-byte status, offset 4 and length 4 give 8 > 6 and fail
    // with FF. Bytes past length stay zero.
    if (offset + length > store.size()) {
        outcome.status = kStatusFailFF;
        return outcome;
    }
    std::copy_n(store.begin() + static_cast<ptrdiff_t>(offset), length, outcome.payload.begin());
    return outcome;
}

CEmulatedFirmware::Outcome CEmulatedFirmware::WriteTo(std::span<uint8_t> store, size_t offset,
                                                      const Frame& request) {
    Outcome outcome;
    // The length comes from the frame, and Execute has already capped it at the payload size.
    const size_t length = request[kFrameLengthByte];
    if (offset + length > store.size()) {
        outcome.status = kStatusFailFF;
        return outcome;
    }
    std::copy_n(request.begin() + kFramePayloadByte, length,
                store.begin() + static_cast<ptrdiff_t>(offset));
    return outcome;
}

// Echoes the command, length and offset bytes. SealFrame runs last so it sees the finished frame.
Frame CEmulatedFirmware::MakeReply(const Frame& request, const Outcome& outcome) const {
    Frame reply{};
    reply[kFrameReportIdByte] = kCommandReportId;
    reply[kFrameCommandByte] = request[kFrameCommandByte];
    reply[kFrameLengthByte] = request[kFrameLengthByte];
    reply[kFrameOffsetLowByte] = request[kFrameOffsetLowByte];
    reply[kFrameOffsetHighByte] = request[kFrameOffsetHighByte];
    reply[kFrameStatusByte] = outcome.status;
    std::copy(outcome.payload.begin(), outcome.payload.end(), reply.begin() + kFramePayloadByte);
    SealFrame(reply);
    return reply;
}

void CEmulatedFirmware::InjectFault(const Fault& fault) {
    std::lock_guard lock(m_mutex);
    // Faults are queued in order, each with a match count of zero.
    m_faults.emplace_back(fault, 0);
}

void CEmulatedFirmware::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    // Also drops a held late reply.
    m_lateReply.reset();
}

void CEmulatedFirmware::SetAnswering(bool answering) {
    std::lock_guard lock(m_mutex);
    m_answering = answering;
}

std::vector<Frame> CEmulatedFirmware::ReceivedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_received.Recent();
}

std::vector<Frame> CEmulatedFirmware::FramesSince(size_t count) const {
    std::lock_guard lock(m_mutex);
    return m_received.Since(count);
}

size_t CEmulatedFirmware::FrameCount() const {
    std::lock_guard lock(m_mutex);
    return m_received.Total();
}

size_t CEmulatedFirmware::FrameCountOf(uint8_t command) const {
    std::lock_guard lock(m_mutex);
    return m_received.CountOf(command);
}

size_t CEmulatedFirmware::BadChecksumCount() const {
    std::lock_guard lock(m_mutex);
    return m_badChecksums;
}

size_t CEmulatedFirmware::RejectedReportCount() const {
    std::lock_guard lock(m_mutex);
    return m_rejected;
}

DeviceInfoBlock CEmulatedFirmware::InfoBlock() const {
    std::lock_guard lock(m_mutex);
    return m_info;
}

std::vector<uint8_t> CEmulatedFirmware::Memory(uint16_t address, size_t length) const {
    std::lock_guard lock(m_mutex);
    // Clamped to memory: an address past the end gives an empty vector, and a long length is cut
    // short.
    const size_t begin = std::min<size_t>(address, m_memory.size());
    const size_t end = std::min(begin + length, m_memory.size());
    return {m_memory.begin() + static_cast<ptrdiff_t>(begin),
            m_memory.begin() + static_cast<ptrdiff_t>(end)};
}

std::vector<uint8_t> CEmulatedFirmware::KeyTable() const {
    std::lock_guard lock(m_mutex);
    return m_keyTable;
}

std::vector<uint8_t> CEmulatedFirmware::FactoryKeyTable() const {
    std::lock_guard lock(m_mutex);
    return m_factoryKeyTable;
}

void CEmulatedFirmware::SetEndConfigObserver(std::function<void()> observer) {
    std::lock_guard lock(m_mutex);
    m_endConfigObserver = std::move(observer);
}

std::vector<uint8_t> CEmulatedFirmware::MacroMemory() const {
    std::lock_guard lock(m_mutex);
    return m_macroMemory;
}

std::vector<uint8_t> CEmulatedFirmware::ShootMemory() const {
    std::lock_guard lock(m_mutex);
    return m_shootMemory;
}

std::vector<PackedMacroRecord> CEmulatedFirmware::MacroImage() const {
    std::lock_guard lock(m_mutex);
    return m_images.MacroImage();
}

std::vector<PackedMacroRecord> CEmulatedFirmware::ShootImage() const {
    std::lock_guard lock(m_mutex);
    return m_images.ShootImage();
}

size_t CEmulatedFirmware::MalformedImageCount() const {
    std::lock_guard lock(m_mutex);
    return m_images.MalformedImageCount();
}

std::vector<uint8_t> CEmulatedFirmware::LightBuffer() const {
    std::lock_guard lock(m_mutex);
    return m_lightFrames.Buffer();
}

std::vector<uint8_t> CEmulatedFirmware::LastLightFrame() const {
    std::lock_guard lock(m_mutex);
    return m_lightFrames.LastFrame();
}

size_t CEmulatedFirmware::LightFrameCount() const {
    std::lock_guard lock(m_mutex);
    return m_lightFrames.FrameCount();
}

bool CEmulatedFirmware::InConfig() const {
    std::lock_guard lock(m_mutex);
    return m_inConfig;
}

size_t CEmulatedFirmware::ConfigTransactions() const {
    std::lock_guard lock(m_mutex);
    return m_transactions;
}

size_t CEmulatedFirmware::LightFramesInConfig() const {
    std::lock_guard lock(m_mutex);
    return m_lightFramesInConfig;
}

void CEmulatedFirmware::SetLinkUp(bool up) {
    std::lock_guard lock(m_mutex);
    // Affects the next kCmdLinkState answer.
    m_config.linkUp = up;
}

void CEmulatedFirmware::SetStatus(const std::array<uint8_t, 6>& status) {
    std::lock_guard lock(m_mutex);
    m_config.status = status;
}

// Bypasses the protocol: nothing is logged, no checksum is involved, and bytes past the end of
// memory are dropped.
void CEmulatedFirmware::WriteMemoryDirect(uint16_t address, std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < bytes.size() && address + i < m_memory.size(); ++i) {
        m_memory[address + i] = bytes[i];
    }
}

}  // namespace warden
