#pragma once
// The colour circle's tests on the headless fixture: the place of the circle on
// the white main window, a child at (15, 15), 150 by 150, as the program's main window has it.

#include "tests/headless/fixture.h"

namespace chromoring::test {

using base::Rect;
using headless::kFixedFrame;
using headless::kWhite;

using gfx::test::kBlack;
using gfx::test::kGrey;
using gfx::test::kRed;
using gfx::test::kSilver;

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
