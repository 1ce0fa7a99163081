/*
 * Turns pie, ellipse and line calls into shapes and passes them to Rasterise with a paint unpacked
 * from the colour and a style taken from the smoothing mode and the pen. Bad coordinates and
 * rectangles without area are dropped before that. The Dc is held by reference, so it must outlive
 * the Graphics.
 */
#include "platform/gfx/graphics.h"

#include "platform/gfx/coverage.h"

#include <cmath>
#include <initializer_list>

namespace gfx {

namespace {

using detail::Cover;
using detail::Paint;

Paint PaintOf(ARGB colour)
{
    // In the field order of Paint: 0x80FF4000 gives blue 0, green 0x40, red 0xFF, alpha 0x80.
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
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
    // An infinite width would pass the sign tests, so finiteness is tested as well.
    return Finite({x, y, width, height}) && width > 0 && height > 0;
}

// NaN fails the comparison and infinity the finiteness test, so both give 1.0 too.
double PenWidth(Pen const& pen)
{
    // A pen of no width still draws its one pixel.
    return pen.width() > 0 && std::isfinite(pen.width()) ? double(pen.width()) : 1.0;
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
    detail::Rasterise(m_dc, PaintOf(brush.color()), {Cover::Fill, smooth()},
                      detail::PieShape{x, y, width, height, start_deg, sweep_deg});
}

void Graphics::fill_ellipse(SolidBrush const& brush, float x, float y, float width, float height)
{
    if (!Drawable(x, y, width, height))
        return;
    detail::Rasterise(m_dc, PaintOf(brush.color()), {Cover::Fill, smooth()}, detail::EllipseShape{x, y, width, height});
}

void Graphics::draw_ellipse(Pen const& pen, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Outlines and rings come back at every pick: their coverage is kept.
    detail::Rasterise(m_dc, PaintOf(pen.color()), {Cover::Stroke, smooth(), PenWidth(pen)},
                      detail::EllipseShape{double(x), double(y), double(width), double(height)},
                      detail::CoverageKey('E', x, y, width, height));
}

void Graphics::draw_line(Pen const& pen, float x1, float y1, float x2, float y2)
{
    if (!Finite({x1, y1, x2, y2}))
        return;
    // The key leaves out colour, which does not change coverage, and pen width and smoothing,
    // which Rasterise appends itself. The letter keeps a line apart from an ellipse whose four
    // values have the same bytes.
    detail::Rasterise(m_dc, PaintOf(pen.color()), {Cover::Stroke, smooth(), PenWidth(pen)},
                      detail::LineShape{x1, y1, x2, y2}, detail::CoverageKey('L', x1, y1, x2, y2));
}

}
