/*
 * Keeps a process-wide map from device kind to USB ids, guarded by one mutex, and applies it to
 * the catalogue and kind rows. Load parses settings entries with ParseUsbIds and stores them
 * through Set. WithOverride reads the map through For whenever a row is made effective. Load never
 * replaces a kind that is already set, so ids set in memory before Load are kept.
 */
#include "transport/DeviceIdOverrides.h"

#include <charconv>
#include <mutex>

#include "platform/Trace.h"

namespace warden {

namespace {

std::mutex g_mutex;
std::map<uint16_t, UsbIds> g_overrides;

// Only 1 to 4 hex digits are accepted, so every value fits in 16 bits. from_chars must consume the
// whole view, so trailing text such as "12g" fails.
std::optional<uint16_t> ParseHex16(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint16_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool IsOverridable(uint16_t kind) {
    for (const DeviceIdKindName& row : kDeviceIdKindNames) {
        if (row.kind == kind) return true;
    }
    return false;
}

template <typename Row>
Row WithOverride(Row row) {
    // A row with any nonzero id keeps it. Only 0:0 rows take an override, and a kind with no
    // override leaves the row at 0:0.
    if (row.vendorId != 0 || row.productId != 0) return row;
    if (const std::optional<UsbIds> ids = DeviceIdOverrides::For(row.deviceKind)) {
        row.vendorId = ids->vendorId;
        row.productId = ids->productId;
    }
    return row;
}

}  // namespace

std::optional<UsbIds> ParseUsbIds(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto vendor = ParseHex16(text.substr(0, colon));
    const auto product = ParseHex16(text.substr(colon + 1));
    // 0:0 is refused because it is what rows without ids carry. For example, "1a2b:3c4d" gives
    // vendor 0x1a2b and product 0x3c4d, while ":12" fails on its empty vendor half.
    if (!vendor || !product || (*vendor == 0 && *product == 0)) return std::nullopt;
    return UsbIds{*vendor, *product};
}

bool DeviceIdOverrides::Set(uint16_t kind, UsbIds ids) {
    // Only the kinds listed in kDeviceIdKindNames can be set; the check runs before the lock is
    // taken.
    if (!IsOverridable(kind)) return false;
    std::lock_guard lock(g_mutex);
    g_overrides[kind] = ids;
    return true;
}

void DeviceIdOverrides::Clear() {
    std::lock_guard lock(g_mutex);
    g_overrides.clear();
}

std::optional<UsbIds> DeviceIdOverrides::For(uint16_t kind) {
    std::lock_guard lock(g_mutex);
    const auto found = g_overrides.find(kind);
    if (found == g_overrides.end()) return std::nullopt;
    return found->second;
}

int DeviceIdOverrides::Load(const std::map<std::string, std::string>& map) {
    int taken = 0;
    for (const auto& [name, value] : map) {
        const DeviceIdKindName* kind = nullptr;
        for (const DeviceIdKindName& row : kDeviceIdKindNames) {
            if (row.name == name) kind = &row;
        }
        const std::optional<UsbIds> ids = ParseUsbIds(value);
        if (kind == nullptr || !ids) {
            Trace("deviceIds: \"%s\": \"%s\" ignored\n", name.c_str(), value.c_str());
            continue;
        }
        // A kind that is already set is skipped without a trace and is not counted.
        if (For(kind->kind)) continue;
        Set(kind->kind, *ids);
        Trace("deviceIds: %s uses %04x:%04x\n", name.c_str(), ids->vendorId, ids->productId);
        ++taken;
    }
    return taken;
}

DeviceCatalogueRow EffectiveCatalogueRow(const DeviceCatalogueRow& row) {
    return WithOverride(row);
}

DeviceKindRow EffectiveKindRow(const DeviceKindRow& row) {
    return WithOverride(row);
}

}  // namespace warden
