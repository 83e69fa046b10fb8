#pragma once
// The catalogue slot through which a device kind opens the command interface
// of an emulated device, as discovery would hand it over.

#include <cstdint>

#include "emulator/CVirtualDevice.h"
#include "transport/DeviceCatalogue.h"

namespace warden::test {

inline DeviceCatalogueEntry CommandSlot(const CVirtualDevice& virtualDevice, uint16_t kind) {
    DeviceCatalogueEntry slot;
    slot.deviceKind = kind;
    slot.interfaceRole = kRoleCommand;
    slot.present = 1;
    slot.devicePath = virtualDevice.CommandPath();
    return slot;
}

}  // namespace warden::test
