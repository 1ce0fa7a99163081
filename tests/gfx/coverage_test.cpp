// Outlines, lines and texts keep their coverage for the next drawing of the same path: a drawing
// that reuses it must land exactly as a fresh one would, in any colour, over any background, at
// any place of the Dc, and clipped.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gfx {
namespace {

constexpr int W = 90, H = 60;

// A background that differs from pixel to pixel, so that every blend shows; shifted by shift.
Bitmap Pattern(int width, int height, Point shift = {})
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int const u = x - shift.x + 256, v = y - shift.y + 256;
            b.set_pixel(x, y, RGB((u * 7 + v) % 256, (v * 5) % 256, (u * 3 + v * 11) % 256));
        }
    return b;
}

using Draw = std::function<void(Dc&, ARGB)>;

struct Shape {
    char const* name;
    Draw draw;
};

// got shows want at shift, and the pattern everywhere else.
::testing::AssertionResult Same(Bitmap const& got, Bitmap const& want, Point shift, std::string const& name)
{
    Bitmap const background = Pattern(got.width(), got.height(), shift);
    return test::EveryPixel(got, name, [&](int x, int y, COLORREF c) -> std::string {
        int const wx = x - shift.x, wy = y - shift.y;
        COLORREF const expected = wx >= 0 && wy >= 0 && wx < W && wy < H ? want.pixel(wx, wy) : background.pixel(x, y);
        return c == expected ? std::string() : test::Hex(expected);
    });
}

TEST(KeptCoverage, ARepeatedDrawingLandsAsAFreshOne)
{
    auto const font = Font::get({"MS Sans Serif", 12, FontBold, DEFAULT_CHARSET});
    Shape const shapes[] = {
        {"outline", [](Dc& dc, ARGB c) {
             Graphics g(dc);
             g.set_smoothing_mode(SmoothingMode::AntiAlias);
             g.draw_ellipse(Pen(c), 3, 2, 71, 53);
         }},
        {"line", [](Dc& dc, ARGB c) {
             Graphics g(dc);
             g.set_smoothing_mode(SmoothingMode::AntiAlias);
             g.draw_line(Pen(c), 40.f, 30.f, 81.f, 7.f);
         }},
        {"text", [&font](Dc& dc, ARGB c) {
             font->draw_text(dc, 6, 20, "255 R-", RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
         }},
    };
    ARGB const colours[] = {0xFF808080, 0xFF0000FF};
    for (Shape const& shape : shapes) {
        for (int k = 0; k < 2; ++k) {
            ARGB const colour = colours[k];
            std::string const name = std::string("kept_coverage_") + shape.name + "_" + std::to_string(colour & 0xFF);
            // The reference: in a Dc of a size nothing else uses, so it is covered afresh.
            Bitmap reference = Pattern(W + 40, H + 40);
            Dc wide(reference, {0, 0}, {0, 0, W + 13 + k, H + 11});
            shape.draw(wide, colour);
            Bitmap want(W, H);
            want.copy_from(reference, {0, 0, W, H}, 0, 0, want.bounds());

            // Twice in the same place (the second, at least, reuses), then shifted with its clip.
            for (int round = 0; round < 2; ++round) {
                Bitmap same = Pattern(W + 40, H + 40);
                Dc dc(same, {0, 0}, {0, 0, W, H});
                shape.draw(dc, colour);
                EXPECT_TRUE(Same(same, want, {0, 0}, name + "_again")) << "round " << round;
            }
            Bitmap shifted = Pattern(W + 40, H + 40, {17, 9});
            Dc moved(shifted, {17, 9}, {17, 9, 17 + W, 9 + H});
            shape.draw(moved, colour);
            EXPECT_TRUE(Same(shifted, want, {17, 9}, name + "_shifted"));
            // The origin moved inside the same clip: the same path lands elsewhere in the mask.
            Bitmap inside = Pattern(W + 40, H + 40, {5, 3});
            Dc offset(inside, {5, 3}, {0, 0, W, H});
            shape.draw(offset, colour);
            EXPECT_TRUE(Same(inside, want, {5, 3}, name + "_moved"));

            // Cut by a clip: only the part inside changes.
            Bitmap cut = Pattern(W + 40, H + 40);
            Dc narrow(cut, {0, 0}, {0, 0, W / 2, H});
            shape.draw(narrow, colour);
            Bitmap left = want;
            Bitmap const background = Pattern(W, H);
            left.copy_from(background, {W / 2, 0, W, H}, W / 2, 0, left.bounds());
            EXPECT_TRUE(Same(cut, left, {0, 0}, name + "_cut"));
        }
    }
}

}
}
