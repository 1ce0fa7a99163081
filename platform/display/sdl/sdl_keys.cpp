/*
 * Turns a key that SDL reports into a virtual-key code by trying a chain of lookups, where the
 * first non-zero answer wins. The key code, which follows the layout, is tried first: letters,
 * digits and function keys by arithmetic, then the keypad, then a table of named keys. Only when
 * all of these fail does the scancode, the key's position, decide. Nothing is stored between
 * calls, so the caller passes the Num Lock state each time.
 */
#include "platform/display/sdl/sdl_keys.h"

#include "platform/display/keys.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace display {

using namespace vk;

namespace {

// Left and right Shift, Ctrl and Alt fold into one code each, as do the Enter keys; only the two
// GUI keys stay apart. The 0 for an unlisted key lets the caller go on to the scancode.
uint32_t NamedKey(int32_t key)
{
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_CLEAR: return VK_CLEAR;
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
    }
}

// The keypad's digits and point, which move the caret while Num Lock is off.
uint32_t KeypadKey(int32_t key, bool num_lock)
{
    // Indexed by digit: with Num Lock off, keypad 7 reads entry 7, VK_HOME.
    static constexpr uint32_t kMoves[10] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT,
                                            VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
    if (key == SDLK_KP_PERIOD)
        return num_lock ? VK_DECIMAL : VK_DELETE;
    // SDL numbers keypad 0 after keypad 9, so it needs its own test; -1 marks a key that is no
    // keypad digit.
    int const digit = key == SDLK_KP_0 ? 0 : (key >= SDLK_KP_1 && key <= SDLK_KP_9 ? int(key - SDLK_KP_1) + 1 : -1);
    if (digit < 0)
        return 0;
    return num_lock ? VK_NUMPAD0 + uint32_t(digit) : kMoves[digit];
}

}

uint32_t VirtualKeyOf(int32_t key, int scancode, bool num_lock)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return uint32_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return uint32_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + uint32_t(key - SDLK_F1);
    // SDL's codes for F13 to F24 don't follow on from F12, hence a second range.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return VK_F13 + uint32_t(key - SDLK_F13);
    if (uint32_t const vk = KeypadKey(key, num_lock))
        return vk;
    // Must come before the positions: on Dvorak the key at Q types a quote and gives VK_OEM_7, not
    // 'Q'.
    if (uint32_t const vk = NamedKey(key))
        return vk;
    // A layout without Latin letters (Cyrillic, Greek): the letter key's position decides.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return uint32_t('A' + (scancode - SDL_SCANCODE_A));
    // Reached on French layouts, where the unshifted 1 key types an ampersand and still gives '1'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return uint32_t('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return 0;
}

}
