/*
 * Compares a table-driven inverse square root with stored values and with the exact result.
 */
#include "engine/math/fast_inv_sqrt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FastInvSqrt, KnownValues) {
  struct Case {
    float in, out;
  };
  // 1.0 reads table entry 4096, which holds the all-ones mantissa.
  const Case cases[] = {{1.0f, 0.99987793f}, {4.0f, 0.49993896f}, {0.25f, 1.99975586f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(FastInvSqrt(c.in), c.out) << c.in;
  EXPECT_EQ(InvSqrtTable()[4096], 0x7FF800u);
}

TEST(FastInvSqrt, WithinTwoHundredthsOfAPercent) {
  double worst = 0;
  // Multiplying keeps the samples evenly spread over twelve decades, about 39,000 in all; a fixed
  // step would hardly touch the small inputs.
  for (float s = 1e-6f; s < 1e6f; s *= 1.0007f) {
    const double exact = 1.0 / std::sqrt(static_cast<double>(s));
    worst = std::fmax(worst, std::fabs(FastInvSqrt(s) - exact) / exact);
  }
  EXPECT_LT(worst, 0.0002);
}

}  // namespace
