// Shapes covered by cairo in an A8 mask.

#include "platform/gfx/backend.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <variant>

namespace gfx::detail {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// One A8 mask kept between calls and grown to the largest clip seen: a pick draws three shapes
// and the palette 272 pies, and none of them should pay for an allocation.
class Scratch {
public:
    ~Scratch()
    {
        if (m_surface)
            cairo_surface_destroy(m_surface);
    }

    cairo_surface_t* get(int width, int height)
    {
        if (m_surface && width <= m_width && height <= m_height)
            return m_surface;
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_width = std::max(width, m_width);
        m_height = std::max(height, m_height);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
            m_width = m_height = 0;
        }
        return m_surface;
    }

private:
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
};

thread_local Scratch t_scratch;

// The pixels a user-space box can touch, in mask pixels, cut to the mask's used part.
Rect DeviceBox(cairo_t* cr, double x1, double y1, double x2, double y2, Size limit)
{
    if (!(x2 > x1) || !(y2 > y1))
        return {};
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    auto const clamp = [](double v, int hi) { return std::clamp(v, -1.0, double(hi) + 1.0); };
    // One pixel of margin: the rasteriser may light a pixel the exact extents only graze.
    Rect const box{int(std::floor(clamp(std::min(x1, x2), limit.width))) - 1,
                   int(std::floor(clamp(std::min(y1, y2), limit.height))) - 1,
                   int(std::ceil(clamp(std::max(x1, x2), limit.width))) + 1,
                   int(std::ceil(clamp(std::max(y1, y2), limit.height))) + 1};
    return box.intersect({0, 0, limit.width, limit.height});
}

// Integer coordinates name pixel centres, while cairo's pixel x spans x to x + 1.
void ToPixelCentres(cairo_t* cr)
{
    cairo_translate(cr, 0.5, 0.5);
}

void EllipsePath(cairo_t* cr, double x, double y, double width, double height)
{
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTurn);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The parameter on the unit circle, before stretching to the ellipse, of the point the ray at
// `degrees` from the centre meets: pie angles are true directions, not stretched ones.
double EllipseParameter(double degrees, double rx, double ry)
{
    double const a = degrees * std::numbers::pi / 180;
    if (rx == ry)
        return a;
    double const t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    return t + kTurn * std::nearbyint((a - t) / kTurn);   // as many whole turns as the angle has
}

void PiePath(cairo_t* cr, double x, double y, double width, double height, double start, double sweep)
{
    if (std::fabs(sweep) >= 360) {
        EllipsePath(cr, x, y, width, height);
        return;
    }
    double const rx = width / 2, ry = height / 2;
    double const t0 = EllipseParameter(start, rx, ry);
    double const t1 = EllipseParameter(start + sweep, rx, ry);
    cairo_move_to(cr, x + rx, y + ry);
    cairo_save(cr);
    cairo_translate(cr, x + rx, y + ry);
    cairo_scale(cr, rx, ry);
    if (sweep > 0)
        cairo_arc(cr, 0, 0, 1, t0, t1);
    else
        cairo_arc_negative(cr, 0, 0, 1, t0, t1);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// Adds the shape's path to cr, whose user space is the logical space.
void AddPath(cairo_t* cr, Shape const& shape)
{
    std::visit([cr](auto const& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, PieShape>) {
            ToPixelCentres(cr);
            PiePath(cr, s.x, s.y, s.width, s.height, s.start, s.sweep);
        } else if constexpr (std::is_same_v<S, EllipseShape>) {
            ToPixelCentres(cr);
            EllipsePath(cr, s.x, s.y, s.width, s.height);
        } else if constexpr (std::is_same_v<S, LineShape>) {
            ToPixelCentres(cr);
            cairo_move_to(cr, s.x1, s.y1);
            cairo_line_to(cr, s.x2, s.y2);
        } else {
            static_assert(std::is_same_v<S, BoxShape>);
            cairo_rectangle(cr, s.x, s.y, s.width, s.height);
        }
    }, shape);
}

}

Coverage CoverShape(Shape const& shape, CoverStyle style, Point origin, Size size)
{
    cairo_surface_t* const mask = t_scratch.get(size.width, size.height);
    if (!mask)
        return {};

    cairo_t* const cr = cairo_create(mask);
    cairo_translate(cr, origin.x, origin.y);
    cairo_set_antialias(cr, style.smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, style.line_width);
    AddPath(cr, shape);

    // The path's own box, kept by cairo as the path grows, costs nothing; cairo's fill and
    // stroke extents would tessellate the path once more. A stroke reaches half its width past
    // the path, and our strokes (lines, smooth closed curves) have no sharp mitres: one width
    // of margin holds them.
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    if (style.cover == Cover::Stroke) {
        x1 -= style.line_width;
        y1 -= style.line_width;
        x2 += style.line_width;
        y2 += style.line_width;
    }
    Coverage covered;
    covered.box = DeviceBox(cr, x1, y1, x2, y2, size);
    if (!covered.box.empty()) {
        Rect const& box = covered.box;
        // Whatever earlier calls left in the mask outside their own boxes is never read.
        cairo_surface_flush(mask);
        uint8_t* const bits = cairo_image_surface_get_data(mask);
        int const stride = cairo_image_surface_get_stride(mask);
        for (int y = box.top; y < box.bottom; ++y)
            std::memset(bits + size_t(y) * size_t(stride) + box.left, 0, size_t(box.width()));
        cairo_surface_mark_dirty_rectangle(mask, box.left, box.top, box.width(), box.height());

        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        if (style.cover == Cover::Fill)
            cairo_fill(cr);
        else
            cairo_stroke(cr);
        cairo_surface_flush(mask);
        covered.bits = bits + size_t(box.top) * size_t(stride) + size_t(box.left);
        covered.stride = stride;
    }
    cairo_destroy(cr);
    return covered;
}

}
