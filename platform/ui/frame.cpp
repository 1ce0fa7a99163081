// The frame that styles give a window: its widths on each side and its drawing.

#include "platform/gfx/syscolor.h"
#include "platform/ui/internal.h"

namespace ui {

FrameInsets GetFrameInsets(uint32_t style, uint32_t ex_style)
{
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = kSizingFrame;
    else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        edge = kDialogFrame;
    // A plain border of its own: in WS_CAPTION the border bit belongs to the dialog frame.
    if ((style & WS_BORDER) && !(style & (WS_DLGFRAME | WS_THICKFRAME)))
        edge += 1;
    if (ex_style & WS_EX_CLIENTEDGE)
        edge += 2;
    if (ex_style & WS_EX_STATICEDGE)
        edge += 1;
    int const caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    return {edge, edge + caption, edge, edge};
}

Rect AdjustWindowRectEx(Rect client, uint32_t style, uint32_t ex_style)
{
    FrameInsets const f = GetFrameInsets(style, ex_style);
    return {client.left - f.left, client.top - f.top, client.right + f.right, client.bottom + f.bottom};
}

void draw_frame(Window& w, gfx::Dc& dc)
{
    uint32_t const style = w.style();
    uint32_t const ex = w.ex_style();
    Rect r{0, 0, w.window_rect().width(), w.window_rect().height()};
    // From the outside in: the dialog or sizing frame, the caption, the client edge, the
    // static edge, the plain border.
    if (style & WS_THICKFRAME) {
        r = dc.draw_edge(r, gfx::EDGE_RAISED);
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r = r.inset(1);
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r = r.inset(1);
    } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
        r = dc.draw_edge(r, gfx::EDGE_RAISED);
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r = r.inset(1);
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        int const bar = r.top + kCaptionHeight - 1;   // the line under the bar closes the caption
        dc.fill_rect({r.left, r.top, r.right, bar}, gfx::GetSysColor(gfx::COLOR_ACTIVECAPTION));
        dc.fill_rect({r.left, bar, r.right, bar + 1}, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r.top += kCaptionHeight;
    }
    if (ex & WS_EX_CLIENTEDGE)
        r = dc.draw_edge(r, gfx::EDGE_SUNKEN);
    if (ex & WS_EX_STATICEDGE)
        r = dc.draw_edge(r, gfx::BDR_SUNKENOUTER);
    if ((style & WS_BORDER) && !(style & (WS_DLGFRAME | WS_THICKFRAME)))
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_WINDOWFRAME));
}

void Window::on_nc_paint(gfx::Dc& dc) { draw_frame(*this, dc); }

}
