#pragma once
// The hue of a point around the disc's centre, one rule for the wheel's pixels and for a pick:
// the angle counter-clockwise on screen from the direction to the right, in whole degrees,
// 90 straight up, in 1..360 (straight right and the centre itself give 360).

#include <cstdint>

namespace chromoring {

// dx and dy are the point's offsets from the centre in screen pixels (dy grows downward). The
// angle is rounded as the arctangent in extended precision rounds to even, which is the
// nearest whole degree: no point of whole pixels lies on a half degree.
int32_t HueOf(int64_t dx, int64_t dy);

// The hue of the point (x, y) around the centre (R, R), as a pick takes it.
inline int32_t HueAt(int32_t x, int32_t y, int32_t R) { return HueOf(int64_t(x) - R, int64_t(y) - R); }

// The hue in two parts, for a whole disc of points: the point's angle folded into the first
// octant rounds to whole degrees the same way for all eight points that fold onto it. a and b
// are the larger and the smaller of |dx| and |dy|. Answers 0..45, or kUndecided for a point so
// near a half degree that only the arctangent can tell (HueOf then decides).
inline constexpr int32_t kUndecided = -1;
int32_t OctantDegrees(uint64_t a, uint64_t b);
// The hue of (dx, dy) from its folded angle's whole degrees.
inline int32_t UnfoldHue(int64_t dx, int64_t dy, int32_t degrees)
{
    int64_t const up = -dy;
    bool const steep = (up < 0 ? -up : up) > (dx < 0 ? -dx : dx);
    int32_t const from_horizontal = steep ? 90 - degrees : degrees;
    int32_t hue;
    if (dx >= 0)
        hue = up >= 0 ? from_horizontal : 360 - from_horizontal;
    else
        hue = up >= 0 ? 180 - from_horizontal : 180 + from_horizontal;
    return hue == 0 ? 360 : hue;
}

}
