#pragma once
// One action of a macro or a shooting pattern: a key, mouse button or pointer
// move, pressed ("down") or released, followed by a delay. The same four
// fields live in memory, in the files ("Action", "Button", "Delay", "Type")
// and, packed into four bytes, on the device.

#include <json/json.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace warden {

// Event types.
inline constexpr uint8_t kEventMouseButton = 1;
inline constexpr uint8_t kEventMoveX = 4;  // down = to the left, up = to the right
inline constexpr uint8_t kEventMoveY = 5;  // down = upwards, up = downwards
inline constexpr uint8_t kEventModifier = 9;
inline constexpr uint8_t kEventKey = 10;

struct MacroEvent {
    uint8_t type = 0;
    bool down = false;   // "Action" "down"; any other text is a release
    uint8_t button = 0;  // low 8 bits of "Button"
    // Milliseconds as the file holds them (saturated to 32 bits); the device
    // keeps the low 16 bits.
    int32_t delay = 0;
    bool operator==(const MacroEvent&) const = default;
};

// An event as the device stores it.
struct PackedMacroEvent {
    uint16_t delay = 0;
    uint8_t typeByte = 0;  // type with bit 7 set for "down"
    uint8_t button = 0;
    bool operator==(const PackedMacroEvent&) const = default;
};

using MacroRecord = std::vector<MacroEvent>;
using PackedMacroRecord = std::vector<PackedMacroEvent>;

PackedMacroEvent PackEvent(const MacroEvent& event);
PackedMacroRecord PackRecord(const MacroRecord& record);

// A delay text read the way the files have always been read: leading blanks,
// an optional sign, then digits; text that does not start with a number gives
// 0 and a number beyond 32 bits saturates instead of wrapping.
int32_t ParseDelayText(std::string_view text);

// The event of one "Events" element. A non-object element, wrong-typed
// members and nulls read as zeros and a release; "Delay" may be a string or
// a number.
MacroEvent EventFromJson(const Json::Value& element);

enum class DelayForm { Text, Number };
// The element for `event`: "Delay" as a decimal string (macro files) or a
// number (gun files).
Json::Value EventToJson(const MacroEvent& event, DelayForm form);

}  // namespace warden
