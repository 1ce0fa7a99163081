#pragma once
// Private to gfx's drawing and font files: never included above this folder. It is the one
// road from a shape to pixels: the backend computes the coverage of the shape in an 8-bit mask,
// and the colour is blended into the 24-bit rows where that coverage is not zero.

#include "platform/gfx/backend.h"
#include "platform/gfx/dc.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace gfx::detail {

// Text bytes in the face's character set, the first character's origin on the baseline at (x, y),
// in pixel edges as a box is.
struct TextShape {
    Font::Face const* face;
    std::string_view text;
    uint8_t charset;
    int x, y;
};

// A colour to blend, not premultiplied.
struct Paint {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 255;
};

// Covers shape in the Dc's logical space, inside its clip, and blends paint into the Dc's
// bitmap there. Only the box the shape's extents cover is cleared, rasterised and visited.
//
// key, when not empty, names everything the shape depends on (the drawing call and its
// arguments, see CoverageKey): a later call with the same key, style and place in the Dc reuses
// the coverage without covering the shape again. Shapes that are seldom drawn twice pass none.
void Rasterise(Dc& dc, Paint paint, CoverStyle style, Shape const& shape, std::string_view key = {});
// The same for a text, smooth, covered as its glyphs put side by side (text_cover.h).
void Rasterise(Dc& dc, Paint paint, TextShape const& text, std::string_view key = {});

// A key from a kind letter and the values of the call, byte for byte; text goes last.
template<class... Values>
std::string CoverageKey(char kind, Values... values)
{
    std::string key(1, kind);
    (key.append(reinterpret_cast<char const*>(&values), sizeof values), ...);
    return key;
}

}
