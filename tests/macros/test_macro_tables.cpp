/*
 * Checks the static key and mouse-action tables of the macro code and their lookups. Each
 * MacroKeyTable row holds a scan code with an extended flag, a usage, a modifier bit and a name
 * id. The first kMacroModifierRows rows are the modifiers and the rest are plain keys. Lookups by
 * scan code, usage or modifier bit return row indexes. A sweep over native key codes shows each
 * row is reached from exactly one code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "macros/MacroKeyTable.h"
#include "macros/MouseActionTable.h"
#include "platform/hook/ScanCodes.h"

namespace warden {
namespace {

// A row expected at a given scan code: scan code and extended flag select the row, and name, usage
// and modifier bit must then match.
struct TellingKey {
    std::string_view name;
    uint8_t scanCode;
    bool extended;
    uint8_t usage;
    uint8_t modifierBit;
};

class MacroKeyTableRows : public testing::TestWithParam<TellingKey> {};

TEST_P(MacroKeyTableRows, FoundByScanCodeWithItsUsageAndName) {
    const TellingKey& key = GetParam();
    const auto row = FindMacroKeyByScanCode(key.scanCode, key.extended);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(MacroKeyTable[*row].nameId, key.name);
    EXPECT_EQ(MacroKeyTable[*row].usage, key.usage);
    EXPECT_EQ(MacroKeyTable[*row].modifierBit, key.modifierBit);
}

INSTANTIATE_TEST_SUITE_P(TellingRows, MacroKeyTableRows,
                         testing::Values(TellingKey{"keyboard_key_A", 0x1E, false, 0x04, 0},
                                         TellingKey{"keyboard_key_Enter", 0x1C, false, 0x28, 0},
                                         TellingKey{"keyboard_key_Num Enter", 0x1C, true, 0x58, 0},
                                         TellingKey{"keyboard_key_Print Scr", 0x37, true, 0x46, 0},
                                         TellingKey{"keyboard_key_Pause", 0x45, false, 0x48, 0},
                                         TellingKey{"keyboard_key_Num Lock", 0x45, true, 0x53, 0},
                                         TellingKey{"keyboard_key_App", 0x5D, true, 0x65, 0},
                                         TellingKey{"keyboard_key_xiegang", 0x2B, false, 0x31, 0},
                                         TellingKey{"keyboard_key_<", 0x33, false, 0x36, 0},
                                         TellingKey{"keyboard_key_K45", 0x56, false, 0x64, 0},
                                         TellingKey{"keyboard_key_K151", 0x72, false, 0x90, 0},
                                         TellingKey{"keyboard_key_RCtrl", 0x1D, true, 0x00, 0x10}),
                         [](const testing::TestParamInfo<TellingKey>& p) {
                             // Rows are named by index because several name ids hold spaces or
                             // '<', which gtest test names cannot contain.
                             return "Row" + std::to_string(p.index);
                         });

// Modifier row r must hold bit 1 << r with usage 0. Every scan-code pair and every name is unique.
// Rows past the modifiers have no modifier bit and unique usages, which keeps the usage lookup
// unambiguous.
TEST(MacroKeyTable, ModifiersComeFirstInBitOrderAndKeysAreUnique) {
    for (size_t row = 0; row < kMacroModifierRows; ++row) {
        EXPECT_EQ(MacroKeyTable[row].modifierBit, 1u << row) << row;
        EXPECT_EQ(MacroKeyTable[row].usage, 0) << row;
    }
    std::set<std::pair<uint8_t, bool>> scans;
    std::set<uint8_t> usages;
    std::set<std::string_view> names;
    for (size_t row = 0; row < kMacroKeyCount; ++row) {
        const MacroKeyRow& key = MacroKeyTable[row];
        EXPECT_TRUE(scans.insert({key.scanCode, key.extended}).second) << key.nameId;
        EXPECT_TRUE(names.insert(key.nameId).second) << key.nameId;
        if (row >= kMacroModifierRows) {
            EXPECT_EQ(key.modifierBit, 0) << key.nameId;
            EXPECT_TRUE(usages.insert(key.usage).second) << key.nameId;
        }
    }
}

TEST(MacroKeyTable, LookupsByModifierAndUsageRespectTheirRowRanges) {
    // Under the 1 << row rule, bit 0x40 is row 6, while 0x03 sets two bits and matches no row. The
    // extended flag is part of a key's identity, so 0x1E with it set has no row.
    EXPECT_EQ(FindMacroModifier(0x40), 6u);
    EXPECT_FALSE(FindMacroModifier(0x03).has_value());
    EXPECT_EQ(FindMacroKeyByUsage(0x04), 8u);
    EXPECT_FALSE(FindMacroKeyByUsage(0x00).has_value());  // modifiers are not found by usage
    EXPECT_FALSE(FindMacroKeyByScanCode(0x1E, true).has_value());
}

// The hosts' key codes reach every key the capture and the recorder know,
// each from one key code only.
TEST(MacroKeyTable, EveryRowIsTheSet1KeyOfExactlyOneLinuxKeyCode) {
    // Counts, for each row, the native codes that map onto it through the set-1 translation. The
    // loop covers every code below the evdev offset and eight codes past the range's end.
    std::vector<int> codesOfRow(kMacroKeyCount, 0);
    for (uint32_t native = 0; native < hook::kEvdevCodes + hook::kEvdevOffset + 8; ++native) {
        const std::optional<hook::Set1Key> key = hook::Set1KeyOfNativeCode(native);
        if (!key) continue;
        // Media keys have set-1 codes too, but no row: capture ends on them.
        if (const auto row = FindMacroKeyByScanCode(key->scanCode, key->extended))
            ++codesOfRow[*row];
    }
    for (size_t row = 0; row < kMacroKeyCount; ++row)
        EXPECT_EQ(codesOfRow[row], 1) << MacroKeyTable[row].nameId;
    // Below the evdev range and past it: nothing.
    EXPECT_FALSE(hook::Set1KeyOfNativeCode(hook::kEvdevOffset).has_value());
    // The range is half-open: kEvdevOffset itself and kEvdevOffset + kEvdevCodes both give
    // nothing.
    EXPECT_FALSE(hook::Set1KeyOfNativeCode(hook::kEvdevOffset + hook::kEvdevCodes).has_value());
}

TEST(MouseActionTable, MessagesAndXButtonsSelectTheirRows) {
    // The message and the X-button value select the row together. An X-button message needs
    // forward or back, so value 3 gives no row. Button and move lookups take their own codes, and
    // 0x81 selects a button action but no move.
    EXPECT_EQ(FindMouseActionByMessage(513, 0), 0u);
    EXPECT_EQ(FindMouseActionByMessage(520, 0), 5u);
    EXPECT_EQ(FindMouseActionByMessage(523, kXButtonForward), 6u);
    EXPECT_EQ(FindMouseActionByMessage(524, kXButtonBack), 9u);
    EXPECT_FALSE(FindMouseActionByMessage(523, 3).has_value());
    EXPECT_FALSE(FindMouseActionByMessage(512, 0).has_value());  // a move is not an action
    EXPECT_EQ(FindMouseButtonAction(8, 0x81), 8u);
    EXPECT_EQ(FindMouseMoveAction(0x85), 12u);
    EXPECT_FALSE(FindMouseMoveAction(0x81).has_value());
}

}  // namespace
}  // namespace warden
