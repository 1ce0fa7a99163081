#include "chromoring/marker.h"

#include "chromoring/colour.h"
#include "platform/base/arith.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/syscolor.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace chromoring {

RingBox SaturationRing(int32_t R, int32_t saturation)
{
    int32_t const q = base::MulDiv(R, saturation, 255);
    int32_t const k = 2 * (q / 2);
    int32_t const x0 = R - k - 1;
    return {x0, x0, 2 * q, 2 * q};
}

std::optional<base::Point> HueLineEnd(int32_t R, int32_t hue)
{
    if (hue < 0 || hue > 360)
        return std::nullopt;
    // Screen angles grow clockwise: the minus sign turns the hue around. Worked out in extended
    // precision and then held as a double, as the end points depend on its last bits.
    double const a = double(-static_cast<long double>(hue) * std::numbers::pi_v<long double> / 180.0L);
    return base::Point{R + base::Round(R * std::cos(a)), R + base::Round(R * std::sin(a))};
}

namespace {

// The marker's strokes: one pixel wide, anti-aliased. The pen is made before the graphics and
// released before it too, which scope order alone would turn around.
class MarkerPen {
public:
    MarkerPen(gfx::Bitmap& frame, COLORREF colour)
        : m_pen(std::in_place, ColorToARGB(gfx::ResolveColor(colour), 255), 1.0f), m_dc(frame),
          m_graphics(std::in_place, m_dc)
    {
        m_graphics->set_smoothing_mode(gfx::SmoothingMode::AntiAlias);
    }

    ~MarkerPen()
    {
        m_pen.reset();
        m_graphics.reset();
    }

    MarkerPen(MarkerPen const&) = delete;
    MarkerPen& operator=(MarkerPen const&) = delete;

    void set_colour(gfx::ARGB colour) { m_pen->set_color(colour); }
    void ellipse(int x, int y, int width, int height) { m_graphics->draw_ellipse(*m_pen, x, y, width, height); }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        m_graphics->draw_line(*m_pen, float(x1), float(y1), float(x2), float(y2));
    }

private:
    std::optional<gfx::Pen> m_pen;
    gfx::Dc m_dc;
    std::optional<gfx::Graphics> m_graphics;
};

void Outline(MarkerPen& pen, gfx::Bitmap const& frame)
{
    pen.ellipse(0, 0, frame.width() - 2, frame.height() - 2);
}

// The saturation ring in its colour: the outline's in Palette mode, the marker's otherwise.
void Ring(MarkerPen& pen, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t saturation)
{
    if (!palette_mode)
        pen.set_colour(ColorToARGB(gfx::ResolveColor(colours.marker), 255));
    RingBox const box = SaturationRing(R, saturation);
    pen.ellipse(box.x, box.y, box.width, box.height);   // size 0 for saturation 0: nothing shows
}

void HueLine(MarkerPen& pen, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t hue,
             int32_t saturation)
{
    if (saturation == 0)
        return;
    if (std::optional<base::Point> const end = HueLineEnd(R, hue)) {
        pen.set_colour(palette_mode ? ColorToARGB(colours.palette_marker, 255)
                                    : ColorToARGB(gfx::ResolveColor(colours.marker), 255));
        pen.line(R, R, end->x, end->y);
    }
}

}

void DrawMarker(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t hue,
                int32_t saturation)
{
    MarkerPen pen(frame, colours.ring);
    Outline(pen, frame);
    Ring(pen, colours, palette_mode, R, saturation);
    HueLine(pen, colours, palette_mode, R, hue, saturation);
}

void DrawOutline(gfx::Bitmap& frame, MarkerColours const& colours)
{
    MarkerPen pen(frame, colours.ring);
    Outline(pen, frame);
}

void DrawSaturationRing(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R,
                        int32_t saturation)
{
    MarkerPen pen(frame, colours.ring);
    Ring(pen, colours, palette_mode, R, saturation);
}

void DrawHueLine(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t hue,
                 int32_t saturation)
{
    MarkerPen pen(frame, colours.ring);
    HueLine(pen, colours, palette_mode, R, hue, saturation);
}

}
