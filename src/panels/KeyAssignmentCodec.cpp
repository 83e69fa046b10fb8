/*
 * Translates between a three-byte key assignment code and the key panel's state, in both
 * directions. ShowKeyCode decodes the kind byte through ShowByKind and its helpers to fill the
 * fields, then blanks the state when the device does not offer that function. EncodeKeyPanel
 * clamps the edits and builds a code from the chosen page. KeyFromPanel joins the two: while the
 * clamped state still equals the state that was shown, it returns the shown code untouched, so a
 * code the controls cannot hold exactly survives a read with no edits. CaptureKeyRow puts captured
 * keys into the keyboard-key fields.
 */
#include "panels/KeyAssignmentCodec.h"

#include <algorithm>
#include <bit>

#include "macros/MacroKeyTable.h"
#include "transport/DeviceCatalogue.h"

namespace warden {

namespace {

using namespace keyset;

// The movement and wheel codes split byte 3 into a direction flag in the high bit and a count in
// the low seven bits.
constexpr uint8_t kDirectionBit = 0x80;
constexpr uint8_t kCountMask = 0x7F;
constexpr int kWheelSpan = 128;

// The item of `items` whose bytes 2 and 3 are the code's, or kNone.
template <typename Items>
int FindItem(const Items& items, KeyCode code) {
    // A linear search in which the first matching row wins; the kind byte is not compared, since
    // each table belongs to one kind.
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) {
        return item.byte2 == code.byte2 && item.byte3 == code.byte3;
    });
    return found == items.end() ? kNone : static_cast<int>(found - items.begin());
}

// kNone (-1) or an index past the table gives nullopt, so an unchosen item names no code.
template <typename Items>
std::optional<KeyCode> ItemCode(uint8_t kind, const Items& items, int item) {
    if (item < 0 || static_cast<size_t>(item) >= items.size()) return std::nullopt;
    const auto& row = items[static_cast<size_t>(item)];
    return KeyCode{kind, row.byte2, row.byte3};
}

// Delay goes in the high nibble and speed in the low one; for example, delay 3 and speed 10 give
// 0x3A. Both values must already be clamped to 0-15, or they spill into each other.
uint8_t Nibbles(int delay, int speed) {
    return static_cast<uint8_t>((delay << 4) | speed);
}

// Left Ctrl (0x01) with a usage listed in kCombinationItems shows on the combination page; for
// example, byte 3 0x06 gives combination 4. Every other keyboard code shows as a plain key.
void ShowKeyboardKey(KeyCode code, KeyPanelState& state) {
    const auto combination =
        std::find_if(kCombinationItems.begin(), kCombinationItems.end(),
                     [&](const CombinationItem& item) { return item.usage == code.byte3; });
    if (code.byte2 == kCombinationModifier && combination != kCombinationItems.end()) {
        state.function = kCombination;
        state.combination = static_cast<int>(combination - kCombinationItems.begin());
        return;
    }
    state.function = kKeyboardKey;
    const bool knownKey = FindMacroKeyByUsage(code.byte3).has_value();
    // An unknown usage leaves the key edit empty rather than showing a wrong name.
    state.keyUsage = knownKey ? code.byte3 : 0;
    // Only one modifier fits the boxes; several show as none.
    const std::optional<size_t> modifierRow =
        std::has_single_bit(code.byte2) ? FindMacroModifier(code.byte2) : std::nullopt;
    if (modifierRow) {
        state.modifier = ModifierBoxOfRow(*modifierRow);
    } else {
        state.modifier = knownKey ? 0 : kNone;
    }
}

// Reverses WheelLow. With the direction bit set, the count is 128 minus the low seven bits; for
// example, 0x85 gives direction 1 and count 128 - 5 = 123.
void ShowWheel(KeyCode code, KeyPanelState& state) {
    state.function = kWheel;
    state.wheelDelay = code.byte2 >> 4;
    state.wheelSpeed = code.byte2 & 0x0F;
    if ((code.byte3 & kDirectionBit) == 0) {
        state.wheelCount = code.byte3;
        return;
    }
    state.wheelDirection = 1;
    // 0x80 would be a count of 128, which the edit cannot hold.
    const int count = kWheelSpan - (code.byte3 & kCountMask);
    state.wheelCount = count <= kMaxSwingCount ? count : 0;
}

