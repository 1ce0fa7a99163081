#pragma once
// The colour circle's tests on the headless fixture: its colours, and the place of the circle on
// the white main window, a child at (15, 15), 150 by 150, as the program's main window has it.

#include "tests/headless/fixture.h"

namespace chromoring::test {

using base::Rect;
using headless::kFixedFrame;
using headless::kWhite;

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

struct Rgb {
    int red, green, blue;
    friend bool operator==(Rgb, Rgb) = default;
};

inline std::ostream& operator<<(std::ostream& out, Rgb c)
{
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

inline Rgb Channels(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

using HeadlessTest = headless::Fixture;


}
