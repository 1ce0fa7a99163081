// Picking with the pointer: the hue from the angle around the centre, in Wheel mode the
// saturation from the distance, in Palette mode the colour of the palette pixel underneath.

#include "chromoring/chromoring.h"

#include "chromoring/colour.h"
#include "chromoring/hue.h"
#include "platform/base/arith.h"
#include "platform/kv/image.h"
#include "platform/ui/accessible.h"

#include <cmath>

namespace chromoring {

void TKVChromoring::MouseDown(ui::Window& sender, ui::MouseEvent const& event)
{
    Pressed = true;
    if (event.button == ui::Button::Right)
        PaletteMode = !PaletteMode;
    Pick(event.x, event.y, sender);   // in the mode the press left
    sender.invalidate();
}

void TKVChromoring::MouseUp(ui::Window&, ui::MouseEvent const& event)
{
    Pressed = false;
    LastX = event.x;
    LastY = event.y;
}

void TKVChromoring::MouseMove(ui::Window& sender, ui::MouseEvent const& event)
{
    // Without a capture a release outside the control never arrives: a drag goes on until the
    // next release over it.
    if (Pressed)
        Pick(event.x, event.y, sender);
}

void TKVChromoring::Pick(int32_t x, int32_t y, ui::Window& sender)
{
    if (PaletteMode)
        PickPalette(x, y, &sender);
    else
        PickWheel(x, y, &sender);
}

void TKVChromoring::DescribeColour()
{
    if (Control)
        ui::SetAccessibleDescription(*Control, kv::ColourDescription(CurrentColor));
}

void TKVChromoring::PickWheel(int32_t x, int32_t y, ui::Window* target)
{
    int32_t const R = (FrameBitmap->height() - 1) / 2;
    Hue = HueAt(x, y, R);
    // A stored release point may be any 16-bit position: its square needs more than 32 bits.
    int64_t const dx = int64_t(x) - R, dy = int64_t(y) - R;
    int32_t const d = base::Round(std::sqrt(double(dx * dx + dy * dy)));
    // On or outside the rim, the corners included, the saturation is full at the point's angle.
    Saturation = d < R ? base::MulDiv(d, 255, R) : 255;
    CurrentColor = HSVToColor(Hue, Saturation, Brightness);
    DescribeColour();
    kv::Fire(onColor, kv::IntegerData(int32_t(CurrentColor)));

    Redrawing = true;
    RebuildFrame(FrameDisc::Wheel, R, Hue, Saturation);
    Redrawing = false;
    ShowFrame(target);
    if (Control)
        Control->invalidate();
}

void TKVChromoring::PickPalette(int32_t x, int32_t y, ui::Window* target)
{
    int32_t const R = (PaletteBitmap->height() - 1) / 2;
    Hue = HueAt(x, y, R);   // even for a point outside the pickable palette
    int64_t const c = Diameter / 2 - 1;
    int64_t const ex = x - c, ey = y - c;
    double const e = std::sqrt(double(ex * ex + ey * ey));
    if (e > R - 2)
        return;   // beyond the sectors: no colour, no event, no redraw
    EnsurePalette();
    CurrentColor = PaletteBitmap->pixel(x, y);
    DescribeColour();
    kv::Fire(onColor, kv::IntegerData(int32_t(CurrentColor)));

    Redrawing = true;
    RebuildFrame(FrameDisc::Palette, R, Hue, 255);
    Redrawing = false;
    ShowFrame(target);
    if (Control)
        Control->invalidate();
}

}
