#pragma once
// Pixel checks for render tests: the first pixel that breaks a rule is named, and the whole
// render is saved as a PNG among the test artefacts.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace gfx::test {

// The colours the tests paint and expect, named once for every layer's tests.
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 128, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kYellow = RGB(255, 255, 0);
inline constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);

inline std::string Hex(COLORREF c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

inline std::string SaveArtefact(Bitmap const& bitmap, std::string const& name)
{
    std::string const path = std::string(CHROMORING_ARTIFACTS) + "/" + name + ".png";
    return WritePng(bitmap, path) ? path : "(could not write " + path + ")";
}

// rule(x, y, colour) answers an empty text for a good pixel, otherwise what was expected.
template<class Rule>
::testing::AssertionResult EveryPixel(Bitmap const& bitmap, std::string const& name, Rule rule)
{
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            COLORREF const c = bitmap.pixel(x, y);
            std::string const expected = rule(x, y, c);
            if (!expected.empty())
                return ::testing::AssertionFailure()
                       << name << ": first bad pixel (" << x << ", " << y << ") is " << Hex(c) << ", expected "
                       << expected << "; render saved as " << SaveArtefact(bitmap, name);
        }
    return ::testing::AssertionSuccess();
}

}
