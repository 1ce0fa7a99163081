/*
 * Checks where pixels land in memory and on screen when bitmaps are filled, copied and clipped,
 * when a Dc shifts or cuts a drawing, and when system colours are looked up. The copy tests share
 * one scheme: a source whose pixels all differ is drawn over a flat background, and the whole
 * target is compared with a prediction worked out pixel by pixel. That prediction uses only
 * single-pixel reads and rectangle tests, so it does not depend on the copying code it judges. The
 * edge and colour tests compare against fixed probe points and fixed values instead.
 */
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

using test::EveryPixel;
using test::Hex;

TEST(Bitmap, RowsArePaddedToFourBytesAndPixelsAreBlueGreenRed)
{
    struct Case { int width; int stride; };
    // Three bytes a pixel, rounded up to a multiple of four: width 5 needs 15 bytes and gets 16,
    // width 150 needs 450 and gets 452, while width 4 needs exactly 12 and gets no padding.
    for (Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}, Case{150, 452}}) {
        Bitmap b(c.width, 3);
        EXPECT_EQ(b.stride(), c.stride) << "width " << c.width;
        EXPECT_EQ(b.row(2) - b.row(0), 2 * c.stride);
    }
    Bitmap b(5, 3);
    EXPECT_EQ(b.pixel(4, 2), RGB(0, 0, 0)) << "a new bitmap is black";
    b.set_pixel(1, 2, RGB(10, 20, 30));
    // Pixel 1 starts three bytes into its row, and blue comes first, so RGB(10, 20, 30) is stored
    // as 30, 20, 10.
    uint8_t const* px = b.row(2) + 3;
    EXPECT_EQ(px[0], 30);
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 10);
    EXPECT_EQ(b.pixel(1, 2), RGB(10, 20, 30));
    EXPECT_EQ(b.row(1)[3], 0) << "the row above is untouched";
    // Reading outside the bitmap answers CLR_INVALID, which no real pixel can equal.
    EXPECT_EQ(b.pixel(5, 0), CLR_INVALID);
    EXPECT_EQ(b.pixel(0, -1), CLR_INVALID);
}

TEST(Bitmap, EmptySizesGiveAnEmptyBitmapThatTakesEveryCall)
{
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {0, 0}}) {
        Bitmap b(w, h);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(b.pixel(0, 0), CLR_INVALID);
        b.fill(RGB(1, 2, 3));
        b.set_pixel(0, 0, RGB(1, 2, 3));
        // Both directions matter: copying into an empty bitmap must write nothing, and copying
        // from one must leave the target black.
        b.copy_from(Bitmap(4, 4), 0, 0);
        Bitmap target(4, 4);
        target.copy_from(b, 0, 0);
        EXPECT_EQ(target, Bitmap(4, 4));
    }
}

// A source whose every pixel differs, so a copy from the wrong place shows.
Bitmap Numbered(int w, int h)
{
    Bitmap b(w, h);
    // In the tallest use, 6 rows, the green of row 5 is 1 + 300 = 301, which wraps to 45; that
    // still differs from the other rows' 1, 61, 121, 181 and 241. A larger size must keep the
    // values distinct after wrapping.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.set_pixel(x, y, RGB(uint8_t(1 + x * 40), uint8_t(1 + y * 60), 200));
    return b;
}

// Cannot be mistaken for a copied pixel, since Numbered gives its pixels a blue of 200.
constexpr COLORREF kBack = RGB(7, 7, 7);

// What a target must hold after src landed with its top-left at device (at_x, at_y), cut to clip.
auto Landed(Bitmap const& src, int at_x, int at_y, Rect clip)
{
    // An empty string means the pixel is right, otherwise the wanted colour is returned. The
    // source is captured by reference and must outlive the check.
    return [&src, at_x, at_y, clip](int x, int y, COLORREF c) -> std::string {
        COLORREF const want = clip.contains({x, y}) && src.bounds().contains({x - at_x, y - at_y})
                                  ? src.pixel(x - at_x, y - at_y)
                                  : kBack;
        return c == want ? "" : Hex(want);
    };
}

