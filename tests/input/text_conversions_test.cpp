/*
 * Tests the small text helpers, each at a boundary: decimal integers down to INT32_MIN,
 * fixed-point reals with one or two decimals and no padding, hex dumps of 4, 1 and 0 bytes,
 * upper-casing that changes only ASCII letters, and an integer swap.
 */
#include "input/text_conversions.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TextConversionsTest, IntegersInDecimal) {
  EXPECT_EQ(input::IntToText(-5), "-5");
  EXPECT_EQ(input::IntToText(0), "0");
  // INT32_MIN is the one int32_t value whose magnitude has no positive int32_t form.
  EXPECT_EQ(input::IntToText(INT32_MIN), "-2147483648");
}

TEST(TextConversionsTest, RealsInFixedPointWithoutLeadingBlanks) {
  EXPECT_EQ(input::RealToText1(3.14159), "3.1");
  EXPECT_EQ(input::RealToText2(-0.5), "-0.50");
  EXPECT_EQ(input::RealToText1(0.0), "0.0");
  // The value is rounded to .13 and every integer digit is kept; nothing is cut or padded to a
  // width.
  EXPECT_EQ(input::RealToText2(123456789.126), "123456789.13");  // wider than the field
}

TEST(TextConversionsTest, HexBytesPutsTheHighestAddressFirst) {
  const std::uint8_t bytes[4] = {0xB2, 0xA1, 0x40, 0x00};
  // Bytes are read from the last index down to the first: 00, 40, A1, B2, in upper-case hex digits
  // with no separators.
  EXPECT_EQ(input::HexBytes(bytes, 4), "0040A1B2");
  EXPECT_EQ(input::HexBytes(bytes, 1), "B2");
  EXPECT_EQ(input::HexBytes(bytes, 0), "");
}

TEST(TextConversionsTest, UpperTextChangesOnlyAsciiLetters) {
  // Only the ASCII letters change case; the escaped bytes and the backslash come back as they
  // were.
  EXPECT_EQ(input::UpperText("DataPath=c:\\x\xe9\xfc"), "DATAPATH=C:\\X\xe9\xfc");
}

TEST(TextConversionsTest, SwapIntExchanges) {
  std::int32_t a = 1, b = -2;
  input::SwapInt(a, b);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 1);
}

}  // namespace
