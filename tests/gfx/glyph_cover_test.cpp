// A text put together from its glyphs' coverage must be cairo's own covering of the whole text,
// pixel for pixel, in the program's faces, and most texts must be put together.

#include "platform/gfx/backend.h"
#include "platform/gfx/cairo/face.h"
#include "platform/gfx/cairo/glyph_cover.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace gfx::detail {
namespace {

constexpr int W = 160, H = 32;

// cairo's covering of the whole text, with the glyphs' (0, 0) at pixel origin.
std::vector<uint8_t> Whole(cairo_scaled_font_t* font, Glyphs const& glyphs, Point origin)
{
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, W, H);
    cairo_t* const cr = cairo_create(surface);
    cairo_translate(cr, origin.x, origin.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_scaled_font(cr, font);
    cairo_glyph_path(cr, glyphs.glyphs, glyphs.count);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    std::vector<uint8_t> pixels(W * H);
    for (int y = 0; y < H; ++y)
        std::memcpy(&pixels[y * W], cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface), W);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

struct Case {
    char const* name;
    FontSpec font;
    char const* alphabet;
    int least_composed;   // percent of the texts that must be put together
};

// The read-outs' faces and the labels', and a small face whose glyphs often share a pixel.
Case const kCases[] = {
    {"hexadecimal", {"Courier New", 8, FontBold, RUSSIAN_CHARSET}, "0123456789ABCDEF", 95},
    {"numbers", {"MS Sans Serif", 8, 0, DEFAULT_CHARSET}, "0123456789", 95},
    {"labels", {"MS Sans Serif", 12, FontBold, DEFAULT_CHARSET}, "RGB+- ", 80},
    {"small", {"MS Sans Serif", 6, 0, DEFAULT_CHARSET}, "0123456789ABCDEFabcdefxyz ", 0},
};

TEST(GlyphCoverCairoPixels, ComposedTextsAreCairosOwnCovering)
{
    std::mt19937 random(7);
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        FaceMetrics metrics;
        auto const face = OpenFace(c.font, false, metrics);
        ASSERT_TRUE(face);
        GlyphCovers covers;
        size_t const letters = std::strlen(c.alphabet);
        int composed = 0, texts = 600;
        std::vector<uint8_t> mask(W * H);
        for (int t = 0; t < texts; ++t) {
            std::string text(1 + random() % 8, ' ');
            for (char& ch : text)
                ch = c.alphabet[random() % letters];
            Glyphs glyphs;
            ShapeText(face->scaled, text, c.font.charset, 0, 0, glyphs);
            Point const origin{2 + int(random() % 48), 14 + int(random() % 10)};
            std::vector<uint8_t> const whole = Whole(face->scaled, glyphs, origin);
            std::fill(mask.begin(), mask.end(), uint8_t(0xA5));   // what an earlier text left
            Rect box;
            if (!covers.compose(face->scaled, glyphs.glyphs, glyphs.count, origin, mask.data(), W, {W, H}, box))
                continue;
            ++composed;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    uint8_t const got = box.contains({x, y}) ? mask[y * W + x] : 0;
                    ASSERT_EQ(int(got), int(whole[y * W + x])) << '"' << text << "\" at " << origin.x << ',' << origin.y
                                                     << ", pixel " << x << ',' << y;
                }
        }
        EXPECT_GE(composed * 100, c.least_composed * texts) << composed << " of " << texts << " put together";

        // A text the mask's edge cuts is left to cairo, which covers what lies inside.
        Glyphs eights;
        ShapeText(face->scaled, "8888", c.font.charset, 0, 0, eights);
        for (Point const cut : {Point{-3, 14}, Point{2, 2}, Point{2, H}, Point{W - 8, 14}}) {
            Rect box;
            EXPECT_FALSE(covers.compose(face->scaled, eights.glyphs, eights.count, cut, mask.data(), W, {W, H}, box))
                << "at " << cut.x << ',' << cut.y;
        }
    }
}

}
}