TEST(Bitmap, CopiesAreClippedAtEveryEdge)
{
    Bitmap const src = Numbered(4, 3);
    struct Case { int x, y; };
    // One copy wholly inside, then one over each edge, one over each corner, and three that just
    // miss the target. At (-2, 2), target pixel (0, 2) must show source pixel (2, 0).
    Case const cases[] = {{3, 2},  {-2, 2}, {8, 2},  {3, -1},  {3, 6},   {-3, -2},
                          {8, 6},  {-2, 6}, {8, -2}, {10, 0},  {-4, 0},  {0, 8}};
    for (Case c : cases) {
        Bitmap target(10, 8);
        target.fill(kBack);
        target.copy_from(src, c.x, c.y);
        EXPECT_TRUE(EveryPixel(target, "copy_at_" + std::to_string(c.x) + "_" + std::to_string(c.y),
                               Landed(src, c.x, c.y, target.bounds())));
    }
}

TEST(Bitmap, APartCopiedIsTheSameAsANewBitmapCopiedInto)
{
    Bitmap const src = Numbered(5, 4);
    Rect const parts[] = {{0, 0, 5, 4}, {1, 1, 4, 3}, {2, 0, 3, 4},    // inside
                          {-2, -1, 3, 2}, {3, 2, 9, 9}, {6, 0, 8, 2},  // past the edges: black there
                          {1, 1, 1, 3}};                               // empty
    for (Rect const part : parts) {
        // Starts black, so places the source does not reach stay black. For the part from (-2,
        // -1), source pixel (0, 0) lands at (2, 1).
        Bitmap plain(part.width(), part.height());
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (src.bounds().contains({part.left + x, part.top + y}))
                    plain.set_pixel(x, y, src.pixel(part.left + x, part.top + y));
        EXPECT_EQ(Bitmap(src, part), plain) << part.left << ", " << part.top << ", " << part.right << ", " << part.bottom;
    }
}

TEST(Dc, CopiesGoThroughTheViewportOriginAndStopAtTheClip)
{
    Bitmap const src = Numbered(4, 3);
    struct Case { Point origin; Rect clip; int x, y; };
    Case const cases[] = {
        {{2, 1}, {0, 0, 10, 8}, 0, 0},     // shifted origin only
        {{2, 1}, {1, 1, 7, 6}, 3, 3},      // right and bottom edges of the clip
        {{-3, -2}, {1, 1, 7, 6}, 3, 2},    // left and top edges, through a negative origin
        {{5, 5}, {1, 1, 7, 6}, -5, -5},    // the copy lands wholly outside the clip
        {{0, 0}, {2, 2, 2, 6}, 1, 1},      // an empty clip
    };
    for (Case const& c : cases) {
        Bitmap target(10, 8);
        target.fill(kBack);
        Dc dc(target, c.origin, c.clip);
        dc.draw_bitmap(src, c.x, c.y);
        // The origin shifts the copy but not the clip, which stays in device coordinates. In the
        // second case the copy lands at (2 + 3, 1 + 3) = (5, 4), and the clip ending at (7, 6)
        // leaves two columns and two rows of it.
        EXPECT_TRUE(EveryPixel(target, "dc_copy_" + std::to_string(c.origin.x) + "_" + std::to_string(c.x),
                               Landed(src, c.origin.x + c.x, c.origin.y + c.y, c.clip)));
    }
}

TEST(Bitmap, CopyWithinOneBitmapReadsEveryRowBeforeOverwritingIt)
{
    // Source and destination rows overlap. Moving down by 1, a top-to-bottom copy would overwrite
    // row 2 before reading it; moving up by 1, a bottom-to-top copy would do the same, so the
    // order must follow the direction.
    for (int dy : {1, -1, 2}) {
        Bitmap b = Numbered(4, 6);
        Bitmap const before = b;
        b.copy_from(b, {0, 1, 4, 4}, 1, 1 + dy, b.bounds());
        EXPECT_TRUE(EveryPixel(b, "self_copy_" + std::to_string(dy), [&](int x, int y, COLORREF c) -> std::string {
            // Rows 1 to 3 move by dy and one column right. Column 0 keeps its old pixels, and the
            // fourth source column falls off the right edge.
            bool const moved = x >= 1 && y >= 1 + dy && y < 4 + dy;
            COLORREF const want = moved ? before.pixel(x - 1, y - dy) : before.pixel(x, y);
            return c == want ? "" : Hex(want);
        }));
    }
}

