/*
 * Holds the device catalogue as rows adjusted by EffectiveCatalogueRow, plus one slot entry built
 * from each row, so row i and slot i start alike. Matching runs in two steps. IsWanted compares
 * only vendor, product, interface and collection numbers, which the path text gives. ClaimSlot
 * also needs the usage page and usage, which are known only once the interface has been opened.
 * m_rows is written only in the constructor and read without the lock; m_mutex guards m_slots.
 */
#include "transport/CSlotTable.h"

#include "platform/Trace.h"
#include "transport/DeviceIdOverrides.h"

namespace warden {

namespace {

template <typename A, typename B>
bool SameAddress(const A& a, const B& b) {
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           a.interfaceNumber == b.interfaceNumber && a.collectionNumber == b.collectionNumber;
}

template <typename A, typename B>
bool SameAddressAndUsage(const A& a, const B& b) {
    return SameAddress(a, b) && a.usagePage == b.usagePage && a.usage == b.usage;
}

}  // namespace

CSlotTable::CSlotTable() {
    m_rows.reserve(kDeviceCatalogue.size());
    m_slots.reserve(kDeviceCatalogue.size());
    for (const DeviceCatalogueRow& row : kDeviceCatalogue) {
        m_rows.push_back(EffectiveCatalogueRow(row));
        m_slots.push_back(DeviceCatalogueEntry::FromRow(m_rows.back()));
    }
}

DeviceCatalogueEntry CSlotTable::At(size_t index) const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock; an index past the table gives a default entry.
    return index < m_slots.size() ? m_slots[index] : DeviceCatalogueEntry{};
}

bool CSlotTable::IsWanted(const DeviceCatalogueEntry& identity) const {
    bool inCatalogue = false;
    for (const DeviceCatalogueRow& row : m_rows) {
        inCatalogue = inCatalogue || SameAddress(row, identity);
    }
    if (!inCatalogue) return false;
    std::lock_guard lock(m_mutex);
    for (const DeviceCatalogueEntry& slot : m_slots) {
        if (SameAddress(slot, identity) && slot.IsFree()) return true;
    }
    return false;
}

std::optional<size_t> CSlotTable::ClaimSlot(DeviceCatalogueEntry& identity) {
    const DeviceCatalogueRow* match = nullptr;
    size_t matchIndex = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (SameAddressAndUsage(m_rows[i], identity)) {
            match = &m_rows[i];
            matchIndex = i;
            break;
        }
    }
    if (!match) return std::nullopt;
    // The kind and role of the first matching row are written into the caller's identity even when
    // no free slot is found afterwards.
    identity.deviceKind = match->deviceKind;
    identity.interfaceRole = match->interfaceRole;

    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        DeviceCatalogueEntry& slot = m_slots[i];
        // The first free slot with the same address and usage wins; two identical rows give two
        // slots, filled in order.
        if (SameAddressAndUsage(slot, identity) && slot.IsFree()) {
            slot.present = 1;
            slot.devicePath = identity.devicePath;
            Trace("%s matched catalogue row %zu (kind %u, role %u), slot %zu\n",
                  identity.devicePath.c_str(), matchIndex, unsigned{match->deviceKind},
                  unsigned{match->interfaceRole}, i);
            return i;
        }
    }
    return std::nullopt;
}

// An empty table counts as all taken.
bool CSlotTable::AllSlotsTaken() const {
    std::lock_guard lock(m_mutex);
    for (const DeviceCatalogueEntry& slot : m_slots) {
        if (slot.IsFree()) return false;
    }
    return true;
}

// Returns a copy of indices and paths, so a caller can Release slots while walking it without
// holding the lock.
std::vector<std::pair<size_t, std::string>> CSlotTable::PresentSlots() const {
    std::vector<std::pair<size_t, std::string>> present;
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].present == 1) present.emplace_back(i, m_slots[i].devicePath);
    }
    return present;
}

bool CSlotTable::Release(size_t index) {
    std::lock_guard lock(m_mutex);
    if (index >= m_slots.size()) return false;
    // Clears only the presence mark and path; the address and usage set at construction stay for
    // the next claim.
    m_slots[index].present = 0;
    m_slots[index].devicePath.clear();
    return true;
}

}  // namespace warden
