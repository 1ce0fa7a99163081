#pragma once
// Private to the cairo backend: a text's coverage put together from what each of its glyphs
// covers alone, with the very pixels cairo gives the whole text.
//
// cairo's scan converter covers a pixel row in one of two ways. Where no edge starts, ends or
// crosses another inside the row, it takes each pixel's exact area at once; elsewhere it samples
// the row in fifteen sub-rows. The two differ by a level here and there, and a row of a text is
// sampled when any of its glyphs has an edge that starts or ends inside it. So a glyph keeps
// both coverages and which of its rows it samples alone; a text whose glyphs share no pixel is
// then their coverages side by side, each row taken the way the whole text takes it.

#include "platform/base/types.h"

#include <cairo.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gfx::detail {

// What one glyph covers with its origin on a pixel corner, in both ways of covering a row.
struct GlyphCover {
    base::Rect box;                       // from the origin; the glyph covers nothing outside it
    bool known = false;               // false: not worked out, and a text with it is covered whole
    bool straight = false;            // only horizontal and vertical lines, which cairo covers as boxes
    std::vector<uint8_t> alone;       // box's pixels as cairo covers the glyph alone
    std::vector<uint8_t> sampled;     // the same with every row sampled
    std::vector<uint8_t> samples;     // per row of box: 1 where the glyph alone has it sampled
};

// The glyphs of one scaled font worked out so far.
class GlyphCovers {
public:
    // Writes the coverage of the glyphs into the mask of size pixels, in which the glyphs'
    // (0, 0) is pixel origin, and answers the box it wrote in; false when this text cannot be put
    // together and must be covered whole, the box then empty or holding pixels of no meaning.
    bool compose(cairo_scaled_font_t* font, cairo_glyph_t const* glyphs, int count, base::Point origin, uint8_t* mask,
                 int stride, base::Size size, base::Rect& box);

private:
    GlyphCover const& cover(cairo_scaled_font_t* font, unsigned long index);
    // Places the glyphs and answers the box of the text; empty when it cannot be put together.
    base::Rect place(cairo_scaled_font_t* font, cairo_glyph_t const* glyphs, int count, base::Point origin);
    // Writes the placed glyphs into the text's box of the mask, each row the text's way; false
    // when two glyphs light one pixel.
    bool write(uint8_t* mask, int stride, base::Rect text);

    struct Placed {
        GlyphCover const* glyph;
        base::Rect at;                    // its box in the mask
    };

    std::unordered_map<unsigned long, GlyphCover> m_glyphs;
    // compose's scratch, kept so that a text costs no allocation
    std::vector<Placed> m_placed;
    std::vector<uint8_t> m_row_sampled;   // the text's way for each row of its box: 1 sampled
};

}
