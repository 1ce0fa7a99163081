// The selection marker: its geometry, and which pixels of the frame it colours in each mode.

#include "chromoring/marker.h"
#include "platform/gfx/syscolor.h"
#include "tests/chromoring/circle_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace chromoring::test {
namespace {

using gfx::test::SaveArtefact;

constexpr int R = 74;
constexpr MarkerColours kColours{kSilver, kGrey, RGB(255, 0, 0)};

TEST(Marker, SaturationRingRectanglesAndTheirOddAndEvenPlacement)
{
    struct Case {
        int saturation;
        RingBox box;
    };
    Case const cases[] = {
        {0, {73, 73, 0, 0}},
        {100, {45, 45, 58, 58}},     // q 29, odd: centred on (74, 74)
        {110, {41, 41, 64, 64}},     // q 32, even: centred on (73, 73)
        {128, {37, 37, 74, 74}},     // q 37 from 37.14
        {255, {-1, -1, 148, 148}},
        {3, {73, 73, 2, 2}},         // q 1 from 0.87: halves and more go up
    };
    for (Case const& c : cases)
        EXPECT_EQ(SaturationRing(R, c.saturation), c.box) << "saturation " << c.saturation;
}

TEST(Marker, HueLineEnds)
{
    struct Case {
        int hue;
        int x, y;
    };
    Case const cases[] = {
        {90, 74, 0}, {180, 0, 74}, {270, 74, 148}, {360, 148, 74}, {0, 148, 74}, {45, 126, 22}, {135, 22, 22},
        {338, 143, 102},
    };
    for (Case const& c : cases) {
        std::optional<base::Point> const end = HueLineEnd(R, c.hue);
        ASSERT_TRUE(end) << c.hue;
        EXPECT_EQ(*end, (base::Point{c.x, c.y})) << "hue " << c.hue;
    }
    EXPECT_FALSE(HueLineEnd(R, 361));
    EXPECT_FALSE(HueLineEnd(R, -1));
}

// How a pixel of the marker over black looks: black (untouched), or a shade of one pen colour.
enum class Ink { None, Silver, Grey, Red };

Ink InkOf(COLORREF c)
{
    Rgb const p = Channels(c);
    if (p == Rgb{0, 0, 0})
        return Ink::None;
    if (p.green == 0 && p.blue == 0)
        return Ink::Red;
    if (p.red == p.green && p.green == p.blue)
        return p.red * 0x80 > 0xC0 * 0x60 ? Ink::Silver : Ink::Grey;   // full-coverage shades only
    return Ink::None;
}

struct Probe {
    int x, y;
    Ink ink;
};

struct MarkerCase {
    std::string name;
    bool palette_mode;
    int hue, saturation;
    std::vector<Probe> probes;
};

// The probes lie where cairo's anti-aliased pens give full coverage; GDI+ under Wine draws
// aliased lines whose end and edge pixels fall elsewhere.
TEST(MarkerCairoPixels, PixelsOfTheOutlineRingAndHueLineInBothModes)
{
    MarkerCase const cases[] = {
        {"wheel_start", false, 180, 128,
         {{0, 74, Ink::Silver}, {74, 148, Ink::Silver},    // the outline
          {37, 74, Ink::Grey}, {111, 74, Ink::Grey},       // the ring of radius 37 about (74, 74)
          {20, 74, Ink::Grey}, {60, 74, Ink::Grey},        // the line toward the left
          {100, 74, Ink::None}, {74, 20, Ink::None}}},
        {"wheel_up", false, 90, 255, {{74, 10, Ink::Grey}, {74, 70, Ink::Grey}, {10, 74, Ink::None}}},
        {"wheel_even_ring", false, 270, 110,
         {{41, 73, Ink::Grey}, {105, 73, Ink::Grey}, {106, 74, Ink::None}, {74, 130, Ink::Grey}}},
        {"wheel_no_saturation", false, 90, 0,
         {{0, 74, Ink::Silver}, {74, 10, Ink::None}, {74, 70, Ink::None}, {74, 74, Ink::None}}},
        {"wheel_hue_361", false, 361, 200, {{0, 74, Ink::Silver}, {148, 74, Ink::Silver}, {74, 74, Ink::None}}},
        {"palette", true, 45, 255,
         {{0, 74, Ink::Silver}, {74, 0, Ink::Silver}, {100, 48, Ink::Red}, {120, 28, Ink::Red}, {48, 100, Ink::None}}},
        {"palette_no_saturation", true, 180, 0, {{20, 74, Ink::None}}},
    };
    for (MarkerCase const& c : cases) {
        gfx::Bitmap frame(150, 150);
        DrawMarker(frame, kColours, c.palette_mode, R, c.hue, c.saturation);
        for (Probe const& p : c.probes) {
            if (InkOf(frame.pixel(p.x, p.y)) != p.ink) {
                ADD_FAILURE() << c.name << ": pixel (" << p.x << ", " << p.y << ") is "
                              << gfx::test::Hex(frame.pixel(p.x, p.y)) << "; render saved as "
                              << SaveArtefact(frame, "marker_" + c.name);
            }
        }
    }
}

TEST(MarkerCairoPixels, TheHueLineRunsFromTheCentreToItsEnd)
{
    for (int hue : {1, 45, 100, 135, 200, 338}) {
        gfx::Bitmap frame(150, 150);
        DrawMarker(frame, kColours, false, R, hue, 255);
        base::Point const end = *HueLineEnd(R, hue);
        // Every point along the line, a pixel at a time, lands on a pixel the pen coloured.
        for (int i = 8; i <= 66; ++i) {
            double const t = i / 74.0;
            int const x = int(std::lround(R + t * (end.x - R)));
            int const y = int(std::lround(R + t * (end.y - R)));
            if (Channels(frame.pixel(x, y)) == Rgb{0, 0, 0}) {
                ADD_FAILURE() << "hue " << hue << ": (" << x << ", " << y << ") untouched; render saved as "
                              << SaveArtefact(frame, "marker_line_" + std::to_string(hue));
                break;
            }
        }
    }
}

TEST(Marker, SystemColoursAreResolvedExceptThePaletteMarkerColour)
{
    // The button face for the outline; for the palette line a value with the system-colour bit
    // whose low bytes are red: taken as it stands, it draws red.
    MarkerColours const colours{0xFF00000F, 0xFF000010, 0xFF0000FF};
    gfx::Bitmap frame(150, 150);
    DrawMarker(frame, colours, true, R, 180, 255);
    EXPECT_EQ(frame.pixel(74, 148), gfx::GetSysColor(15));
    EXPECT_EQ(Channels(frame.pixel(30, 74)), (Rgb{255, 0, 0}));

    gfx::Bitmap wheel(150, 150);
    DrawMarker(wheel, colours, false, R, 180, 255);
    EXPECT_EQ(wheel.pixel(30, 74), gfx::GetSysColor(16));
}

}
}
