#include "platform/gfx/graphics.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace gfx {
namespace {

using test::EveryPixel;
using test::Hex;
using test::kWhite;

constexpr ARGB kBrush = 0xFF102030;                  // red 0x10, green 0x20, blue 0x30
constexpr COLORREF kBrushRef = RGB(0x10, 0x20, 0x30);

Bitmap Canvas(int size, COLORREF back)
{
    Bitmap b(size, size);
    b.fill(back);
    return b;
}

struct PieSpec {
    float x, y, w, h, start, sweep;
};

// Whether a point (in pixel-centre coordinates) lies in the pie, by the pie's own definition.
bool InPie(PieSpec const& p, double px, double py)
{
    double const rx = p.w / 2, ry = p.h / 2;
    double const dx = px - (p.x + rx), dy = py - (p.y + ry);
    if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1)
        return false;
    double const lo = std::min<double>(p.start, p.start + p.sweep);
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    angle = lo + std::fmod(std::fmod(angle - lo, 360) + 360, 360);
    return angle <= lo + std::fabs(p.sweep);
}

// Membership is certain when the pixel's centre and the points around it up to reach, steps to a
// side (a grid finer than the thinnest sliver), agree.
std::optional<bool> ClearlyInPie(PieSpec const& p, int x, int y, double reach = 0.7, int steps = 1)
{
    bool const centre = InPie(p, x, y);
    for (int j = -steps; j <= steps; ++j)
        for (int i = -steps; i <= steps; ++i)
            if (InPie(p, x + i * reach / steps, y + j * reach / steps) != centre)
                return std::nullopt;
    return centre;
}

// cairo's own edge pixels: a pixel belongs to an aliased shape exactly when its centre is inside,
// and arcs are true curves; GDI+ flattens arcs to chords and fills by its own rules (under Wine
// a border pixel may land either way), see GdiplusPixels below.
TEST(CairoPixels, AliasedPiesAreExactlyTheBrushAndCoverTheirSector)
{
    PieSpec const cases[] = {
        {0, 0, 148, 148, 0, 1.40625f},             // a sliver of the palette's outer ring
        {0, 0, 148, 148, 45 * 1.40625f, 1.40625f},
        {30, 30, 88, 88, -22.5f, 22.5f},           // the middle ring's first sector, before 0
        {60, 60, 28, 28, 315, 45},                 // the inner disc's last
        {10, 20, 120, 60, 30, 100},                // an ellipse: angles are true directions
        {0, 0, 148, 148, 350, 40},                 // across 360
        {5, 5, 140, 140, 200, -90},                // a negative sweep goes counter-clockwise
        {0, 0, 148, 148, 0, 360},                  // the whole disc
    };
    int n = 0;
    for (PieSpec const& p : cases) {
        std::string const name = "pie_" + std::to_string(n++);
        Bitmap b = Canvas(150, kWhite);
        Dc dc(b);
        Graphics g(dc);
        g.fill_pie(SolidBrush(kBrush), p.x, p.y, p.w, p.h, p.start, p.sweep);

        int painted = 0;
        EXPECT_TRUE(EveryPixel(b, name, [&](int x, int y, COLORREF c) -> std::string {
            if (c != kBrushRef && c != kWhite)
                return "the brush colour or untouched";
            painted += c == kBrushRef;
            std::optional<bool> const in = ClearlyInPie(p, x, y);
            if (in && *in != (c == kBrushRef))
                return *in ? "inside the sector" : "outside the sector";
            return "";
        }));
        // The sector's area, counted on a fine grid, against the painted pixels: they may differ
        // by half a pixel along the border (a border through a row of pixel centres takes the
        // whole row or none of it), while a shape a pixel too big all round misses by its perimeter.
        double area = 0;
        for (double y = -0.375; y < 150; y += 0.25)
            for (double x = -0.375; x < 150; x += 0.25)
                area += InPie(p, x, y) ? 1.0 / 16 : 0.0;
        double const r = std::max(p.w, p.h) / 2;
        double const perimeter = 2 * r + std::numbers::pi * (p.w + p.h) / 2 * std::min(360.0f, std::fabs(p.sweep)) / 360;
        EXPECT_NEAR(painted, area, perimeter / 2) << name;
    }
}

TEST(Graphics, ARingOfPiesLeavesNoHoles)
{
    // The palette's outer ring: 256 slivers that must meet without a gap.
    Bitmap b = Canvas(150, kWhite);
    Dc dc(b);
    Graphics g(dc);
    SolidBrush brush(0xFF000000);
    for (int i = 0; i < 256; ++i) {
        g.fill_pie(brush, 0, 0, 148, 148, float(i) * 1.40625f, 1.40625f);
        brush.set_color(0xFF000000u | uint32_t(i) * 0x010101u);
    }
    EXPECT_TRUE(EveryPixel(b, "pie_ring", [](int x, int y, COLORREF c) -> std::string {
        double const d = std::hypot(x - 74, y - 74);
        bool const grey = GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
        if (!grey)
            return "a grey";
        if (d < 73.3 && c == kWhite)
            return "a sector";
        if (d > 74.7 && c != kWhite)
            return "untouched";
        return "";
    }));
}

