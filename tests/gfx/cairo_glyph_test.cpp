// The cairo backend's glyphs against cairo itself: a glyph alone is cairo's fill of its outline
// at each phase, and a text put together from its glyphs looks as cairo's fill of the whole
// text does, but for the levels where the two ways of adding up part-covered areas differ.

#include "platform/gfx/backend.h"
#include "platform/gfx/cairo/face.h"
#include "platform/gfx/text_cover.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace gfx::detail {
namespace {

constexpr int W = 160, H = 40;

// cairo covers a row where edges start, end or cross inside it in fifteen sampled sub-rows and
// elsewhere by its exact area: the two ways differ by less than a sub-row's part of a pixel.
constexpr int kOneSubRow = 255 / 15;

// cairo's fill of the glyphs' outlines, at (x, y) from pixel (0, 0)'s corner.
std::vector<uint8_t> CairoFill(cairo_scaled_font_t* font, cairo_glyph_t const* glyphs, int count, double x, double y)
{
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, W, H);
    cairo_t* const cr = cairo_create(surface);
    cairo_translate(cr, x, y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_scaled_font(cr, font);
    cairo_glyph_path(cr, glyphs, count);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    std::vector<uint8_t> pixels(W * H);
    for (int row = 0; row < H; ++row)
        std::memcpy(&pixels[row * W], cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface),
                    W);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

// The coverage of pixel (x, y) of the mask.
int At(Coverage const& covered, int x, int y)
{
    if (!covered.box.contains({x, y}))
        return 0;
    return covered.bits[size_t(y - covered.box.top) * size_t(covered.stride) + size_t(x - covered.box.left)];
}

struct Face {
    char const* name;
    FontSpec font;
    char const* alphabet;
};

// The read-outs' faces and the labels', and a small slanted one whose glyphs often share pixels.
Face const kFaces[] = {
    {"hexadecimal", {"Courier New", 8, FontBold, RUSSIAN_CHARSET}, "0123456789ABCDEF"},
    {"numbers", {"MS Sans Serif", 8, 0, DEFAULT_CHARSET}, "0123456789"},
    {"labels", {"MS Sans Serif", 12, FontBold, DEFAULT_CHARSET}, "RGB+- "},
    {"small", {"MS Sans Serif", 6, FontItalic, DEFAULT_CHARSET}, "0123456789ABCDEFabcdefwxyz "},
};

TEST(CairoGlyph, AGlyphAloneIsCairosFillOfItAtEachPhase)
{
    for (Face const& f : kFaces) {
        SCOPED_TRACE(f.name);
        FaceMetrics metrics;
        auto const face = OpenFace(f.font, false, metrics);
        ASSERT_TRUE(face);
        std::vector<GlyphAt> layout;
        LayOutText(*face, f.alphabet, f.font.charset, layout);
        Point const origin{20, 24};
        for (GlyphAt const& at : layout)
            for (int phase = 0; phase < kGlyphPhases * kGlyphPhases; ++phase) {
                Point const p{phase / kGlyphPhases, phase % kGlyphPhases};
                cairo_glyph_t const glyph{at.index, 0, 0};
                std::vector<uint8_t> const want = CairoFill(face->scaled, &glyph, 1, origin.x + p.x / 4.0,
                                                            origin.y + p.y / 4.0);
                Rect const bounds = GlyphBounds(*face, at.index, p);
                GlyphCoverage const got = CoverGlyph(*face, at.index, p, bounds.top, bounds.bottom);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        Point const in{x - origin.x, y - origin.y};
                        uint8_t const mine =
                            got.box.contains(in)
                                ? got.bits[size_t(in.y - got.box.top) * size_t(got.box.width()) + size_t(in.x - got.box.left)]
                                : 0;
                        ASSERT_EQ(int(mine), int(want[y * W + x]))
                            << "glyph " << at.index << " phase " << p.x << ',' << p.y << " pixel " << x << ',' << y;
                    }
            }
    }
}

TEST(CairoGlyph, ATextLooksAsCairosFillOfTheWholeText)
{
    std::mt19937 random(7);
    for (Face const& f : kFaces) {
        SCOPED_TRACE(f.name);
        FaceMetrics metrics;
        auto const face = OpenFace(f.font, false, metrics);
        ASSERT_TRUE(face);
        size_t const letters = std::strlen(f.alphabet);
        int most = 0;
        for (int t = 0; t < 300; ++t) {
            std::string text(1 + random() % 8, ' ');
            for (char& ch : text)
                ch = f.alphabet[random() % letters];
            Point const origin{2 + int(random() % 48), 14 + int(random() % 10)};
            Glyphs glyphs;
            ShapeText(face->scaled, text, f.font.charset, 0, 0, glyphs);
            std::vector<uint8_t> const whole = CairoFill(face->scaled, glyphs.glyphs, glyphs.count, origin.x, origin.y);
            // The pixels that more than one glyph covers, where areas add up rather than unite.
            std::vector<int> lit(W * H, 0);
            for (int g = 0; g < glyphs.count; ++g) {
                Coverage const alone = CoverText({face.get(), text.substr(size_t(g), 1), f.font.charset,
                                                  int(glyphs.glyphs[g].x), int(glyphs.glyphs[g].y)},
                                                 origin, {W, H});
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        lit[y * W + x] += At(alone, x, y) != 0;
            }
            Coverage const covered = CoverText({face.get(), text, f.font.charset, 0, 0}, origin, {W, H});
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    if (lit[y * W + x] <= 1)
                        most = std::max(most, std::abs(At(covered, x, y) - whole[y * W + x]));
                }
        }
        EXPECT_LE(most, kOneSubRow);
    }
}

}
}
