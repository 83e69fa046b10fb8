/*
 * Checks the pure step that turns raw X input into hook events: key codes (evdev numbers plus
 * kEvdevOffset) and button numbers go in, and the recording mode picks the message. Keys come out
 * with a scan code, the extended flag and the input's time, and buttons come out as left, right,
 * middle or X messages with mouse data. A translator keeps state between calls (whether Alt is
 * down), so the Alt test feeds one translator a sequence.
 */
#include <gtest/gtest.h>

#include "platform/hook/CaptureTranslate.h"
#include "platform/hook/ScanCodes.h"

namespace warden::hook {
namespace {

// Evdev 30 plus the offset; the cases below expect it to come out as scan code 0x1E.
constexpr uint32_t kA = 30 + kEvdevOffset;
constexpr uint32_t kLeftAlt = 56 + kEvdevOffset;
// Evdev 97 comes out as scan code 0x1D with kRecordExtended set, which is how the extended flag is
// checked.
constexpr uint32_t kRightCtrl = 97 + kEvdevOffset;

// One expected translation; when message is empty, Translate must return nothing and the remaining
// fields are not read.
struct KeyCase {
    uint32_t mode;
    uint32_t code;
    RawKind kind;
    std::string_view message;  // empty: nothing sent
    uintptr_t wParam;
    uint32_t scanCode;
    uint32_t flags;
};

TEST(CaptureTranslate, KeysBecomeTheMessageOfTheMode) {
    const KeyCase cases[] = {
        {HOOK_MODE_MACRO, kA, RawKind::KeyDown, kKeyboardMacroMessage, kKeyDown, 0x1E, 0},
        {HOOK_MODE_SINGLEKEY, kA, RawKind::KeyUp, kSingleKeyMessage, kKeyUp, 0x1E, 0},
        {HOOK_MODE_MACRO_LATER, kRightCtrl, RawKind::KeyDown, kKeyboardMacroLaterMessage, kKeyDown,
         0x1D, kRecordExtended},
        {HOOK_MODE_MOU_KBMACRO, kA, RawKind::KeyDown, kMouseKeyboardMacroMessage, kKeyDown, 0x1E,
         0},
        {64, kA, RawKind::KeyDown, {}, 0, 0, 0},  // a mode without a message
        {HOOK_MODE_MACRO, 84 + kEvdevOffset, RawKind::KeyDown, {}, 0, 0, 0},  // no such key
        {HOOK_MODE_MACRO, 3, RawKind::KeyDown, {}, 0, 0, 0},                  // below the table
    };
    for (const KeyCase& c : cases) {
        CaptureTranslator translator(c.mode);
        // The raw input is kind, code, x, y and time; time 7 must be copied to key.time.
        const auto event = translator.Translate({c.kind, c.code, 0, 0, 7});
        // Traced before the empty check, so failures in both branches name the key code.
        SCOPED_TRACE(c.code);
        if (c.message.empty()) {
            EXPECT_FALSE(event);
            continue;
        }
        ASSERT_TRUE(event);
        EXPECT_EQ(event->message, c.message);
        EXPECT_EQ(event->wParam, c.wParam);
        EXPECT_EQ(event->key.scanCode, c.scanCode);
        EXPECT_EQ(event->key.flags, c.flags);
        EXPECT_EQ(event->key.time, 7u);
    }
}

// While left Alt is held, Alt's own press and every other key become system keys; Alt's release is
// a plain key-up, and A is a plain key again after it.
TEST(CaptureTranslate, KeysWhileAltIsDownAreSystemKeys) {
    CaptureTranslator translator(HOOK_MODE_MACRO);
    const std::pair<RawInput, uintptr_t> steps[] = {
        {{RawKind::KeyDown, kLeftAlt}, kSysKeyDown}, {{RawKind::KeyDown, kA}, kSysKeyDown},
        {{RawKind::KeyUp, kA}, kSysKeyUp},           {{RawKind::KeyUp, kLeftAlt}, kKeyUp},
        {{RawKind::KeyDown, kA}, kKeyDown},
    };
    for (const auto& [input, wParam] : steps) {
        const auto event = translator.Translate(input);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->wParam, wParam) << input.detail;
    }
}

struct ButtonCase {
    uint32_t raw;
    uintptr_t down;
    uintptr_t up;
    // For X buttons the high 16 bits say which one: raw 8 gives 1 << 16 and raw 9 gives 2 << 16.
    uint32_t mouseData;
};

TEST(CaptureTranslate, RawButtonsInRecordingModes) {
    const ButtonCase cases[] = {
        {1, kLeftDown, kLeftUp, 0},  {3, kRightDown, kRightUp, 0}, {2, kMiddleDown, kMiddleUp, 0},
        {8, kXDown, kXUp, 1u << 16}, {9, kXDown, kXUp, 2u << 16},
    };
    // One translator serves all cases, so a press and release of one button must not change how
    // the next button is read.
    CaptureTranslator translator(HOOK_MODE_MACRO_PREVIOUS);
    for (const ButtonCase& c : cases) {
        const auto down = translator.Translate({RawKind::ButtonDown, c.raw, 40, 50, 0});
        const auto up = translator.Translate({RawKind::ButtonUp, c.raw, 41, 51, 0});
        ASSERT_TRUE(down && up) << c.raw;
        EXPECT_EQ(down->message, kMouseMacroPreviousMessage);
        EXPECT_FALSE(down->isKey);
        EXPECT_EQ(down->wParam, c.down);
        EXPECT_EQ(up->wParam, c.up);
        EXPECT_EQ(down->mouse.mouseData, c.mouseData);
        EXPECT_EQ(up->mouse.x, 41);
        EXPECT_EQ(up->mouse.y, 51);
    }
    // The wheel and buttons above 9 are no clicks.
    for (uint32_t raw : {4u, 5u, 6u, 7u, 10u, 0u}) {
        // The two-field input leaves x, y and time at zero; raw 4 to 7 and 0 and 10 give no event
        // at all.
        EXPECT_FALSE(translator.Translate({RawKind::ButtonDown, raw})) << raw;
    }
    // Key capture takes keys only.
    CaptureTranslator keysOnly(HOOK_MODE_SINGLEKEY);
    // In single-key mode even button 1 is dropped.
    EXPECT_FALSE(keysOnly.Translate({RawKind::ButtonDown, 1}));
}

}  // namespace
}  // namespace warden::hook
