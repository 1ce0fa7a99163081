// The two discs as bitmaps: the wheel's pixels, the palette's sectors and the parent's
// background under both.

#include "chromoring/colour.h"
#include "chromoring/palette.h"
#include "chromoring/parent_background.h"
#include "chromoring/wheel.h"
#include "platform/base/arith.h"
#include "tests/chromoring/circle_fixture.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace chromoring::test {
namespace {

using gfx::test::EveryPixel;
using gfx::test::Hex;

class DiscTest : public HeadlessTest {
protected:
    DiscTest()
    {
        control = ui::CreateWindowEx(0, "window", "", ui::WS_CHILD | ui::WS_VISIBLE, Rect::from_size(15, 15, 150, 150),
                                     main);
    }

    // The parent paints its client area as a pattern from x = 100 on, over its white background.
    void pattern_parent()
    {
        probe(main).on_message = [](ui::Window&, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (msg == ui::WM_PRINTCLIENT || msg == ui::WM_PAINT)
                if (gfx::Dc* dc = ui::DcFromWParam(wp))
                    for (int y = 0; y < 215; ++y)
                        for (int x = 100; x < 256; ++x)
                            dc->set_pixel(x, y, RGB(uint8_t(x), uint8_t(y), 50));
            return std::nullopt;
        };
    }

    // What the parent shows at its client position (x, y).
    static COLORREF parent_at(int x, int y) { return x >= 100 ? RGB(uint8_t(x), uint8_t(y), 50) : kWhite; }

