#pragma once
// The buttons on the emulated devices that change their settings by
// themselves, as a user pressing them would: each changes the block of the
// active slot and then asks the program to read it again (0x401).

#include "emulator/CVirtualDevice.h"

namespace warden {

// The mouse's DPI button: the active stage (byte 19 of the block at active
// slot x 128) moves by `step`, wrapping within the seven stages. Returns
// the new active stage.
int PressDpiButton(CVirtualDevice& mouse, int step = 1);

// The mousepad's light button: the effect (byte 1 of the block at active
// slot x 25) moves on to the next built-in effect, 8 wrapping to 0. Returns
// the new effect.
int PressLightButton(CVirtualDevice& pad);

}  // namespace warden
