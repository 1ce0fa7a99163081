#pragma once
// The selection marker drawn over a disc in the frame: the disc's outline, a ring whose radius
// shows the saturation, and a line from the centre toward the hue.

#include "platform/base/types.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <optional>

namespace chromoring {

struct MarkerColours {
    COLORREF ring = 0;             // the outline, and in Palette mode the saturation ring; system colours resolved
    COLORREF marker = 0;           // the ring and the hue line in Wheel mode; system colours resolved
    COLORREF palette_marker = 0;   // the hue line in Palette mode, taken as it stands
};

// The saturation ring's bounding rectangle (x, y, width, height) for the radius R: its radius is
// q = MulDiv(R, saturation, 255) and its left edge R - k - 1 with k = q rounded down to even,
// so an odd q is centred on (R, R) and an even one on (R - 1, R - 1).
struct RingBox {
    int x, y, width, height;
    friend bool operator==(RingBox, RingBox) = default;
};
RingBox SaturationRing(int32_t R, int32_t saturation);

// The hue line's far end, R from (R, R) in the hue's direction (counter-clockwise, 90 straight
// up), rounded to even; nothing for a hue outside 0..360.
std::optional<base::Point> HueLineEnd(int32_t R, int32_t hue);

// Draws the marker into frame, anti-aliased, one pixel wide. The hue line is drawn only for a
// saturation above 0 and a hue in 0..360.
void DrawMarker(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t hue,
                int32_t saturation);

// The marker in its three parts, which DrawMarker draws one after the other: the disc's
// outline, the same at every pick over one disc; the saturation ring, the same at every pick of
// one saturation; and the hue line.
void DrawOutline(gfx::Bitmap& frame, MarkerColours const& colours);
void DrawSaturationRing(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R,
                        int32_t saturation);
void DrawHueLine(gfx::Bitmap& frame, MarkerColours const& colours, bool palette_mode, int32_t R, int32_t hue,
                 int32_t saturation);

}
