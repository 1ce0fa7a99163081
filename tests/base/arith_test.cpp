/*
 * Pins down two rounding helpers that differ on ties: MulDiv takes halves away from zero and
 * answers -1 on failure, while Round takes them to the even neighbour.
 */
#include "platform/base/arith.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    struct Case { int32_t a, b, c, want; };
    // 37 * 255 / 74 is exactly 127.5 and becomes 128; 5 / -2 is -2.5 and becomes -3, so the sign
    // of the divisor counts too.
    Case const cases[] = {
        {37, 255, 74, 128},       // 127.5
        {-37, 255, 74, -128},
        {74, 128, 255, 37},       // 37.15
        {74, 100, 255, 29},
        {74, 110, 255, 32},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {5, 1, -2, -3},
        {0, 7, 3, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(base::MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MulDiv, ZeroDivisorAndOverflowAnswerMinusOne)
{
    EXPECT_EQ(base::MulDiv(1, 1, 0), -1);
    EXPECT_EQ(base::MulDiv(0x7FFFFFFF, 4, 1), -1);
    EXPECT_EQ(base::MulDiv(0x7FFFFFFF, 2, 2), 0x7FFFFFFF);   // the intermediate may exceed 32 bits
}

TEST(Round, TiesGoToEven)
{
    EXPECT_EQ(base::Round(0.5), 0);
    EXPECT_EQ(base::Round(1.5), 2);
    EXPECT_EQ(base::Round(2.5), 2);
    EXPECT_EQ(base::Round(-2.5), -2);
    EXPECT_EQ(base::Round(127.5), 128);
    EXPECT_EQ(base::Round(42.5L), 42);
    EXPECT_EQ(base::Round(42.6), 43);
}

}