    ui::Window* control = nullptr;
    WheelTable table;   // refitted by each new side
};

// The wheel's pixel by its definition, for a whole-disc comparison.
COLORREF ReferenceWheel(int side, int x, int y, int brightness)
{
    int const r = (side - 1) / 2;
    int const dx = x - r, dy = y - r;
    double const s = std::sqrt(double(dx * dx + dy * dy)) * 255 / r;
    double const deg = (std::atan2(double(dx), double(dy)) / std::numbers::pi + 1) * 180;
    int hue = int(std::nearbyint(deg)) + 90;
    if (hue > 360)
        hue -= 360;
    uint8_t px[3];
    HSVToPixel(hue, int(std::nearbyint(s)), brightness, px);
    return RGB(px[2], px[1], px[0]);
}

bool InDisc(int side, int x, int y)
{
    int const r = (side - 1) / 2;
    return (x - r) * (x - r) + (y - r) * (y - r) <= r * r;
}

// The raster worked out pixel by pixel, a square root and an arctangent each, over a bitmap
// whose other pixels stay.
void PlainRaster(gfx::Bitmap& bitmap, int brightness)
{
    int const side = bitmap.width();
    if ((side - 1) / 2 == 0) {
        uint8_t* centre = bitmap.row(0);
        HSVToPixel(360, 0, brightness, centre);
        return;
    }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (InDisc(side, x, y))
                bitmap.set_pixel(x, y, ReferenceWheel(side, x, y, brightness));
}

TEST(WheelTable, GivesThePlainRasterAtEveryBrightness)
{
    WheelTable table;   // one table through every side: each new side refits it
    for (int side : {150, 151, 40, 13, 3, 2, 1, 150}) {
        table.fit(side);
        gfx::Bitmap background(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                background.set_pixel(x, y, RGB(uint8_t(x), uint8_t(y), 50));
        for (int brightness = 0; brightness <= 255; ++brightness) {
            gfx::Bitmap want = background, got = background;
            PlainRaster(want, brightness);
            table.raster(got, brightness);
            ASSERT_TRUE(EveryPixel(got, "wheel_table_" + std::to_string(side), [&](int x, int y, COLORREF c) {
                return c == want.pixel(x, y) ? std::string() : Hex(want.pixel(x, y));
            })) << "side " << side << ", brightness " << brightness;
        }
    }
}

TEST_F(DiscTest, WheelPixelsAtRimAxesCentreAndTies)
{
    struct Case {
        int x, y, brightness;
        Rgb colour;
    };
    Case const cases[] = {
        {74, 74, 255, {255, 255, 255}},   // the centre: grey at the brightness
        {74, 74, 128, {128, 128, 128}},
        {74, 74, 0, {0, 0, 0}},
        {148, 74, 255, {255, 0, 0}},      // right rim: hue 360
        {74, 0, 255, {128, 255, 0}},      // top rim: hue 90
        {74, 0, 128, {64, 128, 0}},
        {0, 74, 255, {0, 255, 255}},      // left rim: hue 180
        {74, 148, 255, {128, 0, 255}},    // bottom rim: hue 270
        {126, 22, 255, {255, 192, 2}},    // hue 45, saturation 253
        {111, 74, 255, {255, 127, 127}},  // distance 37: saturation 128 from 127.5
        {148, 74, 0, {0, 0, 0}},
    };
    for (int brightness : {255, 128, 0}) {
        std::unique_ptr<gfx::Bitmap> wheel = RenderWheel(control, table, 150, brightness);
        ASSERT_EQ(wheel->size(), (base::Size{150, 150}));
        for (Case const& c : cases) {
            if (c.brightness == brightness) {
                EXPECT_EQ(Channels(wheel->pixel(c.x, c.y)), c.colour) << "(" << c.x << ", " << c.y << ") at " << brightness;
            }
        }
    }

    // Radius 6: the pixel at distance 1 has 255 / 6 = 42.5, which goes to the even 42.
    gfx::Bitmap small(13, 13);
    table.fit(13);
    table.raster(small, 255);
    EXPECT_EQ(Channels(small.pixel(7, 6)), (Rgb{255, 213, 213}));
}

TEST_F(DiscTest, EveryWheelPixelAndTheBackgroundAroundIt)
{
    pattern_parent();
    for (int side : {150, 151, 40}) {
        int const brightness = side == 40 ? 0 : 200;
        std::unique_ptr<gfx::Bitmap> wheel = RenderWheel(control, table, side, brightness);
        std::string const name = "wheel_" + std::to_string(side);
        EXPECT_TRUE(EveryPixel(*wheel, name, [&](int x, int y, COLORREF c) -> std::string {
            COLORREF const want = InDisc(side, x, y) ? ReferenceWheel(side, x, y, brightness) : parent_at(15 + x, 15 + y);
            return c == want ? "" : Hex(want);
        }));
    }
    // For an even side the last column and row are background only.
    std::unique_ptr<gfx::Bitmap> wheel = RenderWheel(control, table, 150, 255);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(wheel->pixel(149, i), parent_at(164, 15 + i)) << "column 149, row " << i;
        EXPECT_EQ(wheel->pixel(i, 149), parent_at(15 + i, 164)) << "row 149, column " << i;
    }
}

TEST_F(DiscTest, BackgroundComesFromBothMessagesThroughTheShiftedOrigin)
{
    struct Seen {
        UINT msg;
        LPARAM lparam;
        base::Point origin;
    };
    std::vector<Seen> seen;
    probe(main).on_message = [&](ui::Window&, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == ui::WM_ERASEBKGND || msg == ui::WM_PRINTCLIENT)
            seen.push_back({msg, lp, ui::DcFromWParam(wp)->origin()});
        return std::nullopt;
    };
    gfx::Bitmap bitmap(150, 150);
    gfx::Dc dc(bitmap, {3, 4}, bitmap.bounds());
    CopyParentBackground(control, dc);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, ui::WM_ERASEBKGND);
    EXPECT_EQ(seen[1].msg, ui::WM_PRINTCLIENT);
    EXPECT_EQ(seen[1].lparam, ui::PRF_CLIENT);
    for (Seen const& s : seen)
        EXPECT_EQ(s.origin, (base::Point{3 - 15, 4 - 15}));
    EXPECT_EQ(dc.origin(), (base::Point{3, 4}));
}

