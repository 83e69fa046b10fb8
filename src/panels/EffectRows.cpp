/*
 * Builds a lighting panel's effect rows from the parsed default-light document and maps a device
 * kind to its page in that document; every failed shape check gives an empty list rather than an
 * error.
 */
#include "panels/EffectRows.h"

#include <algorithm>

#include "transport/DeviceCatalogue.h"
#include "transport/DeviceKindTable.h"

namespace warden {

std::vector<EffectRow> EffectRowsOf(const Json::Value& defaultLights, int pageIndex) {
    std::vector<EffectRow> rows;
    if (!defaultLights.isObject() || pageIndex < 0) return rows;
    const Json::Value& pages = defaultLights["DefaultLightName"];
    // The negative index was rejected above, so this cast cannot wrap to a huge unsigned value.
    if (!pages.isArray() || static_cast<Json::ArrayIndex>(pageIndex) >= pages.size()) return rows;
    const Json::Value& list = pages[static_cast<Json::ArrayIndex>(pageIndex)];
    if (!list.isArray()) return rows;
    // The record keeps the effect in one byte: later elements have no number.
    const Json::ArrayIndex count = std::min<Json::ArrayIndex>(list.size(), kMaxEffectRows);
    rows.reserve(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        EffectRow row;
        // The effect number is the array position, so an element that is not an object still keeps
        // its number; element 3 stores effect 3.
        row.effect = static_cast<int>(i);
        const Json::Value& element = list[i];
        if (element.isObject()) {
            const Json::Value& name = element["LightName"];
            if (name.isString()) row.name = name.asString();
            const Json::Value& visible = element["visible"];
            if (visible.isBool()) row.visible = visible.asBool();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int LightPageOfKind(int kind) {
    // A wireless mouse reads the mouse page; the first table row of the kind wins.
    const int pageKind = kind == kKindWirelessMouse ? kKindMouse : kind;
    for (const DeviceKindRow& row : kDeviceKinds) {
        if (row.deviceKind == pageKind) return row.pageType;
    }
    return -1;
}

}  // namespace warden