TEST(Dc, ViewportOriginCallsAnswerThePreviousOrigin)
{
    Bitmap b(10, 10);
    Dc dc(b);
    Point previous{-1, -1};
    OffsetViewportOrgEx(dc, 3, 4, &previous);
    EXPECT_EQ(previous, (Point{0, 0}));
    // Offsets add up: (3, 4) moved by (-1, 1) becomes (2, 5), which the next call reports. Setting
    // the origin replaces it instead of adding.
    OffsetViewportOrgEx(dc, -1, 1, &previous);
    EXPECT_EQ(previous, (Point{3, 4}));
    SetViewportOrgEx(dc, 0, 0, &previous);
    EXPECT_EQ(previous, (Point{2, 5}));
    EXPECT_EQ(dc.origin(), (Point{0, 0}));

    // The previous origin is optional, so null is accepted here. The fill at logical (0, 0) must
    // then reach device pixel (2, 2) and leave (0, 0) black.
    OffsetViewportOrgEx(dc, 2, 2, nullptr);
    dc.fill_rect({0, 0, 1, 1}, 0x80000000u | COLOR_BTNFACE);   // a system colour, resolved
    EXPECT_EQ(b.pixel(2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(b.pixel(0, 0), RGB(0, 0, 0));
}

TEST(Dc, EdgesDrawRaisedAndSunkenRingsInTheSystemColours)
{
    COLORREF const light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    COLORREF const hi = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    struct Probe { int x, y; COLORREF colour; };
    struct Case { UINT edge; Probe probes[8]; };
    // On the 8 by 8 rectangle at (1, 1): the outer ring's top-left, top-right, bottom-left and
    // the inner ring's top, left, bottom, right, and the corner where the dark side wins.
    Case const cases[] = {
        {EDGE_RAISED, {{1, 1, light}, {8, 1, dark}, {1, 8, dark}, {4, 2, hi}, {2, 4, hi}, {4, 7, shadow}, {7, 4, shadow}, {7, 2, shadow}}},
        {EDGE_SUNKEN, {{1, 1, shadow}, {8, 1, hi}, {1, 8, hi}, {4, 2, dark}, {2, 4, dark}, {4, 7, light}, {7, 4, light}, {7, 2, light}}},
    };
    for (Case const& c : cases) {
        Bitmap b(10, 10);
        b.fill(kBack);
        Dc dc(b);
        // Two one-pixel rings take 2 from each side, so the 8 by 8 rectangle leaves a 4 by 4
        // inside. Right and bottom are exclusive: the outer ring's last column is 8, not 9.
        EXPECT_EQ(dc.draw_edge({1, 1, 9, 9}, c.edge), (Rect{3, 3, 7, 7}));
        for (Probe p : c.probes)
            EXPECT_EQ(Hex(b.pixel(p.x, p.y)), Hex(p.colour)) << "edge " << c.edge << " at " << p.x << "," << p.y;
        EXPECT_EQ(b.pixel(4, 4), kBack) << "the inside is left alone";
        EXPECT_EQ(b.pixel(0, 0), kBack);
    }
}

TEST(SysColor, ClassicSchemeAndNegativeColoursResolveThroughOneRule)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    // An index outside the table, negative or too large, answers 0 instead of reading past it.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(200), 0u);
    // The top bit marks a system colour index; a value without it, like the last one here, passes
    // through unchanged.
    EXPECT_EQ(ResolveColor(0x80000000u | COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(ResolveColor(0xFF000000u | COLOR_BTNFACE), RGB(212, 208, 200)) << "only the low byte names it";
    EXPECT_EQ(ResolveColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

}
}