TEST_F(DiscTest, AParentThatFailsToPaintLeavesWhatItDrew)
{
    // The parent erases, then throws while it paints its client area.
    probe(main).on_message = [](ui::Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == ui::WM_PRINTCLIENT)
            throw std::runtime_error("the parent cannot paint");
        return std::nullopt;
    };
    std::unique_ptr<gfx::Bitmap> wheel;
    ASSERT_NO_THROW(wheel = RenderWheel(control, table, 150, 255));
    EXPECT_EQ(wheel->pixel(0, 0), kWhite);                         // erased before the failure
    EXPECT_EQ(Channels(wheel->pixel(148, 74)), (Rgb{255, 0, 0}));  // the disc is filled all the same

    // The palette's background step lets the failure through, with the origin put back.
    gfx::Bitmap palette(150, 150);
    gfx::Dc dc(palette);
    EXPECT_THROW(PaintParentBackground(control, dc), std::runtime_error);
    EXPECT_EQ(dc.origin(), (base::Point{0, 0}));
    EXPECT_THROW(RenderPalette(control, palette, 150, kSilver), std::runtime_error);
}

TEST_F(DiscTest, TinyWheelsNeitherDivideByZeroNorCrash)
{
    EXPECT_TRUE(RenderWheel(control, table, 0, 255)->empty());
    EXPECT_TRUE(RenderWheel(control, table, -3, 255)->empty());
    // Radius 0: the one centre pixel is grey at the brightness.
    EXPECT_EQ(Channels(RenderWheel(control, table, 1, 77)->pixel(0, 0)), (Rgb{77, 77, 77}));
    std::unique_ptr<gfx::Bitmap> two = RenderWheel(control, table, 2, 77);
    EXPECT_EQ(Channels(two->pixel(0, 0)), (Rgb{77, 77, 77}));
    EXPECT_EQ(two->pixel(1, 0), kWhite);
    EXPECT_EQ(two->pixel(1, 1), kWhite);
    // Radius 1: the centre and its four neighbours at full saturation.
    std::unique_ptr<gfx::Bitmap> three = RenderWheel(nullptr, table, 3, 255);   // no control: no background
    EXPECT_EQ(Channels(three->pixel(1, 1)), (Rgb{255, 255, 255}));
    EXPECT_EQ(Channels(three->pixel(2, 1)), (Rgb{255, 0, 0}));
    EXPECT_EQ(Channels(three->pixel(0, 0)), (Rgb{0, 0, 0}));
}

// ---- the palette -------------------------------------------------------------------------------

struct PaletteGeometry {
    double cx, r_outer, r_middle, r_inner;
};

PaletteGeometry GeometryOf(int diameter)
{
    double const c = (diameter - 2) / 2.0;
    return {c, c, c - 30, c - 60};
}

// The grey of a ring's sector at a direction clockwise from the right, in degrees, and how far
// in degrees the direction lies from that sector's nearer border.
struct Sector {
    int grey;
    double margin;
};

Sector SectorAt(double first_start, double sweep, int pies, int first_grey, int step, double angle)
{
    double const turns = (angle - first_start) / sweep;
    int k = int(std::floor(turns));
    double const into = turns - k;
    k = ((k % pies) + pies) % pies;
    int const grey = k == 0 ? first_grey : step * (k - 1);
    return {grey, std::min(into, 1 - into) * sweep};
}

// The exact grey a pixel must have, or -1 where a border or the outline makes it uncertain.
int ExpectedPaletteGrey(int diameter, int x, int y)
{
    PaletteGeometry const g = GeometryOf(diameter);
    double const dx = x - g.cx, dy = y - g.cx;
    double const dist = std::hypot(dx, dy);
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    auto near = [&](double radius) { return radius > 0 && std::fabs(dist - radius) < 0.1; };
    if (dist > g.r_outer - 1.5 || near(g.r_middle) || near(g.r_inner))
        return -1;
    Sector s;
    if (g.r_inner > 0 && dist < g.r_inner)
        s = SectorAt(-45, 45, 8, 240, 32, angle);
    else if (g.r_middle > 0 && dist < g.r_middle)
        s = SectorAt(-22.5, 22.5, 16, 255, 16, angle);
    else
        s = SectorAt(0, 1.40625, 256, 0, 1, angle);
    double const away = dist * std::sin(s.margin * std::numbers::pi / 180);   // pixels off the border
    return away > 0.1 ? s.grey : -1;
}

