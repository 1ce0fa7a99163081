#pragma once
// Keysyms (the X server's names of the symbols on keys) as virtual-key codes: a pure mapping,
// tested without a server.

#include <cstdint>

namespace display::x11 {

// The virtual key of a key press, from the key's symbol at the first shift level of the layout
// in use (what the key is, not what Shift makes of it) and, for the keypad, its symbol in the
// present state (whose Num Lock decides between digits and moves). 0 when none fits.
uint32_t VirtualKeyOfSymbol(uint32_t base_symbol, uint32_t state_symbol);

// The virtual key of a letter, digit or punctuation key by its place on the keyboard, from the
// server's keycode (the kernel's key number plus 8, as every current server numbers them), for a
// layout whose symbols name none (Cyrillic, Greek alone): Ctrl+C stays the key beside X. 0 for
// other keys.
uint32_t VirtualKeyOfPosition(uint8_t keycode);

// Whether a symbol starts a compose sequence: a dead key or the Compose key.
bool StartsCompose(uint32_t symbol);

}
