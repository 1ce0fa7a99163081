#pragma once
// The colour circle's conversions between hue-saturation-value, pixels, COLORREF, ARGB and text.
// None keeps state; all may be called at any time.

#include "platform/base/types.h"

#include <bit>
#include <cstdint>
#include <string>

namespace chromoring {

// The absence of a hue: a quiet NaN with the sign clear and every exponent and mantissa bit set.
inline constexpr double UndefinedHue = std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF});

// True for any NaN, UndefinedHue among them: exponent bits all ones and mantissa not zero.
// Decided by the bits, because a NaN never compares equal to anything.
constexpr bool IsNaN(double v)
{
    uint64_t const bits = std::bit_cast<uint64_t>(v);
    uint64_t const exponent = 0x7FF0000000000000;
    uint64_t const mantissa = 0x000FFFFFFFFFFFFF;
    return (bits & exponent) == exponent && (bits & mantissa) != 0;
}

// The amounts a pixel's channels take, by sextant: the value, p (the value less its share of the
// saturation), q and t (less the share that grows or shrinks across the sextant), or nothing.
enum SextantAmount : uint8_t { AmountV, AmountP, AmountQ, AmountT, AmountBlack };
inline constexpr uint8_t SextantChannels[7][3] = {   // red, green, blue for each sextant
    {AmountV, AmountT, AmountP}, {AmountQ, AmountV, AmountP}, {AmountP, AmountV, AmountT},
    {AmountP, AmountQ, AmountV}, {AmountT, AmountP, AmountV}, {AmountV, AmountP, AmountQ},
    {AmountBlack, AmountBlack, AmountBlack},          // beyond the last sextant
};

// Integer hue (degrees; 0 and 360 are both red), saturation and value (0..255) to one 24-bit
// pixel, written as blue, green, red. Integer arithmetic only: the amounts taken off the value
// are truncated. A saturation of 0 gives grey `value` for any hue; a hue above 360, or of -60 or
// less, with colour in it gives black (the sextant is the quotient truncated toward zero, so
// -59..-1 still count as the first). Saturation and value must lie in 0..255; the hue may be
// any number.
// Inlined where it is called for many pixels, and picks the channels through a table instead
// of branching on the sextant.
inline void HSVToPixel(int32_t hue, int32_t saturation, int32_t value, uint8_t* pixel)
{
    int32_t const h = hue == 360 ? 0 : hue;
    int32_t const f = h % 60;
    int32_t const vs = value * saturation;
    int32_t const amounts[5] = {
        value,
        value - vs / 255,
        value - vs * f / 15300,                   // 15300 = 60 * 255
        value - vs * (60 - f) / 15300,
        0,
    };
    uint32_t const sextant = uint32_t(h / 60);   // a negative quotient wraps past the last row
    // Without saturation p, q and t all equal the value, so the first row gives the grey.
    uint32_t const row = saturation == 0 ? 0u : (sextant < 6u ? sextant : 6u);
    uint8_t const* channel = SextantChannels[row];
    pixel[0] = uint8_t(amounts[channel[2]]);
    pixel[1] = uint8_t(amounts[channel[1]]);
    pixel[2] = uint8_t(amounts[channel[0]]);
}

// Floating hue (degrees, or UndefinedHue), saturation and value (0..1) to red, green and blue
// fractions. With saturation 0 the colour is grey `value` only when the hue is undefined; a
// defined hue then leaves all three outputs as they were, as does a hue beyond the six sextants
// (above 360, or -60 and less: the sextant is hue / 60 truncated toward zero).
void HSVToRGB(double hue, double saturation, double value, double& red, double& green, double& blue);

// The component's Hue (0..360), Saturation and Brightness (0..255) to the colour a pick reports.
// Rounds each finished channel to the nearest byte, ties to even, so it may differ by one from
// the HSVToPixel pixel at the same place. A hue beyond the sextants with colour in it gives black.
COLORREF HSVToColor(int32_t hue, int32_t saturation, int32_t brightness);

// A plain colour and an alpha to the ARGB value the drawing layer takes; the colour's top byte
// is ignored.
uint32_t ColorToARGB(COLORREF colour, uint8_t alpha);

// Six upper-case hexadecimal digits, blue pair first: the low 24 bits of the COLORREF written as a
// number, so pure red reads "0000FF".
std::string ColorToHex(COLORREF colour);

}