TEST(CairoPixels, TheCircleIn0_0_148_148IsCentredOnPixel74WithRadius74)
{
    Bitmap b = Canvas(150, kWhite);
    Dc dc(b);
    Graphics g(dc);
    g.fill_ellipse(SolidBrush(kBrush), 0, 0, 148, 148);
    EXPECT_TRUE(EveryPixel(b, "circle_148", [&](int x, int y, COLORREF c) -> std::string {
        // Column and row 149 are outside.
        if (x > 148 || y > 148)
            return c == kWhite ? "" : "untouched";
        // Mirror images through pixel 74 agree, except where a centre lies on the circle itself
        // and the rasteriser's tie rule decides.
        double const d = std::hypot(x - 74, y - 74);
        bool const on_circle = std::fabs(d - 74) < 0.15;
        if (!on_circle && (c != b.pixel(148 - x, y) || c != b.pixel(x, 148 - y) || c != b.pixel(y, x)))
            return "the same as its mirror images about pixel 74";
        if ((d < 73.5 && c != kBrushRef) || (d > 74.5 && c != kWhite))
            return d < 74 ? "inside" : "outside";
        return "";
    }));
    EXPECT_EQ(b.pixel(1, 74), kBrushRef);
    EXPECT_EQ(b.pixel(147, 74), kBrushRef);
}

// GDI+'s own edge pixels: arcs flattened to chords, filled by its own rules. Its pies are still
// only the brush, cover what lies well inside their sector and nothing well outside, and the
// circle in (0, 0, 148, 148) has radius 74 about pixel 74 to within a pixel.
TEST(GdiplusPixels, PiesCoverTheirSectorToWithinAPixelOrTwo)
{
    PieSpec const cases[] = {
        {0, 0, 148, 148, 0, 1.40625f}, {30, 30, 88, 88, -22.5f, 22.5f}, {10, 20, 120, 60, 30, 100},
        {0, 0, 148, 148, 350, 40},     {5, 5, 140, 140, 200, -90},      {0, 0, 148, 148, 0, 360},
    };
    int n = 0;
    for (bool smooth : {false, true})
        for (PieSpec const& p : cases) {
            Bitmap b = Canvas(150, kWhite);
            Dc dc(b);
            Graphics g(dc);
            if (smooth)
                g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.fill_pie(SolidBrush(kBrush), p.x, p.y, p.w, p.h, p.start, p.sweep);
            EXPECT_TRUE(EveryPixel(b, "gdiplus_pie_" + std::to_string(n++), [&](int x, int y, COLORREF c) -> std::string {
                std::optional<bool> const in = ClearlyInPie(p, x, y, 2.0, 6);
                if (!in)
                    return "";
                return c == (*in ? kBrushRef : kWhite) ? "" : *in ? "inside the sector" : "outside the sector";
            }));
        }
}

TEST(Graphics, AOnePixelLineOnIntegerCoordinatesCoversOneRowOrColumn)
{
    struct Case { float x1, y1, x2, y2; Rect solid; };   // solid: the pixels fully covered
    Case const cases[] = {
        {10, 74, 140, 74, {11, 74, 140, 75}},
        {74, 0, 74, 148, {74, 1, 75, 148}},
    };
    for (bool smooth : {true, false})
        for (Case const& c : cases) {
            Bitmap b = Canvas(150, RGB(0, 0, 0));
            Dc dc(b);
            Graphics g(dc);
            if (smooth)
                g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.draw_line(Pen(0xFFFFFFFF), c.x1, c.y1, c.x2, c.y2);
            Rect const line = c.solid;
            // The half-covered pixels at the two ends may take either part.
            Rect const ends = c.y1 == c.y2 ? Rect{line.left - 1, line.top, line.right + 1, line.bottom}
                                           : Rect{line.left, line.top - 1, line.right, line.bottom + 1};
            EXPECT_TRUE(EveryPixel(b, std::string("line_") + (smooth ? "aa_" : "") + std::to_string(int(c.x1)),
                                   [&](int x, int y, COLORREF px) -> std::string {
                                       if (line.contains({x, y}))
                                           return px == kWhite ? "" : "white";
                                       if (!ends.contains({x, y}))
                                           return px == 0 ? "" : "untouched";
                                       return "";
                                   }));
        }
}

