#include "app/side_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "app/side_picture_data.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/pixel_formats.h"
#include "gfx/test_surface.h"

namespace app {
namespace {

using gfx::Colour;
using gfx::test::TestSurface;

// The palette entry of the picture's pixel at (column, row), counted from 0, as 8-bit levels.
struct Levels {
  std::uint32_t r, g, b;
};
Levels LevelsAt(std::int32_t column, std::int32_t row) {
  const std::uint8_t index = kSidePictureIndices[row * kSidePictureWidth + column];
  const std::uint8_t* entry = &kSidePicturePalette[index * 3];
  return {4u * entry[0], 4u * entry[1], 4u * entry[2]};
}

Colour PixelAt(const std::vector<std::uint8_t>& image, std::int32_t column, std::int32_t row) {
  const std::int32_t bytes = gfx::Engine().BytesPerPixel;
  Colour value = 0;
  std::memcpy(&value, gfx::ImagePixels(image.data()) + (row * kSidePictureWidth + column) * bytes,
              bytes);
  return value;
}

// Levels above 63 would wrap when multiplied by 4 and packed.
TEST(SidePictureDataTest, PaletteLevelsStayWithinSixBits) {
  for (std::size_t i = 0; i < kSidePicturePalette.size(); ++i) {
    EXPECT_LE(kSidePicturePalette[i], 63) << "palette byte " << i;
  }
}

class SidePictureSizeTest : public testing::TestWithParam<int> {};

TEST_P(SidePictureSizeTest, HeaderAndLengthFitTheDepth) {
  TestSurface surface(GetParam(), 1, 1);
  std::vector<std::uint8_t> image(100000, 0xAA);  // no tail of a longer block may stay
  BuildSidePicture(image);
  ASSERT_EQ(image.size(), std::size_t{4} + 81 * 216 * gfx::Engine().BytesPerPixel);
  EXPECT_EQ(gfx::ImageWidth(image.data()), 81);
  EXPECT_EQ(gfx::ImageHeight(image.data()), 216);
}

INSTANTIATE_TEST_SUITE_P(Depths, SidePictureSizeTest, testing::Values(8, 15, 16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

// At 32 bits every level is exact, so each pixel is its palette colour times 4, whatever the
// dither says: this pins the order of the data (rows from the top, 81 a row) and the palette's
// three bytes an entry.
TEST(SidePictureTest, TrueColourPixelsArePaletteColoursTimesFour) {
  TestSurface surface(32, 1, 1);
  std::vector<std::uint8_t> image;
  BuildSidePicture(image);
  for (std::int32_t row = 0; row < kSidePictureHeight; ++row) {
    for (std::int32_t column = 0; column < kSidePictureWidth; ++column) {
      const Levels c = LevelsAt(column, row);
      ASSERT_EQ(PixelAt(image, column, row), (c.r << 16) | (c.g << 8) | c.b)
          << "column " << column << ", row " << row;
    }
  }
}

// Where a colour falls between two steps of the depth, the dither takes the step above on
// places whose 1-based column and row add up to an odd number and the step below elsewhere.
// The top-left pixel is (1, 1): even. A picture built with 0-based places in one direction, or
// without setting the dither place, gets the neighbours the wrong way round.
struct DitherCase {
  int bits_per_pixel;
  Colour (*below)(std::uint32_t, std::uint32_t, std::uint32_t);
  Colour (*above)(std::uint32_t, std::uint32_t, std::uint32_t);
};

std::ostream& operator<<(std::ostream& out, const DitherCase& c) {
  return out << c.bits_per_pixel << " bits per pixel";
}

class SidePictureDitherTest : public testing::TestWithParam<DitherCase> {};

TEST_P(SidePictureDitherTest, BetweenStepsFollowsOneBasedPlaces) {
  const DitherCase& c = GetParam();
  TestSurface surface(c.bits_per_pixel, 1, 1);
  std::vector<std::uint8_t> image;
  BuildSidePicture(image);
  int between_on_even = 0;
  int between_on_odd = 0;
  for (std::int32_t row = 0; row < kSidePictureHeight; ++row) {
    for (std::int32_t column = 0; column < kSidePictureWidth; ++column) {
      const Levels l = LevelsAt(column, row);
      const Colour below = c.below(l.r, l.g, l.b);
      const Colour above = c.above(l.r, l.g, l.b);
      const bool odd = ((column + 1) + (row + 1)) % 2 == 1;
      if (below != above) ++(odd ? between_on_odd : between_on_even);
      ASSERT_EQ(PixelAt(image, column, row), odd ? above : below)
          << "column " << column + 1 << ", row " << row + 1 << " counted from 1";
    }
  }
  // The picture must give the test something to see on both kinds of place.
  EXPECT_GT(between_on_even, 1000);
  EXPECT_GT(between_on_odd, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, SidePictureDitherTest,
    testing::Values(DitherCase{8, gfx::Format332::Pack, gfx::Format332::PackRounded},
                    DitherCase{15, gfx::Format555::Pack, gfx::Format555::PackRounded},
                    DitherCase{16, gfx::Format555::Pack, gfx::Format555::PackRounded}),
    [](const auto& info) { return std::to_string(info.param.bits_per_pixel) + "Bits"; });

}  // namespace
}  // namespace app
