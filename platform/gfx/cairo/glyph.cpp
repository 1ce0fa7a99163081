// A text's glyphs as the face places them, and each glyph covered alone: its outline filled by
// cairo, anti-aliased, as a fill of that one glyph covers it.

#include "platform/gfx/backend.h"
#include "platform/gfx/cairo/face.h"

#include <cairo.h>

#include <cmath>

namespace gfx::detail {

namespace {

// Adds the glyph's outline to cr's path, its origin at (x, y) plus its phase.
void GlyphPath(cairo_t* cr, cairo_scaled_font_t* font, uint32_t index, Point phase, double x, double y)
{
    cairo_glyph_t const glyph{index, x + phase.x / double(kGlyphPhases), y + phase.y / double(kGlyphPhases)};
    cairo_set_scaled_font(cr, font);
    cairo_glyph_path(cr, &glyph, 1);
}

}

GlyphCache& KeptGlyphs(Font::Face const& face)
{
    return face.glyphs;
}

void LayOutText(Font::Face const& face, std::string_view text, uint8_t charset, std::vector<GlyphAt>& out)
{
    Glyphs glyphs;
    ShapeText(face.scaled, text, charset, 0, 0, glyphs);
    for (int i = 0; i < glyphs.count; ++i)
        out.push_back({uint32_t(glyphs.glyphs[i].index), glyphs.glyphs[i].x, glyphs.glyphs[i].y});
}

Rect GlyphBounds(Font::Face const& face, uint32_t index, Point phase)
{
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* const cr = cairo_create(surface);
    GlyphPath(cr, face.scaled, index, phase, 0, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    bool const drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // A space has no outline; an outline that reaches past any mask is a broken font.
    if (!drawn || !(x2 > x1) || !(y2 > y1) || !(std::fmax(std::fabs(x1), std::fabs(x2)) < 1e6) ||
        !(std::fmax(std::fabs(y1), std::fabs(y2)) < 1e6))
        return {};
    // One pixel of margin: the scan converter may light a pixel the exact extents only graze.
    return {int(std::floor(x1)) - 1, int(std::floor(y1)) - 1, int(std::ceil(x2)) + 1, int(std::ceil(y2)) + 1};
}

GlyphCoverage CoverGlyph(Font::Face const& face, uint32_t index, Point phase, int top, int bottom)
{
    Rect box = GlyphBounds(face, index, phase);
    box = box.intersect({box.left, top, box.right, bottom});
    if (box.empty())
        return {};
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width(), box.height());
    cairo_t* const cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    GlyphPath(cr, face.scaled, index, phase, -box.left, -box.top);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    GlyphCoverage glyph;
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)   // a surface too big to make draws nothing
        glyph = LitGlyph(box, cairo_image_surface_get_data(surface), 1, cairo_image_surface_get_stride(surface));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return glyph;
}

}
