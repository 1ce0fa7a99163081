// A text's coverage is its glyphs' coverages side by side, added and saturating at full, and a
// pixel's coverage is the same whatever part of the text the mask holds: a read-out painted
// through any set of damaged rectangles shows the very pixels of one whole paint.

#include "platform/gfx/backend.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text_cover.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace gfx::detail {
namespace {

struct Case {
    char const* name;
    FontSpec font;
    char const* text;
};

// The read-outs' faces and the labels', two slanted bold faces whose glyphs share pixels (each
// platform's fonts overlap in one of them at least), and one whose glyphs are too big to keep
// whole.
Case const kCases[] = {
    {"hexadecimal", {"Courier New", 8, FontBold, RUSSIAN_CHARSET}, "6AFF56"},
    {"numbers", {"MS Sans Serif", 8, 0, DEFAULT_CHARSET}, "255"},
    {"labels", {"MS Sans Serif", 12, FontBold, DEFAULT_CHARSET}, "G-"},
    {"overlapping", {"MS Sans Serif", 9, FontBold | FontItalic, DEFAULT_CHARSET}, "Wavy fjord ffff//VV"},
    {"overlapping, slanted mono", {"Courier New", 14, FontBold | FontItalic, DEFAULT_CHARSET}, "//VVWW__ffjj"},
    {"large", {"MS Sans Serif", 320, FontItalic, DEFAULT_CHARSET}, "Wf"},
};

struct Opened {
    std::unique_ptr<Font::Face, Font::FaceDeleter> face;
    FaceMetrics metrics;
};

Opened Open(FontSpec const& font)
{
    Opened opened;
    opened.face = OpenFace(font, false, opened.metrics);
    return opened;
}

// The mask of size pixels after covering the text with its origin at origin: 0 outside the box.
std::vector<uint8_t> Cover(Font::Face const& face, uint8_t charset, std::string_view text, Point origin, Size size)
{
    std::vector<uint8_t> mask(size_t(size.width) * size_t(size.height), 0);
    Coverage const covered = CoverText({&face, text, charset, 0, 0}, origin, size);
    for (int y = covered.box.top; y < covered.box.bottom; ++y)
        for (int x = covered.box.left; x < covered.box.right; ++x)
            mask[size_t(y) * size_t(size.width) + size_t(x)] =
                covered.bits[size_t(y - covered.box.top) * size_t(covered.stride) + size_t(x - covered.box.left)];
    return mask;
}

// A mask that holds the whole text with room around it, and the glyphs' origin in it.
struct Room {
    Size size;
    Point origin;
};

Room RoomFor(Opened const& opened, std::string_view text, uint8_t charset)
{
    int const cell = opened.metrics.ascent + opened.metrics.descent;
    int const width = TextAdvance(*opened.face, text, charset);
    return {{width + 2 * cell, 3 * cell}, {cell, cell + opened.metrics.ascent}};
}

TEST(TextCover, GlyphsSideBySideAddUpAndSaturate)
{
    int shared = 0, saturated = 0;
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        Opened const opened = Open(c.font);
        ASSERT_TRUE(opened.face);
        std::string const text = c.text;
        Room const room = RoomFor(opened, text, c.font.charset);
        std::vector<uint8_t> const whole = Cover(*opened.face, c.font.charset, text, room.origin, room.size);

        // Each character alone where the layout puts it: the faces' advances are whole pixels.
        std::vector<GlyphAt> layout;
        LayOutText(*opened.face, text, c.font.charset, layout);
        ASSERT_EQ(layout.size(), text.size());
        std::vector<unsigned> sum(whole.size(), 0);
        std::vector<int> glyphs(whole.size(), 0);
        for (size_t i = 0; i < text.size(); ++i) {
            ASSERT_EQ(layout[i].x, std::floor(layout[i].x)) << "glyph " << i;
            Point const at{room.origin.x + int(layout[i].x), room.origin.y + int(layout[i].y)};
            std::vector<uint8_t> const alone = Cover(*opened.face, c.font.charset, text.substr(i, 1), at, room.size);
            for (size_t p = 0; p < sum.size(); ++p) {
                sum[p] += alone[p];
                glyphs[p] += alone[p] != 0;
            }
        }
        for (size_t p = 0; p < sum.size(); ++p) {
            shared += glyphs[p] > 1;
            saturated += sum[p] > 255;
            ASSERT_EQ(int(whole[p]), int(std::min(sum[p], 255u)))
                << "pixel " << p % size_t(room.size.width) << ',' << p / size_t(room.size.width);
        }
    }
    // The cases hold both: pixels two glyphs cover, and pixels whose sum passes full coverage.
    EXPECT_GT(shared, 0);
    EXPECT_GT(saturated, 0);
}

