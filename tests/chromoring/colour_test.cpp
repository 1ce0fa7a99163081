#include "chromoring/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using chromoring::ColorToARGB;
using chromoring::ColorToHex;
using chromoring::HSVToColor;
using chromoring::HSVToPixel;
using chromoring::HSVToRGB;

struct Rgb {
    int red, green, blue;
    friend bool operator==(Rgb, Rgb) = default;
};

std::ostream& operator<<(std::ostream& out, Rgb c)
{
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

Rgb Pixel(int32_t hue, int32_t saturation, int32_t value)
{
    uint8_t px[3] = {0xAA, 0xAA, 0xAA};
    HSVToPixel(hue, saturation, value, px);
    return {px[2], px[1], px[0]};
}

Rgb Channels(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// The pixel rule read straight off its definition: one branch per sextant, each channel stored
// as its low byte.
Rgb ReferencePixel(int32_t h, int32_t s, int32_t v)
{
    auto low = [](Rgb c) { return Rgb{c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF}; };
    if (s == 0)
        return {v & 0xFF, v & 0xFF, v & 0xFF};
    if (h == 360)
        h = 0;
    int32_t const i = h / 60, f = h % 60;
    int32_t const p = v - (v * s) / 255;
    int32_t const q = v - (v * s * f) / 15300;
    int32_t const t = v - (v * s * (60 - f)) / 15300;
    switch (i) {
    case 0: return low({v, t, p});
    case 1: return low({q, v, p});
    case 2: return low({p, v, t});
    case 3: return low({p, q, v});
    case 4: return low({t, p, v});
    case 5: return low({v, p, q});
    default: return {0, 0, 0};
    }
}

// The colour rule worked in long double with every step rounded to double on its own, as the
// conversion's double arithmetic does; a fused multiply-add or a wider intermediate in the code
// under test shows up as a difference. Ties go to even through the default rounding mode.
Rgb ReferenceColor(int32_t hue, int32_t saturation, int32_t brightness)
{
    using L = long double;
    auto d = [](L v) { return double(v); };
    double const s = d(L(saturation) / 255), v = d(L(brightness) / 255);
    double channel[3] = {v, v, v};
    if (saturation != 0) {
        double const x = d(L(hue == 360 ? 0 : hue) / 60);
        int const i = int(x);
        double const f = d(L(x) - i);
        double const p = d(v * L(d(1 - L(s))));
        double const q = d(v * L(d(1 - L(d(s * L(f))))));
        double const t = d(v * L(d(1 - L(d(s * L(d(1 - L(f))))))));
        double const rows[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
        std::memcpy(channel, rows[i], sizeof channel);
    }
    auto byte = [&](double c) { return int(std::nearbyintl(L(d(c * L(255))))); };
    return {byte(channel[0]), byte(channel[1]), byte(channel[2])};
}

TEST(HSVToPixel, MatchesTheDefinitionOverTheWholeDomainAndBeyond)
{
    // Hues past both ends of the circle exercise the black row and negative remainders.
    for (int32_t v = 0; v <= 255; ++v)
        for (int32_t s = 0; s <= 255; ++s)
            for (int32_t h = -130; h <= 430; ++h) {
                Rgb const got = Pixel(h, s, v), want = ReferencePixel(h, s, v);
                if (got != want)
                    FAIL() << "hue " << h << " sat " << s << " value " << v << ": " << got << " want " << want;
            }
}

TEST(HSVToPixel, Examples)
{
    struct Case { int32_t h, s, v; Rgb want; };
    Case const cases[] = {
        {90, 255, 128, {64, 128, 0}},
        {45, 253, 255, {255, 192, 2}},
        {359, 255, 255, {255, 0, 5}},
        {200, 100, 50, {31, 44, 50}},
        {0, 5, 30, {30, 30, 30}},         // truncation keeps the small amounts off
        {400, 0, 77, {77, 77, 77}},       // no saturation: grey whatever the hue
        {-1000, 0, 300, {44, 44, 44}},    // ... even out of range, each channel its low byte
        {400, 1, 77, {0, 0, 0}},          // past the circle with colour in it: black
        {361, 255, 255, {0, 0, 0}},
        {360, 200, 180, {180, 39, 39}},   // 360 is red, like 0
        {0, 200, 180, {180, 39, 39}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Pixel(c.h, c.s, c.v), c.want) << "hue " << c.h << " sat " << c.s << " value " << c.v;

    uint8_t px[3];
    HSVToPixel(90, 255, 128, px);
    EXPECT_EQ(px[0], 0);     // memory order: blue, green, red
    EXPECT_EQ(px[1], 128);
    EXPECT_EQ(px[2], 64);
}

TEST(HSVToColor, MatchesDoubleArithmeticOverEveryHueAndSaturation)
{
    for (int32_t b : {0, 1, 75, 127, 128, 200, 254, 255})
        for (int32_t s = 0; s <= 255; ++s)
            for (int32_t h = 0; h <= 360; ++h) {
                Rgb const got = Channels(HSVToColor(h, s, b)), want = ReferenceColor(h, s, b);
                if (got != want)
                    FAIL() << "hue " << h << " sat " << s << " brightness " << b << ": " << got << " want " << want;
            }
}

TEST(HSVToColor, Examples)
{
    struct Case { int32_t h, s, b; Rgb want; };
    Case const cases[] = {
        {180, 128, 255, {127, 255, 255}},   // the component's start-up values
        {0, 5, 30, {30, 29, 29}},           // rounds where the pixel truncates
        {0, 255, 255, {255, 0, 0}},
        {240, 255, 255, {0, 0, 255}},
        // Products near a half, where a fused multiply-add rounds the other way.
        {21, 130, 255, {255, 171, 125}},
        {63, 190, 255, {245, 255, 65}},
        {126, 105, 255, {150, 255, 160}},
        {400, 10, 255, {0, 0, 0}},          // past the circle: nothing is converted
    };
    for (Case const& c : cases)
        EXPECT_EQ(Channels(HSVToColor(c.h, c.s, c.b)), c.want) << "hue " << c.h << " sat " << c.s << " b " << c.b;

    for (int32_t hue : {0, 90, 360, 999})
        for (int32_t b : {0, 75, 128, 255})
            EXPECT_EQ(HSVToColor(hue, 0, b), RGB(uint8_t(b), uint8_t(b), uint8_t(b))) << hue << " " << b;
    EXPECT_EQ(HSVToColor(0, 255, 255), 0x0000FFu);   // red lives in the low byte
}

TEST(HSVToRGB, GreyOnlyForTheUndefinedHue)
{
    double r = -1, g = -2, b = -3;
    HSVToRGB(120, 0, 0.5, r, g, b);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(g, -2);
    EXPECT_EQ(b, -3);

    HSVToRGB(chromoring::UndefinedHue, 0, 0.5, r, g, b);
    EXPECT_EQ(r, 0.5);
    EXPECT_EQ(g, 0.5);
    EXPECT_EQ(b, 0.5);
}

TEST(HSVToRGB, OutsideTheSextantsWritesNothing)
{
    for (double hue : {360.5, 1e300, -60.0, -1e300, chromoring::UndefinedHue, double(INFINITY)}) {
        double r = -1, g = -2, b = -3;
        HSVToRGB(hue, 0.5, 1, r, g, b);
        EXPECT_EQ(r, -1) << hue;
        EXPECT_EQ(g, -2) << hue;
        EXPECT_EQ(b, -3) << hue;
    }
    double r = 0, g = 0, b = 0;
    HSVToRGB(360, 1, 1, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(UndefinedHue, IsTheAllOnesNaNAndTheTestGoesByBits)
{
    EXPECT_EQ(std::bit_cast<uint64_t>(chromoring::UndefinedHue), 0x7FFFFFFFFFFFFFFFu);
    struct Case { uint64_t bits; bool nan; };
    Case const cases[] = {
        {0x7FFFFFFFFFFFFFFF, true},
        {0x7FF8000000000000, true},     // the usual quiet NaN
        {0x7FF0000000000001, true},     // signalling, smallest mantissa
        {0xFFF8000000000000, true},     // sign set
        {0x7FF0000000000000, false},    // infinity
        {0xFFF0000000000000, false},
        {0x000FFFFFFFFFFFFF, false},    // largest subnormal
        {0x4076800000000000, false},    // 360
        {0, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(chromoring::IsNaN(std::bit_cast<double>(c.bits)), c.nan) << std::hex << c.bits;
}

TEST(ColorToARGB, PutsAlphaOnTopAndRedBeforeBlue)
{
    EXPECT_EQ(ColorToARGB(RGB(0x12, 0x34, 0x56), 255), 0xFF123456u);
    EXPECT_EQ(ColorToARGB(0xAB563412, 255), 0xFF123456u);   // the colour's top byte is dropped
    EXPECT_EQ(ColorToARGB(RGB(255, 0, 0), 0x80), 0x80FF0000u);
    EXPECT_EQ(ColorToARGB(0, 0), 0u);
}

TEST(ColorToHex, BluePairFirstUpperCase)
{
    struct Case { COLORREF colour; char const* text; };
    Case const cases[] = {
        {RGB(0x12, 0x34, 0x56), "563412"},
        {RGB(255, 0, 0), "0000FF"},
        {RGB(0, 0, 255), "FF0000"},
        {RGB(255, 255, 255), "FFFFFF"},
        {RGB(0, 0, 0), "000000"},
        {RGB(0xAB, 0xCD, 0xEF), "EFCDAB"},
        {0xFF0A0B0C, "0A0B0C"},         // only the low 24 bits are written
    };
    for (Case const& c : cases)
        EXPECT_EQ(ColorToHex(c.colour), c.text) << std::hex << c.colour;
}

}
