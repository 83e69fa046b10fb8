// The key panel's codec: what a code shows, which code the panel's state
// gives, and that a code nobody touched comes back as it went in.

#include <gtest/gtest.h>

#include "macros/MacroKeyTable.h"
#include "panels/KeyAssignmentCodec.h"

namespace warden {
namespace {

using namespace keyset;

// Used as kMouse's default code: the factory page encodes to it, and a stored code equal to it
// shows as the factory page.
constexpr KeyCode kLeftButton{0x10, 0x01, 0x00};
constexpr KeyPanelContext kMouse{kLeftButton, 2, 3};
// The keyboard context has its own default code and 1 where the mouse context has 2.
constexpr KeyPanelContext kKeyboard{{0x20, 0x00, 0x04}, 1, 3};

// A state with only its page chosen. Every other field keeps KeyPanelState's default, which is how
// the tests build a page with nothing picked.
KeyPanelState Page(int function) {
    KeyPanelState state;
    state.function = function;
    return state;
}

struct EncodeCase {
    const char* name;
    KeyPanelState state;
    KeyCode code;
};

// Each builder starts from Page and sets only the fields its page reads, so each case names only
// what it uses.
KeyPanelState Movement(int direction, int delay, int speed, int count) {
    KeyPanelState s = Page(kMovement);
    s.movementDirection = direction;
    s.movementDelay = delay;
    s.movementSpeed = speed;
    s.movementCount = count;
    return s;
}

KeyPanelState Wheel(int direction, int delay, int speed, int count) {
    KeyPanelState s = Page(kWheel);
    s.wheelDirection = direction;
    s.wheelDelay = delay;
    s.wheelSpeed = speed;
    s.wheelCount = count;
    return s;
}

KeyPanelState Keyboard(int modifier, uint8_t usage) {
    KeyPanelState s = Page(kKeyboardKey);
    s.modifier = modifier;
    s.keyUsage = usage;
    return s;
}

KeyPanelState Macro(int macro, int mode, int count) {
    KeyPanelState s = Page(kMacro);
    s.macro = macro;
    s.playMode = mode;
    s.repeatCount = count;
    return s;
}

KeyPanelState Fire(int interval, int count) {
    KeyPanelState s = Page(kFire);
    s.fireInterval = interval;
    s.fireCount = count;
    return s;
}

KeyPanelState Media(int item) {
    KeyPanelState s = Page(kMedia);
    s.media = item;
    return s;
}

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, GivesItsCode) {
    // Every case is encoded in the mouse context.
    const auto code = EncodeKeyPanel(GetParam().state, kMouse);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, GetParam().code);
}

// Movement right with delay 3, speed 5 and count 10 gives 0x35 (delay in the high nibble, speed in
// the low) and 0x8A, which is count 10 with 0x80 set for direction 1. The wheel negates the count
// for direction 1 instead, so 10 downward is 0xF6, 7 upward stays 0x07, and count 0 is 0x00.
// Modifier box 1 gives 0x01 and box 4 gives 0x08. Macro mode 4 writes its repeat count after 0x71;
// mode 1 writes the mode after 0x70 and drops the count.
INSTANTIATE_TEST_SUITE_P(
    Pages, EncodeTest,
    testing::Values(EncodeCase{"movement_right", Movement(1, 3, 5, 10), {0x11, 0x35, 0x8A}},
                    EncodeCase{"wheel_down_10", Wheel(1, 0, 0, 10), {0x12, 0x00, 0xF6}},
                    EncodeCase{
                        "wheel_down_0_is_no_movement", Wheel(1, 2, 1, 0), {0x12, 0x21, 0x00}},
                    EncodeCase{"wheel_up_7", Wheel(0, 0, 0, 7), {0x12, 0x00, 0x07}},
                    EncodeCase{"ctrl_a", Keyboard(1, 0x04), {0x20, 0x01, 0x04}},
                    EncodeCase{"win_alone", Keyboard(4, 0), {0x20, 0x08, 0x00}},
                    EncodeCase{"no_modifier", Keyboard(0, 0x04), {0x20, 0x00, 0x04}},
                    EncodeCase{"macro_repeat_3", Macro(2, 4, 3), {0x71, 0x02, 0x03}},
                    EncodeCase{"macro_mode_1", Macro(0, 1, 99), {0x70, 0x00, 0x01}},
                    EncodeCase{"volume_up", Media(6), {0x30, 0xE9, 0x00}},
                    EncodeCase{"factory", Page(kFactory), kLeftButton},
                    EncodeCase{"function_past_the_list", Page(12), kLeftButton},
                    // Typed values are clamped, never wrapped.
                    EncodeCase{"delay_16_is_15", Movement(0, 16, 0, 0), {0x11, 0xF0, 0x00}},
                    EncodeCase{"count_200_is_127", Movement(0, 0, 0, 200), {0x11, 0x00, 0x7F}},
                    EncodeCase{"negative_speed_is_0", Wheel(0, 0, -3, 1), {0x12, 0x00, 0x01}},
                    EncodeCase{"fire_300_is_255", Fire(300, -1), {0x14, 0xFF, 0x00}}),
    [](const auto& param) { return std::string(param.param.name); });

