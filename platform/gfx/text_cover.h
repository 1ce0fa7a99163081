#pragma once
// Private to gfx: a text's coverage, defined as its glyphs' coverages put side by side.
//
// Each glyph is covered alone by the backend, once per face, glyph and place within a pixel, and
// kept; a text adds its glyphs' coverages pixel by pixel, saturating at full coverage, and keeps
// what falls inside the mask. The rule has no other case: a whole text, a text cut by the
// mask's edge and glyphs that overlap are all covered so, and a pixel's coverage never depends
// on which part of the text the mask holds.

#include "platform/gfx/backend.h"
#include "platform/gfx/coverage.h"

namespace gfx::detail {

// Covers text in a mask of size pixels, as CoverShape covers a shape: logical (x, y) is mask
// pixel (origin.x + x, origin.y + y). The answer holds until the next call on this thread.
Coverage CoverText(TextShape const& text, Point origin, Size size);

}
