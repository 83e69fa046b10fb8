// What the mouse object sends to and reads from the mouse.

#include <algorithm>

#include "devices/COrmandelMouseDevice.h"
#include "devices/ConfigTransaction.h"
#include "devices/MouseSettingsBlock.h"
#include "macros/ImageUpload.h"
#include "platform/Trace.h"
#include "profiles/KeyCodeTables.h"
#include "ui/controls/CSliderUI.h"

namespace warden {

namespace {

constexpr uint8_t kNoSlot = 0xFF;

}  // namespace

// ReadKeyLayout runs first, so m_keyPositions and m_keyTableRead are already filled in when the
// profile is loaded and applied.
void COrmandelMouseDevice::OnConnected() {
    ReadKeyLayout();
    LoadCurrentProfile();
    ApplyProfile();
    StartLightingThread();
}

// ApplyProfile runs whatever ReadSettingsBlock returns. After a failed read, the profile as it
// stood is applied again.
void COrmandelMouseDevice::ReloadFromDevice() {
    ReadSettingsBlock();
    ApplyProfile();
}

// A closed or unreachable channel returns here before m_keyTableRead and m_keyPositions are
// touched, so the values from the last successful layout read stay in force.
void COrmandelMouseDevice::ReadKeyLayout() {
    if (!m_command.IsOpen() || !CanReach(m_command)) return;
    // The key table is the I/O worker's too (it writes the assignments).
    DeviceIoWorker::Turn turn = TakeTurn();
    // Stays false when ReadInfo fails, when the table size is refused or when the table read
    // fails. Only a full read sets it.
    bool tableRead = false;
    RunTransaction([this, &tableRead] {
        const int info = m_command.ReadInfo(m_deviceInfo);
        if (info != kResultOk) return info;
        // The table holds 3 bytes per key position, so 20 positions ask for 60 bytes. On refusal
        // the lambda still reports kResultOk to the transaction, but tableRead stays false.
        if (m_command.SetTableSize(m_deviceInfo.KeyPositions() * 3u) != 1) {
            Trace("mouse: key table of %u positions refused\n", m_deviceInfo.KeyPositions());
            return kResultOk;
        }
        std::span<uint8_t> table(m_keyTable.data(), m_command.TableSize());
        const int read = m_command.ReadKeyTable(table);
        tableRead = read == kResultOk;
        return read;
    });
    // A table that was not read would make every button's code 0.
    m_keyTableRead = tableRead;
    if (!tableRead) Trace("mouse: key table not read; key assignments will not be written\n");
    // Every factory key starts with no position. A factory code that is not found in the table
    // keeps kNoPosition.
    m_keyPositions.fill(kNoPosition);
    // With an unread table the search below runs over zero positions, so all keys keep
    // kNoPosition.
    const size_t positions = tableRead ? m_deviceInfo.KeyPositions() : 0;
    // Factory key j takes the first position k whose three table bytes equal its factory code. For
    // example, a code found at bytes 6..8 gives position 2.
    for (size_t j = 0; j < kMouseFactoryKeys.size(); ++j) {
        const KeyCode& code = kMouseFactoryKeys[j].factoryCode;
        for (size_t k = 0; k < positions; ++k) {
            if (KeyCode{m_keyTable[3 * k], m_keyTable[3 * k + 1], m_keyTable[3 * k + 2]} == code) {
                m_keyPositions[j] = static_cast<int>(k);
                break;
            }
        }
    }
    // Each stage's DPI slider is ranged 0..kMaxPosition, in block positions rather than DPI
    // values.
    for (int stage = 0; stage < kStageRows; ++stage) {
        if (CSliderUI* slider = Slider("DPI_slider_", stage)) {
            slider->SetMinValue(0);
            slider->SetMaxValue(mouseblock::kMaxPosition);
        }
    }
}

// The result is one of the following: kResultNoReply when the device is unreachable or the table
// was never read; ReadInfo's failure code; kResultOk for a closed channel; otherwise the
// transaction's result. The worker's turn is held for the whole sequence.
int COrmandelMouseDevice::SendKeyAssignments(int, const std::vector<KeyAssignmentRecord>& list) {
    DeviceIoWorker::Turn turn = TakeTurn();
    const bool open = m_command.IsOpen();
    // Read here for the table's length only: the page's block stays the UI
    // thread's.
    DeviceInfoBlock fresh;
    if (open) {
        if (!CanReach(m_command)) return kResultNoReply;
        const int info = m_command.ReadInfo(fresh);
        if (info != kResultOk) {
            Trace("mouse: information block not read (%d)\n", info);
            return info;
        }
    }
    // The open channel is checked after this test, so a closed channel with an unread table
    // reports kResultOk instead of kResultNoReply.
    if (!m_keyTableRead) {
        Trace("mouse: key table never read; key assignments refused\n");
        return open ? kResultNoReply : kResultOk;
    }
    if (!open) return kResultOk;
    // The stored table is copied first, so positions without a new assignment are written back
    // unchanged. The length follows the freshly read position count and is capped at
    // kKeyTableBytes.
    const size_t length = std::min<size_t>(fresh.KeyPositions() * 3u, kKeyTableBytes);
    std::vector<uint8_t> bytes(m_keyTable.begin(),
                               m_keyTable.begin() + static_cast<ptrdiff_t>(length));
    // Entry j of the list belongs to factory key j. List entries beyond m_keyPositions are
    // ignored, and so are keys the list does not reach.
    for (size_t j = 0; j < list.size() && j < m_keyPositions.size(); ++j) {
        const int p = m_keyPositions[j];
        // Positions outside the fresh length are skipped. With 10 positions there are 30 bytes, so
        // p = 10 needs byte 32, which is at or past 30, and is skipped.
        if (p == kNoPosition || 3u * p + 2 >= bytes.size()) continue;
        bytes[3 * p] = list[j].kind;
        bytes[3 * p + 1] = list[j].high;
        bytes[3 * p + 2] = list[j].low;
    }
    // The table size has to be accepted before the write. If it is refused, nothing is written and
    // the result is kResultBadTableIndex.
    return RunTransaction([this, &bytes] {
        if (m_command.SetTableSize(static_cast<uint32_t>(bytes.size())) != 1) {
            return kResultBadTableIndex;
        }
        return m_command.WriteKeyTable(bytes, 0);
    });
}

// Sends the member key list. `index` is passed through to SendKeyAssignments as its first
// argument.
int COrmandelMouseDevice::SendKeys(int index) {
    return SendKeyAssignments(index, m_keyList);
}

// A closed channel reports kResultOk without writing. An address that does not fit yields
// kResultBadTableIndex.
int COrmandelMouseDevice::Send(int profileNumber, int value, int, int, int) {
    if (!m_command.IsOpen()) return kResultOk;
    const std::optional<SettingsWrite> write = BuildSettingsWrite(profileNumber, value);
    return write ? WriteSettings(*write) : kResultBadTableIndex;
}

// The block is built on the calling thread from the current profile, so a later write sends this
// snapshot.
std::optional<COrmandelMouseDevice::SettingsWrite> COrmandelMouseDevice::BuildSettingsWrite(
    int profileNumber, int value) {
    // The product is computed in long. The block must start at 0 or above and end at or below
    // 0x10000, so the 16-bit cast below keeps the exact address.
    const long address = long{profileNumber} * mouseblock::kSlotBytes;
    if (address < 0 || address + static_cast<long>(mouseblock::kBlockSize) > 0x10000) {
        Trace("mouse: profile number %d refused\n", profileNumber);
        return std::nullopt;
    }
    mouseblock::BlockInput input;
    input.value = value;
    input.light = m_profile.GetLightInfo();
    input.wireless = m_command.IsWireless();
    // The polling rate index is taken from the high half of system stage 2.
    input.pollingIndex = HighHalf(m_profile.GetSystemStages()[2]);
    input.stages = m_profile.GetDPIStages();
    input.activeStage = m_profile.GetActiveStage();
    return SettingsWrite{mouseblock::BuildBlock(input), static_cast<uint16_t>(address)};
}

int COrmandelMouseDevice::WriteSettings(const SettingsWrite& write) {
    return RunTransaction([&] { return m_command.WriteMemory(write.block, write.address); });
}

// Profile number 0 and value 0 write the block at address 0.
int COrmandelMouseDevice::SendCurrent() {
    return Send(0, 0, 1, 0, 0);
}

int COrmandelMouseDevice::ReadSettingsBlock() {
    // The sync lighting mark is cleared before any check, so it is cleared even when the read
    // below fails.
    m_command.SetSyncLightingMark(false);
    if (!m_command.IsOpen() || !CanReach(m_command)) return kResultNoReply;
    std::array<uint8_t, 1> slot{};
    // The active slot is the single byte at address 0.
    int result = m_command.ReadMemory(slot, 0);
    if (result != kResultOk) {
        Trace("mouse: active slot not read (%d)\n", result);
        return result;
    }
    if (slot[0] == kNoSlot) {
        Trace("mouse: no active slot\n");
        return kResultNoReply;
    }
    // The buffer holds the wireless length. A wired device reads only kReadBackWired bytes into
    // its front.
    std::array<uint8_t, mouseblock::kReadBackWireless> bytes{};
    const size_t length =
        m_command.IsWireless() ? mouseblock::kReadBackWireless : mouseblock::kReadBackWired;
    const std::span<uint8_t> read(bytes.data(), length);
    // The block lies at slot × kSlotBytes. For example, slot 2 is read at 2 × kSlotBytes.
    result = m_command.ReadMemory(read, static_cast<uint16_t>(slot[0] * mouseblock::kSlotBytes));
    if (result != kResultOk) {
        Trace("mouse: settings block not read (%d)\n", result);
        return result;
    }
    const auto decoded = mouseblock::DecodeReadBack(read, m_command.IsWireless());
    // A block that does not decode changes nothing in the profile or the lighting.
    if (!decoded) {
        Trace("mouse: settings block out of range, ignored\n");
        return kResultNoReply;
    }
    // The record starts from the engine's current settings, so fields the block does not carry
    // keep their values.
    LightInfoRecord light = m_engine.Settings();
    light.selectItem = decoded->effect;
    light.light = decoded->light;
    light.speed = decoded->speed;
    light.multiColor = decoded->multiColor;
    light.red = decoded->red;
    light.green = decoded->green;
    light.blue = decoded->blue;
    light.logoSelectItem = decoded->logo;
    m_profile.SetActiveStage(decoded->activeStage);
    SetLightInfo(light.Word1(), light.Word2(), light.Word3());
    m_chaseRestart.NoteEffect(light.selectItem);
    // Saved only after a successful decode, once the stage and the light words are set.
    Save();
    return kResultOk;
}

// m_deviceInfo is refreshed by the upload while the worker's turn is held.
int COrmandelMouseDevice::WriteMacros() {
    DeviceIoWorker::Turn turn = TakeTurn();
    return warden::WriteMacros(m_command, m_deviceInfo, UserFolder());
}

int COrmandelMouseDevice::WriteShootPatterns() {
    DeviceIoWorker::Turn turn = TakeTurn();
    return warden::WriteShootPatterns(m_command, m_deviceInfo, UserFolder());
}

void COrmandelMouseDevice::QueueShootPatterns() {
    // The folder is captured when the job is queued. The job fills a local information block, so
    // m_deviceInfo is not touched from the worker.
    QueueLongWrite(LongWrite::ShootImage, true, [this, folder = UserFolder()] {
        DeviceInfoBlock info;
        const int result = warden::WriteShootPatterns(m_command, info, folder);
        return ProfileWriteResult(true, result, m_command.IsOpen());
    });
}

// Each part is prepared on the calling thread only when its bit is set in request.parts. The
// settings block, the key list and the folder are copied into the job.
DeviceIoWorker::Job COrmandelMouseDevice::MakeProfileJob(const ProfileWriteRequest& request) {
    std::optional<SettingsWrite> settings;
    if (request.parts & kWriteSettings) settings = BuildSettingsWrite(0, 0);
    std::optional<std::vector<KeyAssignmentRecord>> keys;
    if (request.parts & kWriteKeys) keys = m_keyList;
    std::optional<std::filesystem::path> macros;
    if (request.parts & kWriteMacros) macros = UserFolder();
    // The part lambdas capture the job's own copies by reference. Those copies live for the whole
    // call to WriteProfileParts.
    return [this, settings, keys, macros] {
        ProfileParts parts;
        if (settings) parts.settings = [&] { return WriteSettings(*settings) == kResultOk; };
        if (macros) {
            parts.macros = [&] {
                DeviceInfoBlock info;  // the page's block stays the UI thread's
                return warden::WriteMacros(m_command, info, *macros);
            };
        }
        // Keys are sent with the copied list, not with m_keyList as it stands when the job runs.
        if (keys) parts.keys = [&] { return SendKeyAssignments(0, *keys) == kResultOk; };
        return WriteProfileParts(parts, m_command);
    };
}

}  // namespace warden
