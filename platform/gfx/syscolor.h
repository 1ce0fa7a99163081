#pragma once
// System colours: the classic standard scheme, fixed for the run.

#include "platform/base/types.h"

namespace gfx {

enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT,
};

// The colour of a system-colour index; black for an index the scheme does not have.
COLORREF GetSysColor(int index);

// A colour property's value that names a system colour, resolved only when drawn: high byte
// 0xFF, the index in the low byte.
constexpr COLORREF SysColorValue(int index) { return 0xFF000000u | COLORREF(index & 0xFF); }
inline constexpr COLORREF kSysBtnFace = SysColorValue(COLOR_BTNFACE);
inline constexpr COLORREF kSysWindow = SysColorValue(COLOR_WINDOW);
inline constexpr COLORREF kSysWindowText = SysColorValue(COLOR_WINDOWTEXT);

// A colour property's value made plain: a negative value names a system colour by its low byte.
inline COLORREF ResolveColor(COLORREF colour)
{
    return int32_t(colour) < 0 ? GetSysColor(int(colour & 0xFF)) : colour;
}

}
