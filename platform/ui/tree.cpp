// The tree and geometry: who holds a window, where it lies, where its client is, and what a
// change of place or shape paints again.

#include "platform/ui/internal.h"

#include <algorithm>

namespace ui {

std::string const& Window::class_name() const { return m->class_name; }
int Window::id() const { return m->id; }
Window* Window::parent() const { return m->parent; }
Window* Window::owner() const { return m->owner; }
void Window::destroy() { DestroyWindow(this); }

Window* Window::top_level()
{
    // Follows parents only, not owners, so an owned top-level window is its own answer.
    Window* w = this;
    while (state(*w).parent)
        w = state(*w).parent;
    return w;
}

// Answers a copy, so a caller can walk it while windows are created or destroyed.
std::vector<Window*> Window::children() const { return m->children; }

Rect Window::window_rect() const { return m->rect; }

Rect Window::client_in_window() const
{
    FrameInsets const f = GetFrameInsets(m->style, m->ex_style);
    Rect r{f.left, f.top, m->rect.width() - f.right, m->rect.height() - f.bottom};
    // A window smaller than its frame gets an empty client, not an inverted one: width 4 with
    // insets of 3 gives left 3 and right 1, raised to 3.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

Rect Window::client_rect() const
{
    Rect const c = client_in_window();
    return {0, 0, c.width(), c.height()};
}

Size Window::client_size() const
{
    Rect const c = client_in_window();
    return {c.width(), c.height()};
}

void Window::set_window_pos(Rect rect)
{
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    if (rect == m->rect)
        return;
    // Must be taken before m->rect changes, since reshape needs the old place to repaint what the
    // window uncovers.
    Rect const before = surface_rect(*this);
    bool const moved = rect.left != m->rect.left || rect.top != m->rect.top;
    bool const sized = rect.width() != m->rect.width() || rect.height() != m->rect.height();
    m->rect = rect;
    reshape(*this, before);
    // Sent after the new rectangle is stored, so handlers read the new geometry. Coordinates are
    // cut to 16 bits: a left of -5 travels as 0xFFFB, and the receiver has to read it as signed.
    if (moved)
        send(WM_MOVE, 0, MAKELPARAM(uint16_t(rect.left), uint16_t(rect.top)));
    // The size is read again here, so if the WM_MOVE handler resized the window, this carries the
    // current client size.
    if (sized)
        send(WM_SIZE, 0, MAKELPARAM(uint16_t(client_size().width), uint16_t(client_size().height)));
}

Point Window::client_to_top_level(Point p) const
{
    Window const* w = this;
    // Stops at the top-level window without adding its screen position. For a direct child at (10,
    // 20) with a frame of 2, the point (1, 1) becomes (13, 23).
    while (state(*w).parent) {
        Rect const c = w->client_in_window();
        p.x += state(*w).rect.left + c.left;
        p.y += state(*w).rect.top + c.top;
        w = state(*w).parent;
    }
    return p;
}

bool contains(Window const* ancestor, Window const* w)
{
    // Goes on from a top-level window to its owner, so a dialog and its controls count as
    // contained in the window that owns the dialog.
    for (; w; w = state(*w).parent ? state(*w).parent : state(*w).owner)
        if (w == ancestor)
            return true;
    return false;
}

void reshape(Window& w, Rect old_surface_rect)
{
    WindowState& s = state(w);
    if (!s.parent) {
        Size const size = w.client_size();
        // Pixels are replaced only when the client size changes; a plain move keeps the bitmap. A
        // new one is marked dirty as a whole.
        if (s.surface.size() != size) {
            s.surface = gfx::Bitmap(size.width, size.height);
            s.surface_dirty = Region(s.surface.bounds());
        }
        invalidate_area(w, w.client_rect(), true);
        sync_display(w);
        return;
    }
    Window& p = *s.parent;
    Point const origin = p.client_to_top_level({0, 0});
    // The old rectangle is in top-level client coordinates and is brought back into the parent's,
    // where s.rect already lies. Both places are invalidated, and passing true reaches the
    // children even under a parent with WS_CLIPCHILDREN.
    invalidate_area(p, old_surface_rect.offset(-origin.x, -origin.y), true);
    invalidate_area(p, s.rect, true);
}

Rect surface_rect(Window const& w)
{
    WindowState const& s = state(w);
    if (!s.parent) {
        Rect const c = w.client_in_window();
        // The surface's (0, 0) is the client's corner, so a top-level window's frame lies at
        // negative coordinates: insets of 3 and 22 start the rectangle at (-3, -22).
        return {-c.left, -c.top, s.rect.width() - c.left, s.rect.height() - c.top};
    }
    Point const o = s.parent->client_to_top_level({0, 0});
    return s.rect.offset(o.x, o.y);
}

Rect surface_client(Window const& w)
{
    Point const o = w.client_to_top_level({0, 0});
    Size const size = w.client_size();
    return Rect::from_size(o.x, o.y, size.width, size.height);
}

}
