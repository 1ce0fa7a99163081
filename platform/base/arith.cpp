/*
 * Works on magnitudes and puts the sign back last, so one unsigned rounding step serves every
 * combination of signs.
 */
#include "platform/base/arith.h"

#include <limits>

namespace base {

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t const product = int64_t(a) * int64_t(b);
    bool const negative = (product < 0) != (c < 0);
    uint64_t const num = product < 0 ? uint64_t(-product) : uint64_t(product);
    uint64_t const den = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    // For -7 * 1 / 2: (7 + 1) / 2 = 4, answered as -4.
    uint64_t const q = (num + den / 2) / den;   // half away from zero
    if (q > uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1u : 0u))
        return -1;
    return negative ? int32_t(-int64_t(q)) : int32_t(q);
}

}
