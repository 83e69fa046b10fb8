/*
 * Lists the connected devices without a window. ListDevices loads the user's USB id overrides and
 * runs one discovery pass into its own slot table. It then groups the slots by device kind,
 * reading each kind's firmware from its command interface and its selected profile from the
 * profile files on disk. FormatDeviceList turns the result into indented text or one-line JSON.
 */
#include "app/DeviceListing.h"

#include <json/json.h>

#include <cstdio>

#include "app/CommandLine.h"
#include "devices/DeviceFiles.h"
#include "platform/SettingsStore.h"
#include "platform/hid/HidBackend.h"
#include "profiles/ProfileStore.h"
#include "transport/CDeviceDiscovery.h"
#include "transport/CSlotTable.h"
#include "transport/DeviceIdOverrides.h"
#include "transport/DeviceKindTable.h"

namespace warden {
namespace {

// Discovery tells its target of each arrival; here the slot table itself is
// read afterwards, so the messages need no handling.
class NoWindow : public MessageTarget {
public:
    // Send answers 0 and Post reports delivery, so every message discovery sends is simply
    // dropped.
    LResult Send(uint32_t, WParam, LParam, Event*, uint32_t) override { return 0; }
    bool Post(uint32_t, WParam, LParam) override { return true; }
};

uint16_t FirmwareOf(const std::string& path) {
    // No access asked: reads the attributes without disturbing the window
    // of a running instance that has the device open.
    const auto device = CurrentHidBackend()->Open(path, HidOpenFlags{});
    // A device that cannot be opened lists firmware 0000.
    return device ? device->Attributes().versionNumber : 0;
}

std::string SelectedProfile(uint16_t deviceKind, std::string_view folderName) {
    ProfileStore store;
    store.SetDeviceKind(deviceKind);
    store.SetFolders(devicefiles::UserFolder(folderName),
                     devicefiles::DefaultProfilePath(folderName));
    // A failed repair write still leaves a usable list in memory.
    const ProfileOutcome loaded = store.Load();
    // No selection gives an empty profile. A load failure is printed only when a selected name is
    // still there to list.
    if (store.Selected() < 0) return {};
    if (!loaded.Ok()) std::fprintf(stderr, "vdl-k42-warden: %s\n", loaded.reason);
    return store.Entries()[static_cast<size_t>(store.Selected())].name;
}

std::string Hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

}  // namespace

DeviceListing ListDevices() {
    DeviceListing listing;
    // The catalogue as the window matches it, with the user's USB ids.
    if (auto ids = SettingsStore::User().GetStringMap(std::string(kDeviceIdsSetting))) {
        DeviceIdOverrides::Load(*ids);
    }
    CSlotTable slots;
    NoWindow target;
    CDeviceDiscovery discovery(slots, target);
    // A failed pass returns ok false and an empty list.
    if (!discovery.RunPass()) return listing;
    listing.ok = true;
    // k indexes both kDeviceKinds and kDeviceKindNames, so their orders must match. A kind with
    // several slots lists every path; its ids and command path come from the last matching slot.
    for (size_t k = 0; k < kDeviceKinds.size(); ++k) {
        const DeviceKindRow& kind = kDeviceKinds[k];
        ListedDevice device;
        device.kind = std::string(kDeviceKindNames[k]);
        std::string commandPath;
        for (size_t i = 0; i < slots.Size(); ++i) {
            const DeviceCatalogueEntry slot = slots.At(i);
            if (slot.deviceKind != kind.deviceKind || slot.devicePath.empty()) continue;
            device.vendorId = slot.vendorId;
            device.productId = slot.productId;
            device.paths.push_back(slot.devicePath);
            if (slot.interfaceRole == kind.interfaceRole) commandPath = slot.devicePath;
        }
        // Without its command interface the window would not show the device.
        if (commandPath.empty()) continue;
        device.firmware = FirmwareOf(commandPath);
        device.profile = SelectedProfile(kind.deviceKind, kind.kindName);
        listing.devices.push_back(std::move(device));
    }
    return listing;
}

std::string FormatDeviceList(const std::vector<ListedDevice>& devices, bool json) {
    if (!json) {
        std::string text;
        for (const auto& device : devices) {
            // Each device gives one line such as "mouse 0001:0002 firmware 0100 profile Default",
            // followed by one indented line per path. An empty profile leaves "profile " at the
            // end.
            text += device.kind + " " + Hex4(device.vendorId) + ":" + Hex4(device.productId) +
                    " firmware " + Hex4(device.firmware) + " profile " + device.profile + "\n";
            for (const auto& path : device.paths) text += "  " + path + "\n";
        }
        return text;
    }
    Json::Value list(Json::arrayValue);
    for (const auto& device : devices) {
        Json::Value entry(Json::objectValue);
        entry["kind"] = device.kind;
        entry["vendorId"] = Hex4(device.vendorId);
        entry["productId"] = Hex4(device.productId);
        entry["paths"] = Json::Value(Json::arrayValue);
        for (const auto& path : device.paths) entry["paths"].append(path);
        entry["firmware"] = Hex4(device.firmware);
        entry["profile"] = device.profile;
        list.append(entry);
    }
    Json::Value root(Json::objectValue);
    root["devices"] = list;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    // The trailing newline ends the printed output, unlike CliWire's lines, which carry none.
    return Json::writeString(builder, root) + "\n";
}

}  // namespace warden
