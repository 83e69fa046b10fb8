#pragma once
// The device side of the command channel, as a pure model: a 64-byte frame
// in, the input reports it answers with out. It keeps the information
// block, memory, key table, LED map, macro and shoot memory, status and link
// state of one device, keeps the recent frames it received with counters
// for all of them (its memory stays flat however long it runs) and applies
// injected faults. Thread-safe: frames may arrive from several threads.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "emulator/CFrameLog.h"
#include "emulator/CHeadsetLightState.h"
#include "emulator/CLightFrameBuffer.h"
#include "emulator/EmulatedImages.h"
#include "emulator/FaultPlan.h"
#include "emulator/FirmwareConfig.h"
#include "transport/CommandFrame.h"
#include "transport/DeviceInfoBlock.h"

namespace warden {

struct FirmwareResponse {
    std::vector<Frame> reports;  // input reports to queue, in order
    bool unplug = false;         // the device leaves the bus
};

class CEmulatedFirmware {
public:
    static constexpr size_t kKeyTableCapacity = 512;
    static constexpr size_t kLedMapCapacity = kKeyTableCapacity / 3;
    static constexpr size_t kLightBufferCapacity = 1024;

    explicit CEmulatedFirmware(FirmwareConfig config);

    // Handles one output report of the command interface. Reports of another
    // length or report id are logged as rejected and not answered.
    FirmwareResponse HandleFrame(std::span<const uint8_t> report);

    // Handles a lighting output report of the headset (17 bytes, report id
    // 0xFF, target 0x22 or 0x44, group 0xAA..0xAF): its colour bytes go to
    // the target's zones. Returns false, counting it as rejected, for any
    // other report.
    bool HandleLightReport(std::span<const uint8_t> report);
    // The most recent lighting reports (CHeadsetLightState::kLogCapacity at
    // most), oldest first, and how many were accepted in all.
    std::vector<CHeadsetLightState::Report> LightReports() const;
    size_t LightReportCount() const;
    // The headset's zones as its reports left them: target 0x22, then 0x44.
    std::array<CHeadsetLightState::Zones, 2> HeadsetLightZones() const;
    // Called after each accepted lighting report, outside the firmware's
    // lock, on the thread that sent it.
    void SetLightObserver(std::function<void()> observer);

    // Queues a fault; faults fire in the order they were queued.
    void InjectFault(const Fault& fault);
    void ClearFaults();
    // A device that stops answering (false): frames are still taken and
    // logged, but none is carried out or answered, until told otherwise.
    void SetAnswering(bool answering);

    // --- Inspection (copies, safe from any thread) -----------------------
    // The most recent frames received (CFrameLog::kCapacity at most),
    // oldest first.
    std::vector<Frame> ReceivedFrames() const;
    // The frames still kept that came after the first `count` frames.
    std::vector<Frame> FramesSince(size_t count) const;
    // Frames received in all, and with `command`.
    size_t FrameCount() const;
    size_t FrameCountOf(uint8_t command) const;
    // Frames answered with 0xFF because their checksum was wrong.
    size_t BadChecksumCount() const;
    // Output reports refused: not a 64-byte frame with report id 4, or not
    // a valid headset lighting report.
    size_t RejectedReportCount() const;
    DeviceInfoBlock InfoBlock() const;
    std::vector<uint8_t> Memory(uint16_t address, size_t length) const;
    // The key assignments in force (written by 0x09; the factory codes
    // until then).
    std::vector<uint8_t> KeyTable() const;
    // The factory codes by key position, which 0x07 answers whatever was
    // assigned, so that a program always finds its keys again.
    std::vector<uint8_t> FactoryKeyTable() const;
    std::vector<uint8_t> MacroMemory() const;
    std::vector<uint8_t> ShootMemory() const;
    // The records of the last macro / shoot image, decoded at the EndConfig
    // after it was written; none when it did not decode.
    std::vector<PackedMacroRecord> MacroImage() const;
    std::vector<PackedMacroRecord> ShootImage() const;
    size_t MalformedImageCount() const;
    // The light frame memory: key positions x 3 bytes (1024 for a device
    // without key positions).
    std::vector<uint8_t> LightBuffer() const;
    // The last light frame received whole, and how many were.
    std::vector<uint8_t> LastLightFrame() const;
    size_t LightFrameCount() const;
    bool InConfig() const;
    // Completed BeginConfig / EndConfig pairs.
    size_t ConfigTransactions() const;
    // Light frames (0x12) and headset lighting reports received between
    // BeginConfig and EndConfig, where a device storing its settings may not
    // expect them.
    size_t LightFramesInConfig() const;

    // Called after each completed EndConfig, outside the firmware's lock
    // (so it may inspect the firmware), on the thread that sent the frame.
    void SetEndConfigObserver(std::function<void()> observer);

    // --- Changing the device from outside --------------------------------
    void SetLinkUp(bool up);
    void SetStatus(const std::array<uint8_t, 6>& status);
    void WriteMemoryDirect(uint16_t address, std::span<const uint8_t> bytes);

private:
    struct Outcome {
        uint8_t status = 0;
        std::array<uint8_t, kFramePayloadSize> payload{};
    };

    FirmwareResponse HandleFrameLocked(std::span<const uint8_t> report, bool& endedConfig);
    Outcome Execute(const Frame& request);
    Outcome ReadFrom(std::span<const uint8_t> store, size_t offset, size_t length) const;
    Outcome WriteTo(std::span<uint8_t> store, size_t offset, const Frame& request);
    std::optional<Fault> TakeFault(uint8_t command);
    Frame MakeReply(const Frame& request, const Outcome& outcome) const;

    mutable std::mutex m_mutex;
    FirmwareConfig m_config;
    DeviceInfoBlock m_info;
    std::vector<uint8_t> m_memory;
    std::vector<uint8_t> m_keyTable;
    std::vector<uint8_t> m_factoryKeyTable;
    std::vector<uint8_t> m_ledMap;
    std::vector<uint8_t> m_macroMemory;
    std::vector<uint8_t> m_shootMemory;
    EmulatedImages m_images;
    CLightFrameBuffer m_lightFrames;
    CFrameLog m_received;
    CHeadsetLightState m_headsetLight;
    size_t m_lightFramesInConfig = 0;
    bool m_answering = true;
    std::deque<std::pair<Fault, uint32_t>> m_faults;  // fault, frames counted so far
    std::optional<Frame> m_lateReply;
    uint8_t m_lastCommand = 0;
    size_t m_badChecksums = 0;
    size_t m_rejected = 0;
    bool m_inConfig = false;
    size_t m_transactions = 0;
    bool m_endedConfig = false;  // set by Execute for HandleFrame
    std::function<void()> m_endConfigObserver;
    // Shared so that a report copies a pointer, not the function.
    std::shared_ptr<const std::function<void()>> m_lightObserver;
};

}  // namespace warden
