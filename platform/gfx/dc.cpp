/*
 * Draws rectangles, frames, edges, bitmap copies and single pixels into a bitmap the context does
 * not own. Drawing shifts logical coordinates by the origin, then cuts them to a clip held in
 * bitmap pixels. The constructors and set_clip keep that clip within the bitmap's bounds, which
 * lets fill_rect write its rows without checking them. Frames and edges are built from fill_rect
 * and rely on its null test and clipping.
 */
#include "platform/gfx/dc.h"

#include "platform/gfx/syscolor.h"

#include <cstring>

namespace gfx {

Dc::Dc(Bitmap& target)
    : m_target(&target)
    , m_clip(target.bounds())
{
}

Dc::Dc(Bitmap& target, Point origin, Rect clip)
    : m_target(&target)
    , m_origin(origin)
    , m_clip(clip.intersect(target.bounds()))
{
}

Point Dc::offset_origin(int dx, int dy)
{
    Point const previous = m_origin;
    // The clip stays on the same bitmap pixels when the origin moves.
    m_origin.x += dx;
    m_origin.y += dy;
    return previous;
}

void Dc::set_clip(Rect device)
{
    m_clip = m_target ? device.intersect(m_target->bounds()) : Rect{};
}

void Dc::intersect_clip(Rect logical)
{
    // Converted with the origin of this moment. The clip never grows here, so a caller that wants
    // the old one back must save clip() and pass it to set_clip.
    m_clip = m_clip.intersect(to_device(logical));
}

void Dc::fill_rect(Rect logical, COLORREF colour)
{
    if (!m_target)
        return;
    Rect const r = to_device(logical).intersect(m_clip);
    if (r.empty())
        return;
    colour = ResolveColor(colour);
    uint8_t const b = GetBValue(colour), g = GetGValue(colour), red = GetRValue(colour);
    // The first row pixel by pixel, every other row a copy of it.
    uint8_t* const first = m_target->row(r.top) + r.left * 3;
    uint8_t* px = first;
    for (int x = r.left; x < r.right; ++x, px += 3) {
        px[0] = b;
        px[1] = g;
        px[2] = red;
    }
    size_t const bytes = size_t(r.width()) * 3;
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(m_target->row(y) + r.left * 3, first, bytes);
}

void Dc::frame_rect(Rect r, COLORREF colour)
{
    if (r.empty())
        return;
    fill_rect({r.left, r.top, r.right, r.top + 1}, colour);
    fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    // The sides skip the rows already drawn: for {0, 0, 4, 3} the top and bottom fill rows 0 and
    // 2, and the sides add row 1.
    fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    fill_rect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

namespace {

// One ring of an edge: light on the top and left, dark on the bottom and right.
void edge_ring(Dc& dc, Rect r, COLORREF top_left, COLORREF bottom_right)
{
    // The dark sides own the two shared corners: in {0, 0, 4, 4} light stops at x = 2 in row 0 and
    // y = 2 in column 0.
    dc.fill_rect({r.left, r.top, r.right - 1, r.top + 1}, top_left);
    dc.fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, top_left);
    dc.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    dc.fill_rect({r.right - 1, r.top, r.right, r.bottom - 1}, bottom_right);
}

}

Rect Dc::draw_edge(Rect r, UINT edge)
{
    // The outer ring goes first because the inner one is drawn in the rectangle it leaves. If both
    // bits of a pair are set, raised wins.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER)
            edge_ring(*this, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else
            edge_ring(*this, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        r = r.inset(1);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (edge & BDR_RAISEDINNER)
            edge_ring(*this, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        else
            edge_ring(*this, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        r = r.inset(1);
    }
    return r;
}

void Dc::draw_bitmap(Bitmap const& src, int x, int y)
{
    draw_bitmap(src, src.bounds(), x, y);
}

void Dc::draw_bitmap(Bitmap const& src, Rect src_rect, int x, int y)
{
    if (!m_target)
        return;
    Point const p = to_device(Point{x, y});
    m_target->copy_from(src, src_rect, p.x, p.y, m_clip);
}

COLORREF Dc::pixel(int x, int y) const
{
    if (!m_target)
        return CLR_INVALID;
    // Reads are not held to the clip, unlike set_pixel.
    Point const p = to_device(Point{x, y});
    return m_target->pixel(p.x, p.y);
}

void Dc::set_pixel(int x, int y, COLORREF colour)
{
    if (!m_target)
        return;
    Point const p = to_device(Point{x, y});
    if (m_clip.contains(p))
        m_target->set_pixel(p.x, p.y, ResolveColor(colour));
}

}
