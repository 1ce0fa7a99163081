#pragma once
// A device context: draws into a bitmap through a viewport origin and a clip rectangle.
// Logical (x, y) lands at device (origin.x + x, origin.y + y); nothing is written outside clip.

#include "platform/gfx/bitmap.h"

namespace gfx {

// Edge bits, as the window system's edge drawing takes them.
enum : UINT {
    BDR_RAISEDOUTER = 0x0001,
    BDR_SUNKENOUTER = 0x0002,
    BDR_RAISEDINNER = 0x0004,
    BDR_SUNKENINNER = 0x0008,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};

class Dc {
public:
    Dc() = default;
    explicit Dc(Bitmap& target);                      // the whole bitmap, origin (0, 0)
    Dc(Bitmap& target, Point origin, Rect clip);      // origin and clip in the bitmap's pixels

    Bitmap* target() const { return m_target; }
    bool valid() const { return m_target != nullptr; }

    Point origin() const { return m_origin; }
    Point offset_origin(int dx, int dy);              // answers the previous origin
    void set_origin(Point origin) { m_origin = origin; }

    Rect clip() const { return m_clip; }              // in the bitmap's pixels
    void set_clip(Rect device);
    void intersect_clip(Rect logical);                // narrows the clip to a logical rectangle
    Rect clip_logical() const { return m_clip.offset(-m_origin.x, -m_origin.y); }

    Rect to_device(Rect logical) const { return logical.offset(m_origin.x, m_origin.y); }
    Point to_device(Point logical) const { return {logical.x + m_origin.x, logical.y + m_origin.y}; }

    // Solid fill; system colours are resolved.
    void fill_rect(Rect logical, COLORREF colour);
    // A one-pixel frame just inside the rectangle.
    void frame_rect(Rect logical, COLORREF colour);
    // The three-dimensional edges of a frame, in the system colours; answers the rectangle inside.
    Rect draw_edge(Rect logical, UINT edge);
    // Whole-bitmap copy with its top-left corner at logical (x, y).
    void draw_bitmap(Bitmap const& src, int x, int y);
    void draw_bitmap(Bitmap const& src, Rect src_rect, int x, int y);

    COLORREF pixel(int x, int y) const;               // CLR_INVALID outside the bitmap
    void set_pixel(int x, int y, COLORREF colour);    // clipped

private:
    Bitmap* m_target = nullptr;                       // not owned
    Point m_origin;
    Rect m_clip;
};

// The window system's names for the origin calls.
inline bool OffsetViewportOrgEx(Dc& dc, int dx, int dy, Point* previous)
{
    Point const old = dc.offset_origin(dx, dy);
    if (previous)
        *previous = old;
    return true;
}

inline bool SetViewportOrgEx(Dc& dc, int x, int y, Point* previous)
{
    if (previous)
        *previous = dc.origin();
    dc.set_origin({x, y});
    return true;
}

}
