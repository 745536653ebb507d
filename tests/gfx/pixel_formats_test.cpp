/*
 * Checks each depth's colour conversions against the values a DepthCase expects: the pixel size
 * and MaxColor the engine picks for a surface of that depth, PackColor's truncation,
 * PackColorDithered's parity rule, UnpackColor's levels, and the strides that PackSpan and
 * UnpackSpan honour.
 */
#include <gtest/gtest.h>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/test_surface.h"

namespace gfx::test {
namespace {

class PixelFormatTest : public testing::TestWithParam<DepthCase> {
 protected:
  // Constructing the surface sets the depth, which the first test reads straight from Engine().
  TestSurface surface_{GetParam().bits_per_pixel, 4, 4};
};

TEST_P(PixelFormatTest, SelectsSizeAndWhiteForTheDepth) {
  EXPECT_EQ(Engine().BytesPerPixel, GetParam().bytes_per_pixel);
  EXPECT_EQ(Engine().MaxColor, GetParam().max_color);
}

TEST_P(PixelFormatTest, PacksByTruncating) {
  const DepthCase& c = GetParam();
  EXPECT_EQ(PackColor(63, 63, 63), c.grey63);
  EXPECT_EQ(PackColor(255, 255, 255), c.white);
  EXPECT_EQ(PackColor(255, 0, 0), c.red);
  EXPECT_EQ(PackColor(0, 0, 0), 0u);
  // Only the low byte of each component counts.
  EXPECT_EQ(PackColor(0x13F, 0x23F, 0xFF3F), c.grey63);
}

TEST_P(PixelFormatTest, DitheredPackRoundsUpOnOddPositionsOnly) {
  const DepthCase& c = GetParam();
  struct Position {
    std::int32_t x, y;
    bool odd;
  };
  // Odd means that x + y is odd, with negatives included: (-1, 0) sums to -1 and is odd, while
  // (-3, -5) sums to -8 and is even.
  for (const Position p : {Position{0, 0, false}, Position{1, 0, true}, Position{0, 1, true},
                           Position{3, 5, false}, Position{-1, 0, true}, Position{-3, -5, false}}) {
    SCOPED_TRACE(testing::Message() << "at (" << p.x << ", " << p.y << ")");
    EXPECT_EQ(PackColorDithered(p.x, p.y, 0x54, 0x54, 0x60),
              p.odd ? c.dithered_odd : c.dithered_even);
    // Rounding stops at 255 instead of wrapping to black.
    EXPECT_EQ(PackColorDithered(p.x, p.y, 255, 255, 255), c.white);
  }
}

TEST_P(PixelFormatTest, UnpacksTheFormatsLevels) {
  const DepthCase& c = GetParam();
  std::uint8_t r = 1, g = 1, b = 1;
  UnpackColor(c.max_color, &r, &g, &b);
  EXPECT_EQ(r, c.unpacked_max.r);
  EXPECT_EQ(g, c.unpacked_max.g);
  EXPECT_EQ(b, c.unpacked_max.b);
  UnpackColor(0, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_P(PixelFormatTest, SpansPackAndUnpackWithTheirSteps) {
  const DepthCase& c = GetParam();
  // Triples 4 bytes apart (the fourth byte is noise), as a 32-bit RGBA source would give them.
  const std::uint8_t source[] = {255, 0, 0, 99, 63, 63, 63, 99, 255, 255, 255, 99};
  std::uint8_t packed[3 * 4] = {};
  // Reads three pixels from source with a step of 4 bytes into packed. UnpackSpan then writes
  // three triples 5 bytes apart, so bytes 3 and 4 of each slot must stay 0.
  PackSpan(source, 4, 3, packed);
  std::uint8_t unpacked[3 * 5] = {};
  UnpackSpan(packed, 3, unpacked, 5);

  const Colour expected[] = {c.red, c.grey63, c.white};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "pixel " << i);
    Colour pixel = 0;
    std::memcpy(&pixel, packed + i * c.bytes_per_pixel, c.bytes_per_pixel);
    EXPECT_EQ(pixel, expected[i]);
    std::uint8_t r, g, b;
    UnpackColor(expected[i], &r, &g, &b);
    EXPECT_EQ(unpacked[i * 5 + 0], r);
    EXPECT_EQ(unpacked[i * 5 + 1], g);
    EXPECT_EQ(unpacked[i * 5 + 2], b);
    EXPECT_EQ(unpacked[i * 5 + 3], 0) << "wrote past the triple";
  }
  // Nothing beyond the third pixel was packed.
  for (int i = 3 * c.bytes_per_pixel; i < 12; ++i) EXPECT_EQ(packed[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(AllDepths, PixelFormatTest, testing::ValuesIn(kDepthCases),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

}  // namespace
}  // namespace gfx::test
