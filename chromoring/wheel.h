#pragma once
// The hue-saturation disc: every hue by its angle around the centre, every saturation by its
// distance from it, at one brightness, laid over the parent window's background.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"

#include <cstdint>
#include <memory>

namespace ui {
class Window;
}

namespace chromoring {

// Writes the disc of the square bitmap at the brightness (0..255) straight into its rows. The
// radius is (side - 1) div 2 and the rim belongs to the disc; pixels outside it are left alone.
// A radius of 0 (side 1 or 2) has only its centre pixel, grey at the brightness: saturation 0
// rather than 0/0. An empty bitmap gets nothing.
void RasterWheel(gfx::Bitmap& bitmap, int32_t brightness);

// A new side-by-side bitmap: the parent's background under the control, then the disc over it.
// A side of 0 or less gives an empty bitmap.
std::unique_ptr<gfx::Bitmap> RenderWheel(ui::Window* control, int32_t side, int32_t brightness);

}
