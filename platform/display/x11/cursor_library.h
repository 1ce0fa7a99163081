#pragma once
// The user's cursor theme through libxcb-cursor, opened at the first call rather than at the
// program's start: the library and the image helpers it brings (xcb-image, xcb-render-util,
// xcb-util) are needed only once the pointer enters a window, which a start does not wait for.
// Without the library every call answers as the library does when no theme is found.

#include <xcb/xcb_cursor.h>

namespace display::x11 {

// xcb_cursor_context_new: below 0 when there is no context, the library's own absence included.
int CursorContextNew(xcb_connection_t* connection, xcb_screen_t* screen, xcb_cursor_context_t** context);
// xcb_cursor_load_cursor: XCB_CURSOR_NONE for a name the theme does not have.
xcb_cursor_t CursorLoad(xcb_cursor_context_t* context, char const* name);
void CursorContextFree(xcb_cursor_context_t* context);

}
