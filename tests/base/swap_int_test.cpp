/*
 * SwapInt exchanges two int32_t values in place.
 */
#include "base/swap_int.h"

#include <gtest/gtest.h>

namespace {

TEST(SwapIntTest, SwapIntExchanges) {
  std::int32_t a = 1, b = -2;
  base::SwapInt(a, b);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 1);
}

}  // namespace
