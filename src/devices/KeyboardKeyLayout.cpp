// The keyboard's key layout: which device key position and which LED serve
// each UI key, read at connection, and the key table written from the
// profile's assignments.

#include <algorithm>

#include "devices/COrmandelKeyboardDevice.h"
#include "platform/Trace.h"
#include "profiles/KeyCodeTables.h"

namespace warden {

namespace {

// Each device key position is described by three bytes in the key table: a kind and two code
// bytes. Every table size and offset below is a multiple of this.
constexpr size_t kCodeBytes = 3;

}  // namespace

// The device key position of UI key `key`, or kNoEntry when the map has no entry for it. After
// RebuildKeyMaps every UI key has an entry, though that entry may itself be kNoEntry.
uint8_t COrmandelKeyboardDevice::KeyPosition(int key) const {
    const auto found = m_keyPositions.find(key);
    return found == m_keyPositions.end() ? kNoEntry : static_cast<uint8_t>(found->second);
}

// The same lookup, for the LED that lights UI key `key`.
uint8_t COrmandelKeyboardDevice::KeyLed(int key) const {
    const auto found = m_keyLeds.find(key);
    return found == m_keyLeds.end() ? kNoEntry : static_cast<uint8_t>(found->second);
}

// Reads the info block, the key table and the LED map within one configuration, holding the I/O
// turn throughout. Only when all three reads succeed are the stored tables replaced and the maps
// rebuilt, and 1 is returned. It returns 0 otherwise, and also when the command channel is closed.
int COrmandelKeyboardDevice::ReadKeyLayout() {
    if (!m_command.IsOpen()) return 0;
    DeviceIoWorker::Turn turn = TakeTurn();
    m_command.BeginConfig();
    DeviceInfoBlock info;
    int result = m_command.ReadInfo(info);
    // The position count P is read even when ReadInfo failed. It is only used while result is
    // kResultOk.
    const uint8_t positions = info.bytes[DeviceInfoBlock::kKeyPositionsByte];
    // The table size is set to P * 3 bytes before the tables are read; for example, 104 positions
    // give 312 bytes. A refusal becomes kResultNoReply, so both reads below are skipped.
    if (result == kResultOk && m_command.SetTableSize(positions * kCodeBytes) != 1) {
        Trace("keyboard reports %u key positions; the key layout is kept\n", positions);
        result = kResultNoReply;
    }
    // Local buffers, so that a read that fails partway never reaches the stored tables.
    std::array<uint8_t, kMaxTableSize> keyTable{};
    std::array<uint8_t, kMaxTableSize> ledMap{};
    if (result == kResultOk) result = m_command.ReadKeyTable(keyTable);
    if (result == kResultOk) result = m_command.ReadLedMap(ledMap);
    // The configuration begun above always ends, whatever was refused.
    m_command.EndConfig();
    if (result != kResultOk) {
        Trace("keyboard key layout not read (%d); the old maps stay\n", result);
        return 0;
    }
    // Info, tables and maps are replaced together, so they always describe the same layout.
    m_deviceInfo = info;
    m_deviceKeyTable = keyTable;
    m_ledTable = ledMap;
    RebuildKeyMaps(positions, keyTable, ledMap);
    return 1;
}

// Rebuilds the UI-key maps from scratch. Each UI key takes the first position whose three bytes
// equal its standard code, and keys found nowhere get kNoEntry in both maps. The atomics m_ledOf,
// m_keyAtPosition and m_frameBytes are read on the lighting thread, which is woken at the end.
void COrmandelKeyboardDevice::RebuildKeyMaps(uint8_t positions, std::span<const uint8_t> keyTable,
                                             std::span<const uint8_t> ledMap) {
    m_keyPositions.clear();
    m_keyLeds.clear();
    // Positions that no UI key claims stay kNoEntry, so key events from them are dropped.
    for (auto& key : m_keyAtPosition) key.store(kNoEntry);
    for (size_t key = 0; key < kUiKeys; ++key) {
        m_keyPositions[static_cast<int>(key)] = kNoEntry;
        m_keyLeds[static_cast<int>(key)] = kNoEntry;
        const KeyCode code = kStandardKeyCodes[key];
        // A linear search over the P positions for each UI key, stopping at the first match.
        for (size_t p = 0; p < positions; ++p) {
            const uint8_t* bytes = &keyTable[p * kCodeBytes];
            if (bytes[0] != code.kind || bytes[1] != code.byte2 || bytes[2] != code.byte3) continue;
            m_keyPositions[static_cast<int>(key)] = static_cast<int>(p);
            // Only UI keys below P own an LED; the others keep none, never
            // an earlier layout's.
            if (key < positions) m_keyLeds[static_cast<int>(key)] = ledMap[p];
            // Key events name the position: the first UI key holding it.
            if (m_keyAtPosition[p].load() == kNoEntry)
                m_keyAtPosition[p].store(static_cast<uint8_t>(key));
            break;
        }
    }
    // Copied into the atomic array because DeliverFrame reads m_ledOf on the lighting thread
    // instead of the map.
    for (size_t key = 0; key < kUiKeys; ++key) m_ledOf[key].store(KeyLed(static_cast<int>(key)));
    m_keyPositionCount = positions;
    // The frame holds three colour bytes per position, the same size as the key table.
    m_frameBytes.store(static_cast<uint16_t>(positions * kCodeBytes));
    WakeLighting();
}

// Returns 1 whatever WriteKeyTable reports.
int COrmandelKeyboardDevice::SendKeyAssignments(int index,
                                                const std::vector<KeyAssignmentRecord>& list) {
    WriteKeyTable(index, list);
    return 1;
}

// Starts from the stored device key table and overwrites the three bytes at each mapped position
// with the assignment of the UI key there. The result is written as table `index`. Returns false
// when the info read fails, when the position count differs or when the write fails, and true when
// the channel is closed.
bool COrmandelKeyboardDevice::WriteKeyTable(int index,
                                            const std::vector<KeyAssignmentRecord>& list) {
    if (!m_command.IsOpen()) return true;
    DeviceIoWorker::Turn turn = TakeTurn();
    DeviceInfoBlock info;
    const int read = m_command.ReadInfo(info);
    const uint8_t positions = info.bytes[DeviceInfoBlock::kKeyPositionsByte];
    // The maps were built for the layout read at connection: another count
    // means another layout, and the table size would no longer fit.
    if (read != kResultOk || positions != m_keyPositionCount) {
        Trace("key table not written: info %d, %u positions (mapped %u)\n", read, positions,
              m_keyPositionCount);
        return false;
    }
    // Positions without a UI key keep the bytes last read or written.
    std::vector<uint8_t> table(m_deviceKeyTable.begin(),
                               m_deviceKeyTable.begin() + positions * kCodeBytes);
    for (const auto& [key, position] : m_keyPositions) {
        // Keys with no position, or beyond the end of the list, are left unchanged; a list of 50
        // records changes only UI keys 0 to 49.
        if (position == kNoEntry || static_cast<size_t>(key) >= list.size()) continue;
        const KeyAssignmentRecord& entry = list[static_cast<size_t>(key)];
        uint8_t* bytes = &table[static_cast<size_t>(position) * kCodeBytes];
        bytes[0] = entry.kind;
        bytes[1] = entry.high;
        bytes[2] = entry.low;
    }
    m_command.BeginConfig();
    const int written = m_command.WriteKeyTable(table, index);
    m_command.EndConfig();
    if (written != kResultOk) {
        Trace("key table not written (%d)\n", written);
        return false;
    }
    // The stored copy is updated only after a successful write, so the next write starts from what
    // the device holds.
    std::copy(table.begin(), table.end(), m_deviceKeyTable.begin());
    return true;
}

// Writes the current assignments as table `index`.
int COrmandelKeyboardDevice::SendKeys(int index) {
    return SendKeyAssignments(index, m_assignments);
}

}  // namespace warden
