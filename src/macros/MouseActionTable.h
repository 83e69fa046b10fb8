#pragma once
// Translates mouse messages into macro events and events back into names.
// Rows 0-5 are found by message, rows 6-9 by message and X button number,
// rows 10-13 (pointer moves, whose button holds the distance) by type byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace warden {

struct MouseActionRow {
    uint32_t message;  // window message, 0 for moves
    uint8_t button;    // button code; moves carry the distance instead
    uint8_t typeByte;  // event type with bit 7 set for "down"
    std::string_view nameId;
};

inline constexpr size_t kMouseActionCount = 14;
inline constexpr size_t kMouseButtonRows = 10;
inline constexpr uint8_t kTypeByteDownBit = 0x80;
inline constexpr uint32_t kXButtonForward = 2;
inline constexpr uint32_t kXButtonBack = 1;

inline constexpr std::array<MouseActionRow, kMouseActionCount> MouseActionTable = {{
    {513, 1, 0x81, "mouse_key_left"},
    {514, 1, 0x01, "mouse_key_left"},
    {516, 2, 0x81, "mouse_key_right"},
    {517, 2, 0x01, "mouse_key_right"},
    {519, 4, 0x81, "mouse_key_middle"},
    {520, 4, 0x01, "mouse_key_middle"},
    {523, 16, 0x81, "mouse_key_forward"},
    {524, 16, 0x01, "mouse_key_forward"},
    {523, 8, 0x81, "mouse_key_back"},
    {524, 8, 0x01, "mouse_key_back"},
    {0, 0, 0x84, "mouse_move_to_left_text"},
    {0, 0, 0x04, "mouse_move_to_right_text"},
    {0, 0, 0x85, "mouse_move_to_up_text"},
    {0, 0, 0x05, "mouse_move_to_down_text"},
}};

/// Row for a mouse message; for the X button messages (523, 524) the X button
/// number (high 16 bits of the mouse data) picks forward (2) or back (1).
/// nullopt for any other message or X button number.
std::optional<size_t> FindMouseActionByMessage(uint32_t message, uint32_t xButton);

/// Row among the button rows (0-9) with this button and type byte, or nullopt.
std::optional<size_t> FindMouseButtonAction(uint8_t button, uint8_t typeByte);

/// Row among the move rows (10-13) with this type byte, or nullopt.
std::optional<size_t> FindMouseMoveAction(uint8_t typeByte);

}  // namespace warden