// Pages with nothing chosen, or a macro that is not there, name no code.
TEST(KeyAssignmentCodec, AChooserWithoutItemNamesNoCode) {
    KeyPanelState mouse = Page(kMouseButton);
    EXPECT_FALSE(EncodeKeyPanel(mouse, kMouse));
    EXPECT_FALSE(EncodeKeyPanel(Macro(3, 0, 0), kMouse)) << "three macros: 0-2";
    // kNone as the play mode names no code, even with macro 0 chosen.
    EXPECT_FALSE(EncodeKeyPanel(Macro(0, kNone, 0), kMouse));
    EXPECT_FALSE(EncodeKeyPanel(Page(kCombination), kMouse));
}

struct ShowCase {
    const char* name;
    KeyCode code;
    KeyPanelContext context;
    KeyPanelState shown;
};

class ShowTest : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowTest, ShowsItsState) {
    // ShowKeyCode maps a stored code back to the state the panel displays, and the result depends
    // on the context.
    EXPECT_EQ(ShowKeyCode(GetParam().code, GetParam().context), GetParam().shown);
}

// Sets one member through a pointer to member, for pages whose item field has no builder above.
KeyPanelState Shown(int function, auto field, int value) {
    KeyPanelState s = Page(function);
    s.*field = value;
    return s;
}

// Codes the controls cannot hold fall back to a nearby state. 0x00 shows as the factory page. An
// unknown button keeps the mouse-button page with nothing chosen. Wheel 0x80, which would be 128
// downward, shows as count 0. A lone 0x20 shows as box 2 and 0x40 as box 3, while two modifier
// bits show as no box. 0x01 with usage 0x12 is found on the combination page. Gun and DPI codes
// show no page in the keyboard context.
INSTANTIATE_TEST_SUITE_P(
    Codes, ShowTest,
    testing::Values(
        ShowCase{"current_equals_default", kLeftButton, kMouse, Page(kFactory)},
        ShowCase{"disabled", {0x00, 0x00, 0x00}, kMouse, Page(kFactory)},
        ShowCase{"unknown_button", {0x10, 0x03, 0x00}, kMouse, Page(kMouseButton)},
        ShowCase{"wheel_f6", {0x12, 0x00, 0xF6}, kMouse, Wheel(1, 0, 0, 10)},
        ShowCase{"wheel_80_cannot_show_128", {0x12, 0x00, 0x80}, kMouse, Wheel(1, 0, 0, 0)},
        ShowCase{"right_shift_as_box_2", {0x20, 0x20, 0x00}, kKeyboard, Keyboard(2, 0)},
        ShowCase{"right_alt_a", {0x20, 0x40, 0x04}, kMouse, Keyboard(3, 0x04)},
        ShowCase{"two_modifiers_as_none", {0x20, 0x03, 0x04}, kMouse, Keyboard(0, 0x04)},
        ShowCase{"unknown_usage", {0x20, 0x00, 0xFE}, kMouse, Keyboard(kNone, 0)},
        ShowCase{"ctrl_o_is_a_shortcut",
                 {0x20, 0x01, 0x12},
                 kMouse,
                 Shown(kCombination, &KeyPanelState::combination, 0)},
        ShowCase{"missing_macro", {0x70, 0x05, 0x01}, kMouse, Macro(kNone, 1, 0)},
        ShowCase{"macro_repeat", {0x71, 0x01, 0x09}, kMouse, Macro(1, 4, 9)},
        ShowCase{"gun_3", {0x72, 0x03, 0x00}, kMouse, Shown(kShootKey, &KeyPanelState::gun, 3)},
        ShowCase{"gun_on_keyboard", {0x72, 0x00, 0x00}, kKeyboard, Page(kNoPage)},
        ShowCase{"dpi_on_keyboard", {0x13, 0x01, 0x00}, kKeyboard, Page(kNoPage)},
        ShowCase{"b0_on_the_shortcut_page", {0xB0, 0x12, 0x34}, kMouse, Page(kCombination)},
        ShowCase{"a0_has_no_page", {0xA0, 0x1B, 0x00}, kMouse, Page(kNoPage)},
        ShowCase{"d0_has_no_page", {0xD0, 0xA2, 0x01}, kKeyboard, Page(kNoPage)}),
    [](const auto& param) { return std::string(param.param.name); });

