/*
 * Converts macro events between the JSON file form, the in-memory MacroEvent and the 4-byte form
 * the device stores. Reading tolerates wrong types, NaN and huge numbers by mapping them to zero
 * or saturating them, never wrapping. Writing emits "Delay" as text or as a number, depending on
 * the caller.
 */
#include "macros/MacroEvent.h"

#include <algorithm>
#include <limits>
#include <string>

#include "macros/MouseActionTable.h"
#include "macros/StoredJson.h"
#include "platform/Text.h"

namespace warden {
namespace {

constexpr const char* kDown = "down";
constexpr const char* kUp = "up";

int64_t NumberOf(const Json::Value* value) {
    if (value == nullptr) return 0;
    // isInt64 is checked first, so an unsigned value that fits in int64 keeps its value, and only
    // larger ones saturate.
    if (value->isInt64()) return value->asInt64();
    if (value->isUInt64()) return std::numeric_limits<int64_t>::max();
    if (value->isDouble()) {
        const double number = value->asDouble();
        if (!(number == number)) return 0;  // NaN
        // Doubles beyond about ±9.2e18 are clamped before the cast. Doubles inside that range are
        // truncated toward zero, so 2.9 gives 2.
        if (number >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (number <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(number);
    }
    if (value->isBool()) return value->asBool() ? 1 : 0;
    return 0;
}

int32_t Saturate(int64_t number) {
    if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

}  // namespace

PackedMacroEvent PackEvent(const MacroEvent& event) {
    PackedMacroEvent packed;
    // Only the low 16 bits are kept. For example, 70000 gives 4464 and -1 gives 0xFFFF.
    packed.delay = static_cast<uint16_t>(static_cast<uint32_t>(event.delay) & 0xFFFFu);
    packed.typeByte = static_cast<uint8_t>(event.type | (event.down ? kTypeByteDownBit : 0));
    packed.button = event.button;
    return packed;
}

PackedMacroRecord PackRecord(const MacroRecord& record) {
    PackedMacroRecord packed;
    packed.reserve(record.size());
    for (const MacroEvent& event : record) packed.push_back(PackEvent(event));
    return packed;
}

int32_t ParseDelayText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    // Growth is capped just past the int32 maximum, so both signs still saturate in Saturate and
    // the product can never overflow.
    constexpr int64_t kBeyond = int64_t{std::numeric_limits<int32_t>::max()} + 2;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // For example, "  -12ms" stops at 'm' and gives -12, while "abc" reads no digits and gives
        // 0.
        magnitude = std::min(kBeyond, magnitude * 10 + (text[i] - '0'));
    }
    return Saturate(negative ? -magnitude : magnitude);
}

MacroEvent EventFromJson(const Json::Value& element) {
    MacroEvent event;
    if (!element.isObject()) return event;
    const Json::Value* action = FindMember(element, "Action");
    // The comparison ignores case, so "DOWN" also presses. A missing or non-string "Action" reads
    // as a release.
    event.down = action != nullptr && action->isString() && EqualsNoCase(action->asString(), kDown);
    // Only the low 8 bits are kept, so 300 gives 44.
    event.button = static_cast<uint8_t>(NumberOf(FindMember(element, "Button")));
    event.type = static_cast<uint8_t>(NumberOf(FindMember(element, "Type")));
    const Json::Value* delay = FindMember(element, "Delay");
    if (delay != nullptr && delay->isString()) {
        event.delay = ParseDelayText(delay->asString());
    } else {
        event.delay = Saturate(NumberOf(delay));
    }
    return event;
}

Json::Value EventToJson(const MacroEvent& event, DelayForm form) {
    Json::Value element(Json::objectValue);
    element["Action"] = event.down ? kDown : kUp;
    element["Button"] = static_cast<int>(event.button);
    if (form == DelayForm::Text) {
        // The delay is written as its decimal text, which ParseDelayText reads back to the same
        // value.
        element["Delay"] = std::to_string(event.delay);
    } else {
        element["Delay"] = event.delay;
    }
    element["Type"] = static_cast<int>(event.type);
    return element;
}

}  // namespace warden
