#pragma once
// The arithmetic every layer shares: the window system's MulDiv and rounding to even.

#include <cmath>
#include <cstdint>

namespace base {

// a * b / c with a 64-bit intermediate, halves rounded away from zero.
// A zero divisor or a result outside 32 bits answers -1, as the window system does.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Nearest integer, ties to even (the floating-point unit's default mode).
inline int32_t Round(double v) { return int32_t(std::nearbyint(v)); }
inline int32_t Round(long double v) { return int32_t(std::nearbyintl(v)); }

}