// Whatever the panel shows, reading it untouched gives the code it showed,
// also where the controls cannot hold the code as it is.
TEST(KeyAssignmentCodec, AnUntouchedPanelKeepsItsCode) {
    // Each code is shown, then read back with that state as both the picked and the shown state.
    // KeyFromPanel must then return the stored code, so wheel 0x80 stays 0x80 and does not become
    // the count 0 it shows as.
    for (const KeyCode code :
         {KeyCode{0x00, 0x00, 0x00}, KeyCode{0x10, 0x03, 0x00}, KeyCode{0x20, 0x20, 0x00},
          KeyCode{0x20, 0x80, 0x00}, KeyCode{0x12, 0x00, 0x80}, KeyCode{0x70, 0x07, 0x02},
          KeyCode{0xA0, 0x1B, 0x00}, KeyCode{0xB0, 0x00, 0x00}}) {
        for (const KeyPanelContext& context : {kMouse, kKeyboard}) {
            const KeyPanelState shown = ShowKeyCode(code, context);
            EXPECT_EQ(KeyFromPanel(shown, shown, code, context), code) << code.Packed();
        }
    }
}

// When the picked state differs from the shown one, the picked state is encoded. If it names no
// code, as the media page with no item does, the stored code is kept. Picking the factory page
// gives the context's default.
TEST(KeyAssignmentCodec, AChangedPanelGivesItsCodeOrKeepsTheShownOne) {
    const KeyCode stored{0x10, 0x03, 0x00};
    const KeyPanelState shown = ShowKeyCode(stored, kMouse);
    KeyPanelState picked = shown;
    picked.function = kMedia;
    EXPECT_EQ(KeyFromPanel(picked, shown, stored, kMouse), stored) << "no media item chosen";
    picked.media = 6;
    EXPECT_EQ(KeyFromPanel(picked, shown, stored, kMouse), (KeyCode{0x30, 0xE9, 0x00}));
    EXPECT_EQ(KeyFromPanel(Page(kFactory), shown, stored, kMouse), kLeftButton);
}

// The row found by scan code 0x1E becomes usage 0x04 with box 1 kept. The extended 0x38 row is a
// modifier row: it sets box 3 and clears the usage. A row index equal to kMacroKeyCount is past
// the table and is refused.
TEST(KeyAssignmentCodec, CapturedKeysFillTheKeyboardPage) {
    KeyPanelState state = Keyboard(1, 0);
    ASSERT_TRUE(CaptureKeyRow(state, *FindMacroKeyByScanCode(0x1E, false)));
    EXPECT_EQ(EncodeKeyPanel(state, kMouse), (KeyCode{0x20, 0x01, 0x04})) << "A with box 1";
    ASSERT_TRUE(CaptureKeyRow(state, *FindMacroKeyByScanCode(0x38, true)));
    EXPECT_EQ(state.modifier, 3) << "right Alt";
    EXPECT_EQ(state.keyUsage, 0);
    EXPECT_FALSE(CaptureKeyRow(state, kMacroKeyCount));
    // Row r gives box r % 4 + 1, so boxes run 1 to 4 and repeat every four modifier rows.
    for (size_t row = 0; row < kMacroModifierRows; ++row)
        EXPECT_EQ(ModifierBoxOfRow(row), static_cast<int>(row % 4) + 1) << row;
}

