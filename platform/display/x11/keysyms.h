#pragma once
// Keysyms (the X server's names of the symbols on keys) as virtual-key codes: a pure mapping,
// tested without a server.

#include <cstdint>

namespace display::x11 {

// The virtual key of a key press, from the key's symbol at the first shift level of the layout
// in use (what the key is, not what Shift makes of it) and, for the keypad, its symbol in the
// present state (whose Num Lock decides between digits and moves). 0 when none fits.
uint32_t VirtualKeyOfSymbol(uint32_t base_symbol, uint32_t state_symbol);

// Whether a symbol starts a compose sequence: a dead key or the Compose key.
bool StartsCompose(uint32_t symbol);

}
