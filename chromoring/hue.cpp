#include "chromoring/hue.h"

#include "platform/base/arith.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace chromoring {

namespace {

// The arctangent in extended precision, rounded to even: what a hue is by definition.
int32_t ArctangentHue(int64_t dx, int64_t dy)
{
    long double const x = static_cast<long double>(dx);
    long double const y = static_cast<long double>(dy);
    // Screen y grows downward, so -y is up: the angle grows counter-clockwise on screen.
    long double const theta = std::atan2(-y, x);
    int32_t h = base::Round(theta * 180 / std::numbers::pi_v<long double> + 360);
    if (h < 0)
        h += 360;
    else if (h > 360)
        h -= 360;
    return h;
}

// Where the rounded angle of the first octant steps up: the tangents of 0.5, 1.5, .. 44.5
// degrees. A point (a, b) with 0 <= b <= a rounds to the number of them below b / a. Filled up
// to 64 with steps no point reaches, for a search by halves without a branch to mispredict.
struct HalfDegrees {
    static constexpr int kSteps = 45;
    double tangent[64];
    HalfDegrees()
    {
        for (int k = 0; k < 64; ++k)
            tangent[k] = k < kSteps ? std::tan((k + 0.5) * std::numbers::pi / 180) : HUGE_VAL;
    }
};

}

int32_t OctantDegrees(uint64_t a, uint64_t b)
{
    if (a == 0)
        return 0;   // the centre: atan2(0, 0) is 0
    // Counted in half-degree steps by comparisons alone: an arctangent costs many times more.
    static HalfDegrees const steps;
    double const fa = double(a), fb = double(b);
    int lo = 0;   // the steps below b / a
    for (int half = 32; half > 0; half /= 2)
        lo += steps.tangent[lo + half - 1] * fa < fb ? half : 0;
    // The nearest steps are millions of rounding errors away for any point of whole pixels;
    // should one come closer, the arctangent decides, as it would have.
    double const margin = fa * 1e-9;
    if ((lo < HalfDegrees::kSteps && std::fabs(steps.tangent[lo] * fa - fb) <= margin) ||
        (lo > 0 && std::fabs(steps.tangent[lo - 1] * fa - fb) <= margin))
        return kUndecided;
    return lo;
}

int32_t HueOf(int64_t dx, int64_t dy)
{
    uint64_t const ax = uint64_t(std::llabs(dx)), ay = uint64_t(std::llabs(dy));
    int32_t const degrees = OctantDegrees(ax > ay ? ax : ay, ax > ay ? ay : ax);
    return degrees == kUndecided ? ArctangentHue(dx, dy) : UnfoldHue(dx, dy, degrees);
}

}
