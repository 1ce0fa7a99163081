/*
 * Maps keysyms and keycodes to virtual-key codes with range arithmetic, switches and small tables,
 * keeping no state. VirtualKeyOfSymbol asks the keypad mapping first, then letters, digits and
 * function keys by offset, and last the named keys. VirtualKeyOfPosition works from the key's
 * place alone and serves as a fallback when symbols give nothing. Throughout, 0 means that no code
 * fits, so callers can chain one attempt after another.
 */
#include "platform/display/x11/keysyms.h"

#include "platform/display/keys.h"

#include <string>

namespace display::x11 {

using namespace vk;

namespace {

// The X server's keysym values for the keys the window system names.
namespace sym {
// Several names are only the ends of a range: Kp0 to Kp9, KpHome to KpDelete, F1 to F12, F13 to
// F24 and DeadFirst to DeadLast are tested or offset as consecutive values.
inline constexpr uint32_t BackSpace = 0xff08, Tab = 0xff09, Clear = 0xff0b, Return = 0xff0d, Pause = 0xff13,
                          ScrollLock = 0xff14, Escape = 0xff1b, Home = 0xff50, Left = 0xff51, Up = 0xff52,
                          Right = 0xff53, Down = 0xff54, Prior = 0xff55, Next = 0xff56, End = 0xff57,
                          Print = 0xff61, Insert = 0xff63, Menu = 0xff67, NumLock = 0xff7f, KpEnter = 0xff8d,
                          KpHome = 0xff95, KpDelete = 0xff9f, KpMultiply = 0xffaa, KpAdd = 0xffab,
                          KpSubtract = 0xffad, KpDecimal = 0xffae, KpDivide = 0xffaf, Kp0 = 0xffb0, Kp9 = 0xffb9,
                          F1 = 0xffbe, F12 = 0xffc9, F13 = 0xffca, F24 = 0xffd5, ShiftL = 0xffe1,
                          ShiftR = 0xffe2, ControlL = 0xffe3, ControlR = 0xffe4, CapsLock = 0xffe5,
                          MetaL = 0xffe7, MetaR = 0xffe8, AltL = 0xffe9, AltR = 0xffea, SuperL = 0xffeb,
                          SuperR = 0xffec, Level3Shift = 0xfe03, LeftTab = 0xfe20, Delete = 0xffff,
                          DeadFirst = 0xfe50, DeadLast = 0xfe93, MultiKey = 0xff20;
}

// The keypad's keys while Num Lock is off, in keysym order from KP_Home: Home, Left, Up,
// Right, Down, Prior, Next, End, Begin, Insert, Delete.
constexpr uint32_t kKeypadMoves[] = {VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_PRIOR,
                                     VK_NEXT, VK_END, VK_CLEAR, VK_INSERT, VK_DELETE};

// Digits and moves are found by offset: 0xffb5 is 5 past Kp0 and gives VK_NUMPAD0 + 5, and 0xff9c
// is 7 past KpHome and gives VK_END. The table's eleven entries must match the eleven keysyms from
// KpHome to KpDelete, or the index would run past it.
uint32_t KeypadKey(uint32_t s)
{
    if (s >= sym::Kp0 && s <= sym::Kp9)
        return VK_NUMPAD0 + (s - sym::Kp0);
    if (s >= sym::KpHome && s <= sym::KpDelete)
        return kKeypadMoves[s - sym::KpHome];
    switch (s) {
    case sym::KpEnter: return VK_RETURN;
    case sym::KpMultiply: return VK_MULTIPLY;
    case sym::KpAdd: return VK_ADD;
    case sym::KpSubtract: return VK_SUBTRACT;
    case sym::KpDecimal: return VK_DECIMAL;
    case sym::KpDivide: return VK_DIVIDE;
    default: return 0;
    }
}

uint32_t NamedKey(uint32_t s)
{
    switch (s) {
    case sym::BackSpace: return VK_BACK;
    // Shift+Tab commonly produces a keysym of its own, LeftTab, which is still the Tab key.
    case sym::Tab: case sym::LeftTab: return VK_TAB;
    case sym::Clear: return VK_CLEAR;
    case sym::Return: return VK_RETURN;
    case sym::Pause: return VK_PAUSE;
    case sym::ScrollLock: return VK_SCROLL;
    case sym::Escape: return VK_ESCAPE;
    case sym::Home: return VK_HOME;
    case sym::Left: return VK_LEFT;
    case sym::Up: return VK_UP;
    case sym::Right: return VK_RIGHT;
    case sym::Down: return VK_DOWN;
    case sym::Prior: return VK_PRIOR;
    case sym::Next: return VK_NEXT;
    case sym::End: return VK_END;
    case sym::Print: return VK_SNAPSHOT;
    case sym::Insert: return VK_INSERT;
    case sym::Menu: return VK_APPS;
    case sym::NumLock: return VK_NUMLOCK;
    case sym::ShiftL: case sym::ShiftR: return VK_SHIFT;
    case sym::ControlL: case sym::ControlR: return VK_CONTROL;
    case sym::CapsLock: return VK_CAPITAL;
    // Alt, Meta and the AltGr shift share one code, so left and right cannot be told apart from
    // the result.
    case sym::MetaL: case sym::MetaR: case sym::AltL: case sym::AltR: case sym::Level3Shift: return VK_MENU;
    case sym::SuperL: return VK_LWIN;
    case sym::SuperR: return VK_RWIN;
    case sym::Delete: return VK_DELETE;
    // Keysyms of printable ASCII characters equal their character codes, so literals serve as
    // cases. Only unshifted marks are listed, since the caller passes the symbol of the first
    // shift level.
    case ' ': return VK_SPACE;
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: return 0;
    }
}

}

uint32_t VirtualKeyOfSymbol(uint32_t base_symbol, uint32_t state_symbol)
{
    // The present symbol has to be asked first: with Num Lock on, the keypad's 7 has KP_Home as
    // its base symbol but KP_7 in the present state, and the base alone would always give VK_HOME.
    if (uint32_t const vk = KeypadKey(state_symbol))
        return vk;
    uint32_t const s = base_symbol;
    // Letters are coded by their capitals, so 'c' becomes 'A' + 2 = 'C'.
    if (s >= 'a' && s <= 'z')
        return 'A' + (s - 'a');
    if ((s >= 'A' && s <= 'Z') || (s >= '0' && s <= '9'))
        return s;
    if (s >= sym::F1 && s <= sym::F12)
        return VK_F1 + (s - sym::F1);
    if (s >= sym::F13 && s <= sym::F24)
        return VK_F13 + (s - sym::F13);
    return NamedKey(s);
}

// Subtracts the offset of 8 and looks in the letter and digit rows, then in the punctuation marks.
// Keycode 54 is key 46, which is 2 past the row starting at 44 and gives 'C'.
uint32_t VirtualKeyOfPosition(uint8_t keycode)
{
    // The main block's rows as the kernel numbers their keys, from the digits' row down.
    struct Row {
        uint8_t first;
        char const* keys;
    };
    static constexpr Row kRows[] = {
        {2, "1234567890"}, {16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"},
    };
    static constexpr struct {
        uint8_t key;
        uint32_t vk;
    } kMarks[] = {
        {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS}, {26, VK_OEM_4}, {27, VK_OEM_6}, {39, VK_OEM_1}, {40, VK_OEM_7},
        {41, VK_OEM_3}, {43, VK_OEM_5}, {51, VK_OEM_COMMA}, {52, VK_OEM_PERIOD}, {53, VK_OEM_2},
    };
    // Smaller keycodes would make the key number negative.
    if (keycode < 8)
        return 0;
    int const key = keycode - 8;
    for (Row const& row : kRows) {
        int const at = key - row.first;
        // The length bound keeps a row from claiming what follows it: key 12 is 10 past the
        // digits' start, outside their ten characters, and falls through to VK_OEM_MINUS.
        if (at >= 0 && at < int(std::char_traits<char>::length(row.keys)))
            return uint32_t(row.keys[at]);
    }
    for (auto const& mark : kMarks) {
        if (mark.key == key)
            return mark.vk;
    }
    return 0;
}

// The keyboard loads its compose table on the first symbol accepted here, so a symbol left out
// cannot be the one that triggers the load.
bool StartsCompose(uint32_t symbol)
{
    return (symbol >= sym::DeadFirst && symbol <= sym::DeadLast) || symbol == sym::MultiKey;
}

}
