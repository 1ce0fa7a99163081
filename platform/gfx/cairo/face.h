#pragma once
// Private to the cairo backend: a loaded face and the glyphs of a text in it.

#include "platform/gfx/font.h"
#include "platform/gfx/glyph_cache.h"

#include <cairo.h>
#include <cstdint>
#include <string_view>

namespace gfx {

// The loaded face at its pixel size.
struct Font::Face {
    cairo_scaled_font_t* scaled = nullptr;
    mutable detail::GlyphCache glyphs;   // its glyphs' coverage, kept as texts need them

    ~Face()
    {
        if (scaled)
            cairo_scaled_font_destroy(scaled);
    }
};

namespace detail {

// Glyphs of a text with the first glyph's origin on the baseline at (x, y); empty on no text.
struct Glyphs {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    Glyphs() = default;
    Glyphs(Glyphs const&) = delete;
    Glyphs& operator=(Glyphs const&) = delete;
    ~Glyphs() { cairo_glyph_free(glyphs); }
};

void ShapeText(cairo_scaled_font_t* font, std::string_view text, uint8_t charset, double x, double y, Glyphs& out);

}
}