// Byte 2 is the macro index and is kept only if that macro exists. For the repeat kind, byte 3 is
// the repeat count and the mode is 4; for the play-mode kind, byte 3 is the mode itself, and only
// 0-3 are accepted.
void ShowMacro(KeyCode code, int macroCount, KeyPanelState& state) {
    state.function = kMacro;
    state.macro = code.byte2 < macroCount ? code.byte2 : kNone;
    if (code.kind == kKindMacroRepeat) {
        state.playMode = kRepeatPlayMode;
        state.repeatCount = code.byte3;
    } else {
        state.playMode = code.byte3 < kRepeatPlayMode ? code.byte3 : kNone;
    }
}

// The page and fields of `code`, whichever device shows it.
KeyPanelState ShowByKind(KeyCode code, int macroCount) {
    // The state starts as function 0 with every chooser at kNone, so each case sets only its own
    // fields.
    KeyPanelState state;
    switch (code.kind) {
        case kKindDisabled:
            state.function = kFactory;
            break;
        case kKindMouseButton:
            state.function = kMouseButton;
            state.mouseButton = FindItem(kMouseButtonItems, code);
            break;
        case kKindMovement:
            state.function = kMovement;
            state.movementDelay = code.byte2 >> 4;
            state.movementSpeed = code.byte2 & 0x0F;
            // The movement count is stored directly, unlike the wheel's count, which is measured
            // back from 128.
            state.movementCount = code.byte3 & kCountMask;
            state.movementDirection = (code.byte3 & kDirectionBit) != 0 ? 1 : 0;
            break;
        case kKindWheel:
            ShowWheel(code, state);
            break;
        case kKindDpi:
            state.function = kDpi;
            state.dpi = FindItem(kDpiItems, code);
            break;
        case kKindFire:
            state.function = kFire;
            state.fireInterval = code.byte2;
            state.fireCount = code.byte3;
            break;
        case kKindKeyboardKey:
            ShowKeyboardKey(code, state);
            break;
        case kKindMedia:
            state.function = kMedia;
            state.media = FindItem(kMediaItems, code);
            break;
        case kKindSystem:
            state.function = kSystem;
            state.system = FindItem(kSystemItems, code);
            break;
        case kKindMacroPlayMode:
        case kKindMacroRepeat:
            ShowMacro(code, macroCount, state);
            break;
        case kKindShootKey:
            state.function = kShootKey;
            state.gun = code.byte2 < kGunCount ? code.byte2 : kNone;
            break;
        case kKindCombinationOther:
            state.function = kCombination;
            break;
        // Kinds with no page give kNoPage, which IsFunctionOffered then rejects as well.
        default:
            state.function = kNoPage;
            break;
    }
    return state;
}

// A macro index outside 0 to macroCount-1 names no code. The repeat count is cast without a check,
// so it relies on ClampEdits having run.
std::optional<KeyCode> EncodeMacro(const KeyPanelState& state, int macroCount) {
    if (state.macro < 0 || state.macro >= macroCount) return std::nullopt;
    const auto macro = static_cast<uint8_t>(state.macro);
    if (state.playMode == kRepeatPlayMode)
        return KeyCode{kKindMacroRepeat, macro, static_cast<uint8_t>(state.repeatCount)};
    // Mode 4 returned above, so only modes 0-3 get past this check.
    if (state.playMode < 0 || state.playMode > kRepeatPlayMode) return std::nullopt;
    return KeyCode{kKindMacroPlayMode, macro, static_cast<uint8_t>(state.playMode)};
}

// Direction 1 stores 128 minus the count with the high bit set; for example, count 123 gives (128
// - 123) | 0x80 = 0x85. A count of 0 has no such form, so it encodes as plain 0.
uint8_t WheelLow(int direction, int count) {
    if (direction != 1 || count == 0) return static_cast<uint8_t>(count);
    return static_cast<uint8_t>((kWheelSpan - count) | kDirectionBit);
}

}  // namespace

// Rejects kNoPage and every number outside 0-11; a keyboard additionally lacks the DPI and
// shooting-key pages.
bool IsFunctionOffered(int function, int deviceKind) {
    if (function < 0 || function >= kFunctionCount) return false;
    return deviceKind != kKindKeyboard || (function != kDpi && function != kShootKey);
}

// Folds the eight modifier rows onto boxes 1-4 with r = row + 1. Rows 0-3 give r 1-4 and boxes
// 1-4; row 4 gives r = 5, so 0 + 1 = box 1; row 7 gives r = 8, so 3 + 1 = box 4.
int ModifierBoxOfRow(size_t row) {
    const auto r = static_cast<int>(row) + 1;
    return r % kModifierBoxes + r / kModifierBoxes;
}

