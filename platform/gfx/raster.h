#pragma once
// Private to gfx's drawing and font files (graphics.cpp, font.cpp): never included above this
// folder. It is the one road from a cairo path to pixels: cairo computes the coverage of the path
// in an 8-bit mask, and the colour is blended into the 24-bit rows where that coverage is not zero.

#include "platform/gfx/dc.h"

#include <cairo.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace gfx::detail {

// A colour to blend, not premultiplied.
struct Paint {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 255;
};

enum class Cover { Fill, Stroke };

struct CoverStyle {
    Cover cover = Cover::Fill;
    bool smooth = false;                      // false: a pixel is in when its centre is inside
    double line_width = 1.0;                  // for Stroke
};

using PathBuilder = void (*)(cairo_t*, void*);

// Runs build on a context whose user space is the Dc's logical space, with pixel (x, y) the square
// from (x, y) to (x + 1, y + 1); build adds a path (and may move the user space by a translation).
// The path is then filled or stroked into coverage and paint is blended into the Dc's bitmap,
// inside its clip. Only the box the path's extents cover is cleared, rasterised and visited.
//
// key, when not empty, names everything the path depends on (the drawing call and its
// arguments, see CoverageKey): a later call with the same key, style and place in the Dc reuses
// the coverage without building the path. Shapes that are seldom drawn twice pass none.
void RasterisePath(Dc& dc, Paint paint, CoverStyle style, PathBuilder build, void* context, std::string_view key = {});

template<class Build>
void Rasterise(Dc& dc, Paint paint, CoverStyle style, Build&& build, std::string_view key = {})
{
    using B = std::remove_reference_t<Build>;
    RasterisePath(dc, paint, style, [](cairo_t* cr, void* b) { (*static_cast<B*>(b))(cr); },
                  const_cast<std::remove_const_t<B>*>(&build), key);
}

// A key from a kind letter and the values of the call, byte for byte; text goes last.
template<class... Values>
std::string CoverageKey(char kind, Values... values)
{
    std::string key(1, kind);
    (key.append(reinterpret_cast<char const*>(&values), sizeof values), ...);
    return key;
}

}