// cairo anti-aliases; GDI+ under Wine never does, in any smoothing mode.
TEST(CairoPixels, AnAntiAliasedOutlineMixesThePenOnlyNearTheCircle)
{
    COLORREF const back = RGB(0, 0, 255);
    Bitmap b = Canvas(150, back);
    Dc dc(b);
    Graphics g(dc);
    g.set_smoothing_mode(SmoothingMode::AntiAlias);
    g.draw_ellipse(Pen(0xFFC0C0C0), 0, 0, 148, 148);
    int mixed = 0;
    EXPECT_TRUE(EveryPixel(b, "aa_outline", [&](int x, int y, COLORREF c) -> std::string {
        double const off = std::fabs(std::hypot(x - 74, y - 74) - 74);
        if (off > 1.5)
            return c == back ? "" : "untouched, far from the outline";
        // Every channel lies between the background's and the pen's: a blend, nothing else.
        bool const between = GetRValue(c) <= 0xC0 && GetGValue(c) <= 0xC0 && GetRValue(c) == GetGValue(c) &&
                             GetBValue(c) >= 0xC0;
        if (!between)
            return "a mix of the pen and the blue underneath";
        if (off < 0.2 && GetRValue(c) < 0x60)
            return "mostly the pen, on the outline";
        mixed += GetRValue(c) > 0 && GetRValue(c) < 0xC0;
        return "";
    }));
    EXPECT_GT(mixed, 100) << "an anti-aliased outline has partly covered pixels";
}

TEST(Graphics, AlphaBlendsWithTheBitmapUnderneath)
{
    Bitmap b = Canvas(20, RGB(0, 0, 0));
    Dc dc(b);
    Graphics g(dc);
    g.fill_ellipse(SolidBrush(0x80FF8000), 0, 0, 19, 19);    // half-transparent orange
    EXPECT_EQ(Hex(b.pixel(9, 9)), Hex(RGB(128, 64, 0)));
    g.fill_ellipse(SolidBrush(0x00FFFFFF), 0, 0, 19, 19);    // fully transparent: no change
    EXPECT_EQ(Hex(b.pixel(9, 9)), Hex(RGB(128, 64, 0)));
}

TEST(Graphics, DrawsThroughAShiftedOriginAndStopsAtTheClip)
{
    // The pie drawn at origin (0, 0) of its own bitmap is the reference.
    Bitmap reference = Canvas(40, kWhite);
    {
        Dc dc(reference);
        Graphics g(dc);
        g.fill_pie(SolidBrush(kBrush), 2, 3, 30, 30, 100, 200);
        g.set_smoothing_mode(SmoothingMode::AntiAlias);
        g.draw_ellipse(Pen(0xFF0000FF), 2, 3, 30, 30);
    }
    Point const origin{20, 10};
    Rect const clip{25, 12, 60, 36};
    Bitmap b = Canvas(70, kWhite);
    Dc dc(b, {0, 0}, clip);
    Point previous;
    OffsetViewportOrgEx(dc, origin.x, origin.y, &previous);
    Graphics g(dc);
    g.fill_pie(SolidBrush(kBrush), 2, 3, 30, 30, 100, 200);
    g.set_smoothing_mode(SmoothingMode::AntiAlias);
    g.draw_ellipse(Pen(0xFF0000FF), 2, 3, 30, 30);
    EXPECT_TRUE(EveryPixel(b, "shifted_pie", [&](int x, int y, COLORREF c) -> std::string {
        COLORREF const want = clip.contains({x, y}) ? reference.pixel(x - origin.x, y - origin.y) : kWhite;
        // Curves are flattened where they land in the bitmap, so anti-aliased coverage may come
        // out a few steps apart elsewhere.
        auto const near = [](int a, int b) { return std::abs(a - b) <= 3; };
        return near(GetRValue(c), GetRValue(want)) && near(GetGValue(c), GetGValue(want)) &&
                       near(GetBValue(c), GetBValue(want))
                   ? ""
                   : Hex(want);
    }));
}

TEST(Graphics, EmptyAndNonsenseShapesDrawNothing)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    Bitmap b = Canvas(50, kWhite);
    Bitmap const before = b;
    Dc dc(b);
    for (SmoothingMode mode : {SmoothingMode::Default, SmoothingMode::AntiAlias}) {
        Graphics g(dc);
        g.set_smoothing_mode(mode);
        SolidBrush const brush(kBrush);
        Pen const pen(kBrush);
        g.fill_pie(brush, 10, 10, 0, 20, 0, 90);
        g.fill_pie(brush, 10, 10, 20, -5, 0, 90);
        g.fill_pie(brush, 10, 10, 20, 20, 0, 0);
        g.fill_pie(brush, nan, 10, 20, 20, 0, 90);
        g.fill_pie(brush, 10, 10, 20, 20, inf, 90);
        g.fill_ellipse(brush, 10, 10, -1, -1);
        g.draw_ellipse(pen, 73, 73, 0, 0);                 // the marker's ring at saturation 0
        g.draw_ellipse(pen, 10, 10, -4, 8);
        g.draw_line(pen, 5, 5, 5, 5);
        g.draw_line(pen, nan, 5, 20, 20);
        g.fill_pie(brush, 1e9f, 1e9f, 20, 20, 0, 90);       // far outside
    }
    EXPECT_EQ(b, before);
    // Nowhere to draw: a Dc without a bitmap, and one whose clip is empty.
    Dc none;
    Graphics(none).fill_ellipse(SolidBrush(kBrush), 0, 0, 10, 10);
    Dc clipped(b, {0, 0}, {5, 5, 5, 5});
    Bitmap const drawn = b;
    Graphics(clipped).fill_ellipse(SolidBrush(0xFF00FF00), 0, 0, 40, 40);
    EXPECT_EQ(b, drawn);
}

}
}