KeyPanelState ShowKeyCode(KeyCode code, const KeyPanelContext& context) {
    // The default check comes before decoding, so a default that is, say, a mouse button still
    // shows as function 0.
    if (code == context.defaultCode) return KeyPanelState{};
    KeyPanelState state = ShowByKind(code, context.macroCount);
    // For example, a DPI code on a keyboard gives an empty state on no page, not a DPI page the
    // list cannot select.
    if (!IsFunctionOffered(state.function, context.deviceKind)) {
        state = KeyPanelState{};
        state.function = kNoPage;
    }
    return state;
}

// Only the edit fields are clamped; chooser indices are checked where they are encoded.
KeyPanelState ClampEdits(KeyPanelState state) {
    for (int* nibble :
         {&state.movementDelay, &state.movementSpeed, &state.wheelDelay, &state.wheelSpeed})
        *nibble = std::clamp(*nibble, 0, kMaxNibble);
    for (int* count : {&state.movementCount, &state.wheelCount})
        *count = std::clamp(*count, 0, kMaxSwingCount);
    for (int* byte : {&state.fireInterval, &state.fireCount, &state.repeatCount})
        *byte = std::clamp(*byte, 0, kMaxByte);
    return state;
}

std::optional<KeyCode> EncodeKeyPanel(const KeyPanelState& state, const KeyPanelContext& context) {
    // Clamping first keeps the nibble packing and the byte casts below from overflowing.
    const KeyPanelState s = ClampEdits(state);
    switch (s.function) {
        case kMouseButton:
            return ItemCode(kKindMouseButton, kMouseButtonItems, s.mouseButton);
        case kMovement:
            return KeyCode{kKindMovement, Nibbles(s.movementDelay, s.movementSpeed),
                           static_cast<uint8_t>(s.movementCount |
                                                (s.movementDirection == 1 ? kDirectionBit : 0))};
        case kWheel:
            return KeyCode{kKindWheel, Nibbles(s.wheelDelay, s.wheelSpeed),
                           WheelLow(s.wheelDirection, s.wheelCount)};
        case kDpi:
            return ItemCode(kKindDpi, kDpiItems, s.dpi);
        case kFire:
            return KeyCode{kKindFire, static_cast<uint8_t>(s.fireInterval),
                           static_cast<uint8_t>(s.fireCount)};
        case kKeyboardKey: {
            // Box n stands for bit 1 << (n - 1); for example, box 3 gives 0x04. Box 0 and kNone
            // give no modifier.
            const bool modifier = s.modifier >= 1 && s.modifier < kModifierBoxes;
            return KeyCode{kKindKeyboardKey,
                           static_cast<uint8_t>(modifier ? 1 << (s.modifier - 1) : 0), s.keyUsage};
        }
        case kMedia:
            return ItemCode(kKindMedia, kMediaItems, s.media);
        case kSystem:
            return ItemCode(kKindSystem, kSystemItems, s.system);
        case kMacro:
            return EncodeMacro(s, context.macroCount);
        case kShootKey:
            if (s.gun < 0 || s.gun >= kGunCount) return std::nullopt;
            return KeyCode{kKindShootKey, static_cast<uint8_t>(s.gun), 0};
        case kCombination:
            if (s.combination < 0 || static_cast<size_t>(s.combination) >= kCombinationItems.size())
                return std::nullopt;
            // A combination is written as a keyboard-key code with left Ctrl, which is the exact
            // form ShowKeyboardKey recognises when reading it back.
            return KeyCode{kKindKeyboardKey, kCombinationModifier,
                           kCombinationItems[static_cast<size_t>(s.combination)].usage};
        default:
            // Function 0 and any number without a page.
            return context.defaultCode;
    }
}

// A state from ShowKeyCode is already within the clamp ranges, so an untouched panel compares
// equal. For example, wheel byte 3 0x80 shows as direction 1 and count 0, which would encode to
// 0x00; with no edits, 0x80 is returned instead.
KeyCode KeyFromPanel(const KeyPanelState& state, const KeyPanelState& shown, KeyCode shownCode,
                     const KeyPanelContext& context) {
    if (ClampEdits(state) == shown) return shownCode;
    return EncodeKeyPanel(state, context).value_or(shownCode);
}

// A modifier row sets its box and clears the key; any other row sets the key and leaves the
// modifier box as it was.
bool CaptureKeyRow(KeyPanelState& state, size_t row) {
    if (row >= kMacroKeyCount) return false;
    if (row < kMacroModifierRows) {
        state.modifier = ModifierBoxOfRow(row);
        state.keyUsage = 0;
    } else {
        state.keyUsage = MacroKeyTable[row].usage;
    }
    return true;
}

}  // namespace warden