TEST(TextCover, AMaskCutThroughTheTextKeepsEveryPixelInsideIt)
{
    std::mt19937 random(11);
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        Opened const opened = Open(c.font);
        ASSERT_TRUE(opened.face);
        Room const room = RoomFor(opened, c.text, c.font.charset);
        std::vector<uint8_t> const whole = Cover(*opened.face, c.font.charset, c.text, room.origin, room.size);
        for (int k = 0; k < 40; ++k) {
            // A part of the whole mask, at any place and as thin as a pixel.
            int const left = int(random() % unsigned(room.size.width)), top = int(random() % unsigned(room.size.height));
            Size const size{1 + int(random() % unsigned(room.size.width - left)),
                            1 + int(random() % unsigned(room.size.height - top))};
            Point const origin{room.origin.x - left, room.origin.y - top};
            std::vector<uint8_t> const cut = Cover(*opened.face, c.font.charset, c.text, origin, size);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    ASSERT_EQ(int(cut[size_t(y) * size_t(size.width) + size_t(x)]),
                              int(whole[size_t(top + y) * size_t(room.size.width) + size_t(left + x)]))
                        << "mask " << left << ',' << top << ' ' << size.width << 'x' << size.height << ", pixel "
                        << x << ',' << y;
        }
    }
}

// A background that differs from pixel to pixel, so that every blend shows.
Bitmap Paper(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.set_pixel(x, y, RGB((x * 7 + y) % 256, 200 + (y * 5) % 56, (x * 3 + y * 11) % 256));
    return b;
}

// A text painted as the window system paints a damaged part: through a Dc whose clip is that
// part. Each set of rectangles covers the whole box and is painted three times: a part's
// coverage is kept when it comes back, and the third paint is from what was kept. Besides the
// hexadecimal read-out, a small face whose neighbouring glyphs' faint edges meet in a pixel.
TEST(TextCover, ATextPaintedThroughAnyDamageShowsTheSamePixels)
{
    struct Painted {
        FontSpec font;
        char const* text;
    };
    Painted const cases[] = {
        {{"Courier New", 8, FontBold, RUSSIAN_CHARSET}, "6AFF56"},
        {{"Liberation Sans", 6, 0, DEFAULT_CHARSET}, "kheb"},
    };
    for (Painted const& c : cases) {
        auto const font = Font::get(c.font);
        int const width = font->text_extent(c.text).width + 8, height = font->height() + 6;
        Point const at{4, 3};
        Bitmap want = Paper(width, height);
        {
            Dc whole(want, {0, 0}, want.bounds());
            font->draw_text(whole, at.x, at.y, c.text, RGB(0, 0, 0));
        }

        std::vector<std::vector<Rect>> damages;
        damages.push_back({{0, 0, width / 2, height}, {width / 2, 0, width, height}});
        damages.push_back({{0, 0, width, height / 2}, {0, height / 2, width, height}});
        std::vector<Rect> columns, rows, grid;
        for (int x = 0; x < width; ++x)
            columns.push_back({x, 0, x + 1, height});
        for (int y = 0; y < height; ++y)
            rows.push_back({0, y, width, y + 1});
        for (int y = 0; y < height; y += 5)
            for (int x = 0; x < width; x += 7)
                grid.push_back(Rect{x, y, x + 7, y + 5}.intersect({0, 0, width, height}));
        damages.push_back(columns);
        damages.push_back(rows);
        damages.push_back(grid);

        for (size_t d = 0; d < damages.size(); ++d)
            for (int round = 0; round < 3; ++round) {
                Bitmap got = Paper(width, height);
                for (Rect const part : damages[d]) {
                    Dc dc(got, {0, 0}, part);
                    font->draw_text(dc, at.x, at.y, c.text, RGB(0, 0, 0));
                }
                std::string const name = std::string("damage_") + c.text + "_" + std::to_string(d) + "_" +
                                         std::to_string(round);
                EXPECT_TRUE(test::EveryPixel(got, name, [&](int x, int y, COLORREF colour) {
                    return colour == want.pixel(x, y) ? std::string() : test::Hex(want.pixel(x, y));
                }));
            }
    }
}

}
}
