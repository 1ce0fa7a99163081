#pragma once
// The palette disc: three rings of grey sectors (256, 16 and 8 steps) inside an outline, laid
// over the parent window's background. Picked by the pixel under the pointer.

#include "platform/base/types.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>

namespace ui {
class Window;
}

namespace chromoring {

// Draws the palette into the existing bitmap of diameter by diameter pixels through its device
// context: the parent's background first (a failure while the parent paints is not caught and
// leaves this call), then the sectors with hard edges, then the anti-aliased outline in
// ring_colour (a system colour is resolved). A ring whose rectangle has no positive size (the
// inner disc for a diameter of 122 or less, the middle ring for 62 or less, the outer for 2 or
// less) is left out whole, colour steps included.
void RenderPalette(ui::Window* control, gfx::Bitmap& palette, int32_t diameter, COLORREF ring_colour);

}
