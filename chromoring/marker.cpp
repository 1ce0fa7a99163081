#include "chromoring/marker.h"

#include "chromoring/colour.h"
#include "platform/base/arith.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/syscolor.h"

#include <cmath>
#include <numbers>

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

void DrawMarker(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t hue,
                int32_t saturation)
{
    gfx::ARGB const ring = ColorToARGB(gfx::ResolveColor(colours.ring), 255);
    gfx::ARGB const marker = ColorToARGB(gfx::ResolveColor(colours.marker), 255);

    // The pen is made before the graphics and released before it too, which scope order alone
    // would turn around.
    std::optional<gfx::Pen> pen(std::in_place, ring, 1.0f);
    gfx::Dc dc(frame);
    std::optional<gfx::Graphics> graphics(std::in_place, dc);
    graphics->set_smoothing_mode(gfx::SmoothingMode::AntiAlias);

    graphics->draw_ellipse(*pen, 0, 0, frame.width() - 2, frame.height() - 2);

    if (!palette_mode)
        pen->set_color(marker);
    RingBox const box = SaturationRing(R, saturation);
    graphics->draw_ellipse(*pen, box.x, box.y, box.width, box.height);   // size 0 for saturation 0: nothing shows

    if (saturation != 0) {
        if (std::optional<base::Point> const end = HueLineEnd(R, hue)) {
            pen->set_color(palette_mode ? ColorToARGB(colours.palette_marker, 255) : marker);
            graphics->draw_line(*pen, float(R), float(R), float(end->x), float(end->y));
        }
    }

    pen.reset();
    graphics.reset();
}

}
