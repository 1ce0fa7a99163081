#include "chromoring/palette.h"

#include "chromoring/colour.h"
#include "chromoring/parent_background.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/syscolor.h"

namespace chromoring {

namespace {

gfx::ARGB Grey(int g)
{
    return ColorToARGB(RGB(uint8_t(g), uint8_t(g), uint8_t(g)), 255);
}

struct Ring {
    float inset;        // from the outer rectangle's top-left corner, and twice that off its size
    int pies;
    float first_start;  // degrees, clockwise from the right
    float sweep;
    int grey_step;      // the brush takes grey step * i after pie i
};

// The brush colour is changed after each pie, so each pie shows the grey set after the one
// before, and a ring's first pie keeps what the previous ring left.
constexpr Ring Rings[] = {
    {0, 256, 0.0f, 1.40625f, 1},   // 1.40625 = 45/32: every start is exact in single precision
    {30, 16, -22.5f, 22.5f, 16},
    {60, 8, -45.0f, 45.0f, 32},
};

}

void RenderPalette(ui::Window* control, gfx::Bitmap& palette, int32_t diameter, COLORREF ring_colour)
{
    gfx::Dc dc(palette);
    PaintParentBackground(control, dc);

    // Made in this order, so they go in the reverse one: the pen, the brush, the graphics.
    gfx::Graphics graphics(dc);   // smoothing off: sectors of one exact grey
    gfx::SolidBrush brush(ColorToARGB(0, 255));
    gfx::Pen const pen(ColorToARGB(gfx::ResolveColor(ring_colour), 255), 1.0f);

    float const d = float(diameter);
    for (Ring const& ring : Rings) {
        float const x = ring.inset;
        float const size = d - 2 - 2 * ring.inset;
        if (!(size > 0))
            continue;   // too small a disc for this ring
        float start = ring.first_start;
        for (int i = 0; i < ring.pies; ++i) {
            graphics.fill_pie(brush, x, x, size, size, start, ring.sweep);
            brush.set_color(Grey(ring.grey_step * i));
            start += ring.sweep;
        }
    }

    graphics.set_smoothing_mode(gfx::SmoothingMode::AntiAlias);   // the outline alone is smooth
    graphics.draw_ellipse(pen, 0, 0, palette.width() - 2, palette.height() - 2);
}

}
