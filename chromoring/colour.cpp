#include "chromoring/colour.h"

#include "platform/base/arith.h"

#include <cmath>

namespace chromoring {

void HSVToRGB(double hue, double saturation, double value, double& red, double& green, double& blue)
{
    if (saturation == 0) {
        if (IsNaN(hue))
            red = green = blue = value;
        return;   // a grey with a defined hue is the caller's mistake: the outputs stay as they were
    }
    double const x = (hue == 360 ? 0.0 : hue) / 60;
    // Kept as a double: an undefined or huge hue must fall outside the sextants, not overflow an int.
    double const i = std::trunc(x);
    if (!(i >= 0 && i < 6))
        return;
    double const f = x - i;
    double const p = value * (1 - saturation);
    double const q = value * (1 - saturation * f);
    double const t = value * (1 - saturation * (1 - f));
    switch (int(i)) {
    case 0: red = value; green = t; blue = p; break;
    case 1: red = q; green = value; blue = p; break;
    case 2: red = p; green = value; blue = t; break;
    case 3: red = p; green = q; blue = value; break;
    case 4: red = t; green = p; blue = value; break;
    default: red = value; green = p; blue = q; break;
    }
}

COLORREF HSVToColor(int32_t hue, int32_t saturation, int32_t brightness)
{
    double const s = saturation / 255.0;
    double const h = saturation == 0 ? UndefinedHue : double(hue);
    double red = 0, green = 0, blue = 0;   // stays black when the hue lies outside the circle
    HSVToRGB(h, s, brightness / 255.0, red, green, blue);
    // Composed as the plain sum red + 256 green + 65536 blue, in wrapping arithmetic.
    return COLORREF(base::Round(red * 255)) + 256u * COLORREF(base::Round(green * 255))
         + 65536u * COLORREF(base::Round(blue * 255));
}

uint32_t ColorToARGB(COLORREF colour, uint8_t alpha)
{
    return uint32_t(alpha) << 24 | uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8
         | uint32_t(GetBValue(colour));
}

std::string ColorToHex(COLORREF colour)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(6, '0');
    for (int k = 5; k >= 0; --k, colour >>= 4)
        text[size_t(k)] = Digits[colour & 0xF];
    return text;
}

}
