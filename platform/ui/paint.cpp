// Invalidation and painting: each invalid window gets one paint, parents before children,
// into the top-level window's composed pixels, clipped to its parents and, as its styles ask,
// to its siblings and children.

#include "platform/ui/internal.h"

#include <functional>

namespace ui {

void Window::invalidate() { invalidate(client_rect()); }
void Window::invalidate(Rect rect) { invalidate_area(*this, rect, false); }
bool Window::needs_paint() const { return !m->invalid.empty() || m->frame_dirty; }

gfx::Dc Window::dc()
{
    Window* top = top_level();
    WindowState& t = state(*top);
    Point const origin = client_to_top_level({0, 0});
    Rect clip;
    if (is_visible()) {
        clip = surface_client(*this);
        for (Window* p = m->parent; p; p = state(*p).parent)
            clip = clip.intersect(surface_client(*p));
        clip = clip.intersect(t.surface.bounds());
    }
    t.surface_dirty.cover(clip);
    return gfx::Dc(t.surface, origin, clip);
}

namespace {

bool inside(Rect inner, Rect outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Where w may draw: base (in top-level client coordinates) cut to every parent's client area,
// less the siblings above w or a parent that clip their siblings, less w's own children when
// it clips them.
Region visible_region(Window const& w, Rect base)
{
    Region r(base);
    for (Window const* a = &w; state(*a).parent; a = state(*a).parent) {
        Window const& p = *state(*a).parent;
        r.intersect(surface_client(p));
        if (!(a->style() & WS_CLIPSIBLINGS))
            continue;
        for (auto const& sibling : state(p).children) {
            if (sibling == a)
                break;
            if (sibling->visible())
                r.subtract(surface_rect(*sibling));
        }
    }
    if (w.style() & WS_CLIPCHILDREN)
        for (auto const& c : state(w).children)
            if (c->visible())
                r.subtract(surface_rect(*c));
    return r;
}

// Counts a paint under way in a top-level window's pixels for as long as it lives, however
// the paint ends: while one is, nothing presents the window (see present_all), and no window
// destroyed meanwhile is freed (see free_destroyed_windows).
class PaintUnderWay {
public:
    PaintUnderWay(Application::Impl& a, WindowState& top)
        : m_app(a)
        , m_top(top)
    {
        ++m_app.paints_under_way;
        ++m_top.paints_under_way;
    }
    ~PaintUnderWay()
    {
        --m_top.paints_under_way;
        --m_app.paints_under_way;
    }
    PaintUnderWay(PaintUnderWay const&) = delete;
    PaintUnderWay& operator=(PaintUnderWay const&) = delete;

private:
    Application::Impl& m_app;
    WindowState& m_top;
};

// Draws into the visible region r of top's pixels through a Dc whose origin is origin.
//
// Those pixels reach the screen only when the application presents them after painting, so
// they are themselves the off-screen buffer that double buffering asks for: a region of one
// rectangle is drawn in place, and the screen still never shows a half-painted window, since
// nothing presents the window while the paint is under way. A region of several rectangles
// is drawn into a scratch bitmap that holds the region's pixels, and only the region is
// copied back, so that nothing outside it changes.
void render(Window& top, Region const& r, Point origin, std::function<void(gfx::Dc&)> const& draw)
{
    if (r.empty())
        return;
    WindowState& t = state(top);
    PaintUnderWay const under_way(app(), t);
    Rect const b = r.bounds();
    if (r.rects().size() == 1) {
        gfx::Dc dc(t.surface, origin, b);
        draw(dc);
    } else {
        // Outside the region the scratch stays black: nothing there is copied back, and
        // drawing reads no pixel but the one it writes.
        gfx::Bitmap scratch(b.width(), b.height());
        for (Rect const part : r.rects())
            scratch.copy_from(t.surface, part, part.left - b.left, part.top - b.top, scratch.bounds());
        gfx::Dc dc(scratch, {origin.x - b.left, origin.y - b.top}, scratch.bounds());
        draw(dc);
        for (Rect const part : r.rects())
            t.surface.copy_from(scratch, part.offset(-b.left, -b.top), part.left, part.top, t.surface.bounds());
    }
    for (Rect const part : r.rects())
        t.surface_dirty.cover(part.intersect(t.surface.bounds()));
}

bool has_frame(Window const& w)
{
    FrameInsets const f = GetFrameInsets(w.style(), w.ex_style());
    return f.left || f.top || f.right || f.bottom;
}

void paint_one(Window& w)
{
    WindowState& s = state(w);
    if (!w.is_visible())
        return;
    Window& top = *w.top_level();
    if (s.frame_dirty) {
        s.frame_dirty = false;
        if (s.parent && has_frame(w)) {
            Rect const outer = surface_rect(w);
            render(top, visible_region(w, outer), {outer.left, outer.top},
                   [&](gfx::Dc& dc) { w.send(WM_NCPAINT, WParamFromDc(dc)); });
        }
    }
    Rect const invalid = s.invalid;
    s.invalid = {};
    if (invalid.empty())
        return;
    Rect const client = surface_client(w);
    Region const r = visible_region(w, invalid.offset(client.left, client.top).intersect(client));
    render(top, r, {client.left, client.top}, [&](gfx::Dc& dc) {
        w.send(WM_ERASEBKGND, WParamFromDc(dc));
        w.send(WM_PAINT, WParamFromDc(dc));
    });
}

// Parents before children; among siblings from the bottom of the z-order up, so that where
// they overlap without clipping the upper one is drawn last.
void paint_order(Window& w, std::vector<Window*>& out)
{
    out.push_back(&w);
    auto const& children = state(w).children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->visible())
            paint_order(**it, out);
}

}

void invalidate_area(Window& w, Rect r, bool uncover)
{
    WindowState& s = state(w);
    Rect const mine = r.intersect(w.client_rect());
    if (!mine.empty())
        s.invalid = united(s.invalid, mine);
    // A parent that does not clip its children paints over them, so they paint again after it.
    if (!uncover && (s.style & WS_CLIPCHILDREN))
        return;
    for (auto const& c : s.children) {
        if (!c->visible())
            continue;
        Rect const outer = state(*c).rect;
        Rect const hit = outer.intersect(r);
        if (hit.empty())
            continue;
        Rect const ci = c->client_in_window();
        if (!inside(hit, ci.offset(outer.left, outer.top)))
            state(*c).frame_dirty = true;
        invalidate_area(*c, r.offset(-outer.left - ci.left, -outer.top - ci.top), uncover);
    }
}

bool paint_tree(Window& top)
{
    if (!top.visible())
        return false;
    std::vector<Window*> order;
    paint_order(top, order);
    bool any = false;
    for (Window* p : order)
        if (IsWindow(p) && p->needs_paint()) {
            paint_one(*p);
            any = true;
        }
    return any;
}

}
