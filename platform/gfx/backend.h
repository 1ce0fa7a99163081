#pragma once
// Private to gfx and its backends (cairo/, win/): never included above this folder. A backend
// turns one shape or one glyph into 8-bit coverage, lays out a text's glyphs and loads and
// measures fonts; everything else -- the checks of a drawing call's arguments, the blending of
// coverage into the 24-bit rows, the coverage kept between calls, the font cache, a text put
// together from its glyphs, the text's bars -- is gfx's own and the same on every platform.

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace gfx::detail {

// Shapes in a Dc's logical space. Integer coordinates of the first three are pixel centres.
struct PieShape {
    double x, y, width, height;   // the ellipse's bounding rectangle
    double start, sweep;          // degrees, true directions from the centre; |sweep| >= 360: the whole ellipse
};
struct EllipseShape {
    double x, y, width, height;
};
struct LineShape {
    double x1, y1, x2, y2;        // flat ends
};
// A rectangle on pixel edges: pixel (x, y) is the square from (x, y) to (x + 1, y + 1).
struct BoxShape {
    double x, y, width, height;
};
using Shape = std::variant<PieShape, EllipseShape, LineShape, BoxShape>;

enum class Cover { Fill, Stroke };

struct CoverStyle {
    Cover cover = Cover::Fill;
    bool smooth = false;          // false: a pixel is in when its centre is inside
    double line_width = 1.0;      // for Stroke
};

// Coverage, one byte a pixel, 0 outside the shape and 255 wholly inside.
struct Coverage {
    Rect box;                     // in mask pixels; nothing outside it is covered
    uint8_t const* bits = nullptr;   // the coverage of box's top-left pixel
    int stride = 0;               // bytes from one row of the mask to the next
};

// The backend: covers shape in a mask of size pixels whose pixel (0, 0) lies at origin in the
// shape's logical space inverted, i.e. logical (x, y) is mask pixel (origin.x + x, origin.y + y).
// The answer points into the backend's own scratch and holds until the next call; an empty box
// when the shape touches no pixel of the mask (or the backend cannot draw now).
Coverage CoverShape(Shape const& shape, CoverStyle style, Point origin, Size size);

// One glyph of a laid-out text: the backend's own number for it and its origin on the baseline,
// in pixels from the first glyph's origin (whole pixels where the face's advances are).
struct GlyphAt {
    uint32_t index = 0;
    double x = 0, y = 0;
};

// The glyphs of text in face, in drawing order; none when the face has nothing to draw for it.
void LayOutText(Font::Face const& face, std::string_view text, uint8_t charset, std::vector<GlyphAt>& out);

// How far a glyph's origin lies right of and below a pixel corner, in quarters of a pixel (0 to 3
// each): glyphs are covered at four places a pixel, as text renderers place them.
constexpr int kGlyphPhases = 4;

// What one glyph covers alone, anti-aliased, its origin at phase (in quarters) from the corner of
// pixel (0, 0): box in those pixels, and bits its rows, box.width() bytes each.
struct GlyphCoverage {
    Rect box;
    std::vector<uint8_t> bits;
};
// The pixels the glyph can cover at phase: a box that CoverGlyph never lights a pixel outside;
// empty for a glyph that covers nothing (a space) or cannot be drawn.
Rect GlyphBounds(Font::Face const& face, uint32_t index, Point phase);
// The glyph's coverage in its rows from top to bottom, whole across, cut to the pixels it lights:
// the backend's own covering of that one glyph, each pixel the same whichever rows are asked
// for. (A row cut at its side may be covered another way: a scan converter that splits the
// edges it cuts may then take a row's samples differently.)
GlyphCoverage CoverGlyph(Font::Face const& face, uint32_t index, Point phase, int top, int bottom);
// For CoverGlyph: the glyph's coverage from the pixels of box, cut to those it lights. first is
// box's top-left pixel's coverage; the next pixel's lies step bytes on, the next row's stride.
GlyphCoverage LitGlyph(Rect box, uint8_t const* first, int step, int stride);

class GlyphCache;
// The glyphs kept for the face (glyph_cache.h): the face holds them, so that they go with it.
GlyphCache& KeptGlyphs(Font::Face const& face);

// What a backend's face measured; offsets of the bars from the baseline, downward positive.
struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
    int underline_top = 1;
    int underline_height = 1;
    int strike_top = -3;
    int strike_height = 1;
    std::string family;           // the family actually used
};

// The face for font_spec, or, when fallback is set, the platform's plain sans-serif at its size and
// style; null when it cannot be loaded.
std::unique_ptr<Font::Face, Font::FaceDeleter> OpenFace(FontSpec const& font_spec, bool fallback, FaceMetrics& metrics);
// The whole-pixel advance of the text, as the window system's text extent reports it.
int TextAdvance(Font::Face const& face, std::string_view text, uint8_t charset);

}
