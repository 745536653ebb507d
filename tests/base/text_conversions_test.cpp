/*
 * Checks the text helpers: decimal integers, fixed-point reals with one or two decimals, hex byte
 * dumps, ASCII upper-casing and counted nouns.
 */
#include "base/text_conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

TEST(TextConversionsTest, IntegersInDecimal) {
  EXPECT_EQ(base::IntToText(-5), "-5");
  EXPECT_EQ(base::IntToText(0), "0");
  // The most negative value is the edge case, since its magnitude does not fit in int32.
  EXPECT_EQ(base::IntToText(INT32_MIN), "-2147483648");
}

TEST(TextConversionsTest, RealsInFixedPointWithoutLeadingBlanks) {
  struct Case {
    double value;
    const char* one_decimal;
    const char* two_decimals;
  };
  // -1e-10 rounds to zero but keeps its minus sign; 2.675 is stored as a double slightly below
  // itself, so two decimals give 2.67; 1e70 prints the exact binary value's digits.
  const Case kCases[] = {
      {3.14159, "3.1", "3.14"},
      {-0.5, "-0.5", "-0.50"},
      {0.0, "0.0", "0.00"},
      {-1e-10, "-0.0", "-0.00"},
      {5e-324, "0.0", "0.00"},
      {0.25, "0.2", "0.25"},  // an exact tie rounds to even, as printf does
      {2.675, "2.7", "2.67"},
      {123456789.126, "123456789.1", "123456789.13"},  // wider than the field
      {1e70, "10000000000000000725314363815292351261583744096465219555182101554790400.0",
       "10000000000000000725314363815292351261583744096465219555182101554790400.00"},
      {-1e61, "-9999999999999999493871352970740188669636450110134100730839040.0",
       "-9999999999999999493871352970740188669636450110134100730839040.00"},
      {HUGE_VAL, "inf", "inf"},
      {-HUGE_VAL, "-inf", "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(base::RealToText1(c.value), c.one_decimal);
    EXPECT_EQ(base::RealToText2(c.value), c.two_decimals);
  }
}

// Above 1e253 the digits alone pass 255 characters: the text is cut like every other.
TEST(TextConversionsTest, HugeRealsAreCutAt255Characters) {
  for (const double value : {-1e300, std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(value);
    for (const base::Str255& text : {base::RealToText1(value), base::RealToText2(value)}) {
      EXPECT_EQ(text.size(), 255u);
      // The leading minus is skipped, so the check is that only digits remain: the cut removes the
      // decimal point and the fraction.
      const std::string_view digits = text.view().substr(value < 0 ? 1 : 0);
      EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string_view::npos) << text.view();
    }
  }
  // The leading digits are those of the exact double, not of the decimal literal.
  EXPECT_EQ(base::RealToText2(-1e300).view().substr(0, 20), "-1000000000000000052");
  EXPECT_EQ(base::RealToText2(std::numeric_limits<double>::max()).view().substr(0, 20),
            "17976931348623157081");
}

TEST(TextConversionsTest, HexBytesPutsTheHighestAddressFirst) {
  const std::uint8_t bytes[4] = {0xB2, 0xA1, 0x40, 0x00};
  // Bytes are given lowest address first and printed in reverse, two uppercase digits each, 0x00
  // included.
  EXPECT_EQ(base::HexBytes(bytes, 4), "0040A1B2");
  EXPECT_EQ(base::HexBytes(bytes, 1), "B2");
  EXPECT_EQ(base::HexBytes(bytes, 0), "");
}

TEST(TextConversionsTest, UpperTextChangesOnlyAsciiLetters) {
  // The Latin-1 bytes 0xE9 and 0xFC pass through unchanged.
  EXPECT_EQ(base::UpperText("DataPath=c:\\x\xe9\xfc"), "DATAPATH=C:\\X\xe9\xfc");
}

TEST(TextConversionsTest, CountedNounsAgreeWithTheirCount) {
  // Only exactly 1 takes the singular; 0 and -1 take the plural.
  EXPECT_EQ(base::Counted(0, "file", "files"), "0 files");
  EXPECT_EQ(base::Counted(1, "file", "files"), "1 file");
  EXPECT_EQ(base::Counted(2, "folder", "folders"), "2 folders");
  EXPECT_EQ(base::Counted(-1, "file", "files"), "-1 files");
}

}  // namespace
