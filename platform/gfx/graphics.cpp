#include "platform/gfx/graphics.h"

#include "platform/gfx/raster.h"

#include <cmath>
#include <numbers>

namespace gfx {

namespace {

using detail::Cover;
using detail::CoverStyle;
using detail::Paint;

constexpr double kTurn = 2 * std::numbers::pi;

Paint PaintOf(ARGB colour)
{
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
}

// Integer coordinates name pixel centres, while cairo's pixel x spans x to x + 1.
void ToPixelCentres(cairo_t* cr)
{
    cairo_translate(cr, 0.5, 0.5);
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool Drawable(double x, double y, double width, double height)
{
    return Finite({x, y, width, height}) && width > 0 && height > 0;
}

double PenWidth(Pen const& pen)
{
    // A pen of no width still draws its one pixel.
    return pen.width() > 0 && std::isfinite(pen.width()) ? double(pen.width()) : 1.0;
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

}

Graphics::Graphics(Dc& dc)
    : m_dc(dc)
{
}

Graphics::~Graphics() = default;

void Graphics::fill_pie(SolidBrush const& brush, float x, float y, float width, float height, float start_deg, float sweep_deg)
{
    if (!Drawable(x, y, width, height) || !Finite({start_deg, sweep_deg}) || sweep_deg == 0)
        return;
    detail::Rasterise(m_dc, PaintOf(brush.color()), {Cover::Fill, smooth()}, [&](cairo_t* cr) {
        ToPixelCentres(cr);
        PiePath(cr, x, y, width, height, start_deg, sweep_deg);
    });
}

void Graphics::fill_ellipse(SolidBrush const& brush, float x, float y, float width, float height)
{
    if (!Drawable(x, y, width, height))
        return;
    detail::Rasterise(m_dc, PaintOf(brush.color()), {Cover::Fill, smooth()}, [&](cairo_t* cr) {
        ToPixelCentres(cr);
        EllipsePath(cr, x, y, width, height);
    });
}

void Graphics::draw_ellipse(Pen const& pen, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Outlines and rings come back at every pick: their coverage is kept.
    detail::Rasterise(m_dc, PaintOf(pen.color()), {Cover::Stroke, smooth(), PenWidth(pen)}, [&](cairo_t* cr) {
        ToPixelCentres(cr);
        EllipsePath(cr, x, y, width, height);
    }, detail::CoverageKey('E', x, y, width, height));
}

void Graphics::draw_line(Pen const& pen, float x1, float y1, float x2, float y2)
{
    if (!Finite({x1, y1, x2, y2}))
        return;
    detail::Rasterise(m_dc, PaintOf(pen.color()), {Cover::Stroke, smooth(), PenWidth(pen)}, [&](cairo_t* cr) {
        ToPixelCentres(cr);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    }, detail::CoverageKey('L', x1, y1, x2, y2));
}

}