TEST(KeyAssignmentCodec, TheKeyboardIsNotOfferedDpiOrShootingKeys) {
    // Kind 2 is offered every function from 0 to kFunctionCount - 1, and kind 1 every one but kDpi
    // and kShootKey. kNoPage is not offered to kind 2.
    for (int function = 0; function < kFunctionCount; ++function) {
        EXPECT_TRUE(IsFunctionOffered(function, 2)) << function;
        EXPECT_EQ(IsFunctionOffered(function, 1), function != kDpi && function != kShootKey);
    }
    EXPECT_FALSE(IsFunctionOffered(kNoPage, 2));
}

// Every state the panel can produce gives a code that shows as a state
// giving the same code again.
TEST(KeyAssignmentCodec, EveryProducedCodeRoundTrips) {
    // Collects every state the controls can reach: each item of every chooser, all 256 delay and
    // speed pairs with every count up to kMaxSwingCount in both directions, every byte for fire
    // and macro repeat, each macro with modes 0 to 3, and every modifier box alone or with each
    // key row past the modifier rows.
    std::vector<KeyPanelState> states;
    for (int item = 0; item < 5; ++item)
        states.push_back(Shown(kMouseButton, &KeyPanelState::mouseButton, item));
    for (int item = 0; item < 3; ++item) {
        states.push_back(Shown(kDpi, &KeyPanelState::dpi, item));
        states.push_back(Shown(kSystem, &KeyPanelState::system, item));
    }
    for (int item = 0; item < 18; ++item) states.push_back(Media(item));
    for (int item = 0; item < 11; ++item)
        states.push_back(Shown(kCombination, &KeyPanelState::combination, item));
    for (int gun = 0; gun < 4; ++gun) states.push_back(Shown(kShootKey, &KeyPanelState::gun, gun));
    for (int direction = 0; direction < 2; ++direction) {
        for (int nibbles = 0; nibbles < 256; ++nibbles) {
            for (int count = 0; count <= kMaxSwingCount; ++count) {
                // The high four bits give the delay and the low four the speed, so 0x35 gives
                // delay 3 and speed 5.
                states.push_back(Movement(direction, nibbles >> 4, nibbles & 15, count));
                states.push_back(Wheel(direction, nibbles >> 4, nibbles & 15, count));
            }
        }
    }
    for (int value = 0; value <= kMaxByte; ++value) {
        // The fire count runs from 255 down to 0 as the interval rises, so one loop covers both
        // fields' full range.
        states.push_back(Fire(value, 255 - value));
        for (int macro = 0; macro < 3; ++macro) states.push_back(Macro(macro, 4, value));
    }
    for (int macro = 0; macro < 3; ++macro) {
        for (int mode = 0; mode < 4; ++mode) states.push_back(Macro(macro, mode, 0));
    }
    // Starting at kNone includes the state with no box chosen.
    for (int modifier = kNone; modifier < kModifierBoxes; ++modifier) {
        states.push_back(Keyboard(modifier, 0));
        for (size_t row = kMacroModifierRows; row < kMacroKeyCount; ++row)
            states.push_back(Keyboard(modifier, MacroKeyTable[row].usage));
    }
    states.push_back(Page(kFactory));
    for (const KeyPanelContext& context : {kMouse, kKeyboard}) {
        for (const KeyPanelState& state : states) {
            // States whose function is not offered to the context's device kind are skipped; every
            // other state must encode.
            if (!IsFunctionOffered(state.function, context.deviceKind)) continue;
            const std::optional<KeyCode> code = EncodeKeyPanel(state, context);
            ASSERT_TRUE(code) << state.function;
            const KeyPanelState shown = ShowKeyCode(*code, context);
            // Comparing codes rather than states lets a state show differently from how it was
            // built, as long as it encodes back to the same code.
            ASSERT_EQ(EncodeKeyPanel(shown, context), code)
                << "function " << state.function << " code " << code->Packed();
        }
    }
}

}  // namespace
}  // namespace warden
