// A set of non-overlapping rectangles: what is invalid, what changed, where a window may draw.

#include "platform/ui/internal.h"

namespace ui {

void Region::add(Rect r)
{
    if (!r.empty())
        m_rects.push_back(r);
}

void Region::cover(Rect r)
{
    if (r.empty())
        return;
    for (size_t i = 0; i < m_rects.size();) {
        if (m_rects[i].intersect(r).empty()) {
            ++i;
            continue;
        }
        r = united(r, m_rects[i]);
        m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
        i = 0;   // the grown rectangle may now overlap one already passed
    }
    m_rects.push_back(r);
    if (m_rects.size() > kMostRects)
        m_rects = {bounds()};
}

void Region::subtract(Rect s)
{
    std::vector<Rect> out;
    for (Rect const r : m_rects) {
        Rect const cut = r.intersect(s);
        if (cut.empty()) {
            out.push_back(r);
            continue;
        }
        // What is left around the cut: a band above, a band below, and the two sides between.
        Rect const pieces[] = {
            {r.left, r.top, r.right, cut.top},
            {r.left, cut.bottom, r.right, r.bottom},
            {r.left, cut.top, cut.left, cut.bottom},
            {cut.right, cut.top, r.right, cut.bottom},
        };
        for (Rect const p : pieces)
            if (!p.empty())
                out.push_back(p);
    }
    m_rects = std::move(out);
}

void Region::intersect(Rect s)
{
    std::vector<Rect> out;
    for (Rect const r : m_rects)
        if (Rect const i = r.intersect(s); !i.empty())
            out.push_back(i);
    m_rects = std::move(out);
}

Rect Region::bounds() const
{
    Rect b;
    for (Rect const r : m_rects)
        b = united(b, r);
    return b;
}

}
