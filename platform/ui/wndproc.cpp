// The default window procedure: each message decoded into its typed handler. Input comes as
// typed calls (Window::mouse_input and the others), not through here.

#include "platform/ui/accessible_tree.h"
#include "platform/ui/internal.h"

#include <algorithm>
#include <cstring>

namespace ui {

// Decodes messages into calls of typed handlers and turns their results back into message results.
// A window class that overrides nothing gets def_window_proc for every message. Painting runs
// through the same path: print_client sends the erase and paint messages to its own window, then
// sends WM_PRINTCLIENT to its visible children, which brings those with default handling back into
// print_client one level down.
LRESULT Window::wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) { return def_window_proc(msg, wparam, lparam); }

bool Window::on_erase_background(gfx::Dc& dc)
{
    COLORREF const colour = background_resolved();
    if (colour == CLR_INVALID)
        return false;
    dc.fill_rect(client_rect(), colour);
    return true;
}

bool Window::on_close()
{
    // Only marks the window dead; the object itself stays until free_destroyed_windows, so
    // returning through this method is still possible.
    DestroyWindow(this);
    return true;
}

void Window::paint_client(gfx::Dc& dc)
{
    if (!m->listener || !m->listener->paint(*this, dc))
        on_paint(dc);
}

void Window::print_client(gfx::Dc& dc, LPARAM flags)
{
    if (flags & PRF_ERASEBKGND)
        send(WM_ERASEBKGND, WParamFromDc(dc));
    if (flags & PRF_CLIENT)
        send(WM_PAINT, WParamFromDc(dc));
    if (!(flags & PRF_CHILDREN))
        return;
    auto const& children = m->children;
    // Last to first, so where siblings overlap the first in the list ends on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window& c = **it;
        if (!c.visible())
            continue;
        Rect const outer = c.window_rect();
        // A copy for each child keeps its origin and clip from adding up across siblings.
        gfx::Dc frame = dc;
        frame.offset_origin(outer.left, outer.top);
        frame.intersect_clip({0, 0, outer.width(), outer.height()});
        if (flags & PRF_NONCLIENT)
            c.send(WM_NCPAINT, WParamFromDc(frame));
        Rect const ci = c.client_in_window();
        gfx::Dc client = frame;
        client.offset_origin(ci.left, ci.top);
        client.intersect_clip(c.client_rect());
        c.send(WM_PRINTCLIENT, WParamFromDc(client), flags);
    }
}

LRESULT Window::def_window_proc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    gfx::Dc* const dc = DcFromWParam(wparam);
    switch (msg) {
    case WM_CREATE: on_create(); return 0;
    case WM_DESTROY: on_destroy(); return 0;
    case WM_ERASEBKGND: return dc && on_erase_background(*dc) ? 1 : 0;
    case WM_PAINT:
        if (dc)
            paint_client(*dc);
        return 0;
    case WM_NCPAINT:
        if (dc)
            on_nc_paint(*dc);
        return 0;
    case WM_PRINTCLIENT:
        if (dc)
            print_client(*dc, lparam);
        return 0;
    case WM_CLOSE: on_close(); return 0;
    case WM_SETTEXT: {
        // Lives to the end of the case, so it spans both the change and on_text_changed.
        AccessibleTextChange const told(*this);
        m->text = lparam ? reinterpret_cast<char const*>(lparam) : "";
        if (!m->parent && m->created)
            sync_display(*this);   // the caption of the display's window
        on_text_changed();
        return 1;
    }
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lparam);
        if (!out || wparam == 0)
            return 0;
        // wparam counts the terminating zero: with room for 5, "Settings" gives "Sett" and returns
        // 4.
        size_t const n = std::min(size_t(wparam) - 1, m->text.size());
        std::memcpy(out, m->text.data(), n);
        out[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(m->text.size());
    case WM_SETFONT:
        if (lparam)
            invalidate();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m->font.get());
    case WM_SETFOCUS: on_focus(true); return 0;
    case WM_KILLFOCUS: on_focus(false); return 0;
    case WM_SYSCOMMAND:
        // The low four bits are the system's own, so 0xF063 still counts as SC_CLOSE (0xF060).
        if ((wparam & 0xFFF0) == SC_CLOSE)
            top_level()->send(WM_CLOSE);
        return 0;
    // Width is in the low word, height in the high: 0x00C80140 is 320 by 200.
    case WM_SIZE: on_size({LOWORD(uintptr_t(lparam)), HIWORD(uintptr_t(lparam))}); return 0;
    case WM_TIMER: on_timer(wparam); return 0;
    default: break;
    }
    return 0;
}

}