// Exact greys up to a tenth of a pixel from each border: cairo's arcs; GDI+ under Wine flattens
// the slivers' arcs and fills by its own rules, a pixel or so off near the rim.
using DiscCairoPixels = DiscTest;

TEST_F(DiscCairoPixels, PaletteSectorsAreExactGreysInTheirOrder)
{
    pattern_parent();
    for (int diameter : {150, 100, 50}) {
        gfx::Bitmap palette(diameter, diameter);
        RenderPalette(control, palette, diameter, kSilver);
        std::string const name = "palette_" + std::to_string(diameter);
        PaletteGeometry const g = GeometryOf(diameter);
        int checked = 0;
        EXPECT_TRUE(EveryPixel(palette, name, [&](int x, int y, COLORREF c) -> std::string {
            if (std::hypot(x - g.cx, y - g.cx) > g.r_outer + 1.5)
                return c == parent_at(15 + x, 15 + y) ? "" : "the parent's " + Hex(parent_at(15 + x, 15 + y));
            int const grey = ExpectedPaletteGrey(diameter, x, y);
            if (grey < 0)
                return "";
            ++checked;
            COLORREF const want = RGB(uint8_t(grey), uint8_t(grey), uint8_t(grey));
            return c == want ? "" : "grey " + std::to_string(grey);
        }));
        EXPECT_GT(checked, diameter * diameter / 5) << name;   // most of the disc is away from borders
    }
}

TEST_F(DiscTest, PalettePixelsOfTheTableAndTheGreysThatNeverOccur)
{
    gfx::Bitmap palette(150, 150);
    RenderPalette(control, palette, 150, kSilver);
    struct Case {
        int x, y, grey;
    };
    Case const cases[] = {
        {79, 76, 0}, {79, 72, 240},                          // inner
        {110, 79, 0}, {110, 69, 255},                        // middle
        {139, 78, 1}, {139, 70, 252}, {116, 117, 31},        // outer
        {70, 139, 65}, {9, 70, 129}, {70, 9, 188},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Channels(palette.pixel(c.x, c.y)), (Rgb{c.grey, c.grey, c.grey})) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(palette.pixel(0, 0), kWhite);
    EXPECT_EQ(palette.pixel(149, 149), kWhite);

    // Each ring's missing grey: nowhere inside that ring, away from the outline.
    struct Missing {
        double from, to;
        int grey;
    };
    for (Missing const m : {Missing{44.5, 72.0, 255}, Missing{14.5, 43.5, 240}, Missing{0, 13.5, 224}})
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x) {
                double const dist = std::hypot(x - 74, y - 74);
                if (dist >= m.from && dist <= m.to) {
                    ASSERT_NE(palette.pixel(x, y), RGB(uint8_t(m.grey), uint8_t(m.grey), uint8_t(m.grey)))
                        << "(" << x << ", " << y << ")";
                }
            }

    // The outline mixes the ring colour into what lies under it: silver over white is left alone.
    EXPECT_EQ(Channels(palette.pixel(74, 148)), (Rgb{0xC0, 0xC0, 0xC0}));
}

TEST_F(DiscTest, PaletteOfNoSizeDrawsNothing)
{
    for (int diameter : {0, 1, 2, 3}) {
        gfx::Bitmap palette(diameter, diameter);
        RenderPalette(control, palette, diameter, kSilver);
        for (int y = 0; y < diameter; ++y)
            for (int x = 0; x < diameter; ++x)
                EXPECT_NE(palette.pixel(x, y), kBlack) << diameter;   // no sector of size 0 or less shows
    }
}

}
}
