#pragma once
// SDL's key codes as the window system's virtual-key codes.

#include <cstdint>

namespace display {

// The virtual-key code (VK_...) of a key SDL reports by its key code and scancode, or 0
// for a key the window system has no code for. Letters follow the layout where it has
// Latin letters and the key's position elsewhere, so Ctrl+C stays Ctrl+C on any layout.
// The keypad gives digits with Num Lock on and the movement keys with it off.
uint32_t VirtualKeyOf(int32_t sdl_keycode, int sdl_scancode, bool num_lock);

}
