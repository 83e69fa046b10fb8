#pragma once
// The key panel's logic without its controls: what the panel shows for an
// assignment code (kind, byte 2, byte 3), and which code the panel's state
// describes. The panel binds each field to its control.

#include <cstdint>
#include <optional>

#include "panels/KeySetTables.h"
#include "profiles/KeyCodeTables.h"

namespace warden {

// Everything the panel shows. Chooser fields hold an item index or
// keyset::kNone; edit fields hold the number the edit shows.
struct KeyPanelState {
    int function = keyset::kFactory;  // or keyset::kNoPage
    int mouseButton = keyset::kNone;
    int movementDirection = 0;
    int movementDelay = 0;
    int movementSpeed = 0;
    int movementCount = 0;
    int wheelDirection = 0;
    int wheelDelay = 0;
    int wheelSpeed = 0;
    int wheelCount = 0;
    int dpi = keyset::kNone;
    int fireInterval = 0;
    int fireCount = 0;
    int modifier = keyset::kNone;  // check box 0-4
    uint8_t keyUsage = 0;          // the captured key; 0 leaves the edit empty
    int media = keyset::kNone;
    int system = keyset::kNone;
    int macro = keyset::kNone;
    int playMode = keyset::kNone;
    int repeatCount = 0;
    int gun = keyset::kNone;
    int combination = keyset::kNone;

    bool operator==(const KeyPanelState&) const = default;
};

// What the panel knows of the selected key and its device.
struct KeyPanelContext {
    KeyCode defaultCode{};
    int deviceKind = 0;  // 1 keyboard: no DPI or shooting-key function
    int macroCount = 0;
};

// Whether the function list offers `function` on `deviceKind`.
bool IsFunctionOffered(int function, int deviceKind);

// The state that shows `code`. A code equal to the key's default is
// function 0. A code some field cannot hold as it is (an unknown mouse
// button, a right-hand modifier, a wheel count of 128, a missing macro)
// shows the nearest the controls can, and KeyFromPanel keeps the code while
// the panel stays untouched. A kind without a page, or a page the device
// kind does not offer, gives keyset::kNoPage.
KeyPanelState ShowKeyCode(KeyCode code, const KeyPanelContext& context);

// The code `state` describes, or nullopt when its page names no code (no
// item chosen, a macro that is not there). Function 0 and numbers outside
// 0-11 give the default code. Edit values are clamped first.
std::optional<KeyCode> EncodeKeyPanel(const KeyPanelState& state, const KeyPanelContext& context);

// The code the panel gives when read: `shownCode` while the state is still
// the `shown` one or names no code, else the encoded state.
KeyCode KeyFromPanel(const KeyPanelState& state, const KeyPanelState& shown, KeyCode shownCode,
                     const KeyPanelContext& context);

// Edit values within their ranges (delay, speed 0-15; movement and wheel
// counts 0-127; fire values and repeat count 0-255).
KeyPanelState ClampEdits(KeyPanelState state);

// A key captured from the keyboard for the keyboard-key page: the row of
// the macro key table. A modifier row selects its check box (both hands
// share boxes 1-4) and empties the key; another row becomes the key, the
// modifier box stays. Returns false for a row outside the table.
bool CaptureKeyRow(KeyPanelState& state, size_t row);

// The box that shows modifier row `row` (0-7): 1-4, left and right alike.
int ModifierBoxOfRow(size_t row);

}  // namespace warden
