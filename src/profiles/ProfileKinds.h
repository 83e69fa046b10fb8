#pragma once
// Which "Device"[0] members make a profile of each device kind: the members
// of the kind's default profile file (a test pins the two together). A file
// is a profile of kind K when its entry has every member of K's set and no
// member that only other kinds carry.

#include <array>
#include <span>
#include <string_view>

#include "transport/DeviceCatalogue.h"

namespace warden {

inline constexpr std::array<std::string_view, 5> kKeyboardProfileMembers{
    "CustomLightMode", "KeyList", "LightInfo", "LightList", "SystemStages"};
inline constexpr std::array<std::string_view, 7> kMouseProfileMembers{
    "CorrectInfo", "DPIStages",    "KeyList",     "LightInfo",
    "LightList",   "ReportStages", "SystemStages"};
inline constexpr std::array<std::string_view, 3> kMousePadProfileMembers{"KeyList", "LightInfo",
                                                                         "LightList"};
inline constexpr std::array<std::string_view, 7> kHeadsetProfileMembers{
    "CustomEQHzValueInfo", "CustomEQNameInfo", "EQHzValueInfo",  "KeyList",
    "LightInfo",           "LightList",        "SystemSetStages"};

struct ProfileKindRow {
    int deviceKind;
    std::span<const std::string_view> members;
};

inline constexpr std::array<ProfileKindRow, 5> kProfileKinds{{
    {kKindKeyboard, kKeyboardProfileMembers},
    {kKindMouse, kMouseProfileMembers},
    {kKindWirelessMouse, kMouseProfileMembers},
    {kKindMousePad, kMousePadProfileMembers},
    {kKindHeadset, kHeadsetProfileMembers},
}};

// The members of `deviceKind`'s profiles; empty for a kind without profiles
// of its own.
constexpr std::span<const std::string_view> ProfileMembersOf(int deviceKind) {
    for (const ProfileKindRow& row : kProfileKinds) {
        if (row.deviceKind == deviceKind) return row.members;
    }
    return {};
}

}  // namespace warden
