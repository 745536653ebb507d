/*
 * Checks the basic drawing routines (fills, lines, single pixels, image blocks, and row and column
 * spans) at every depth in kDepthCases. Each test starts from a TestSurface filled with its
 * pattern and draws through a free function. It then compares every pixel with either the drawn
 * colour or its pattern value, so a stray write anywhere on the surface fails. Clipped routines
 * are checked against the Engine().Clip each test sets. TestImage builds image blocks one byte off
 * alignment, whose pixel values follow from their position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/test_surface.h"

namespace gfx::test {
namespace {

constexpr std::int32_t kWidth = 13;  // odd, so rows end in every kind of remainder
constexpr std::int32_t kHeight = 9;

class PixelOpsTest : public testing::TestWithParam<DepthCase> {
 protected:
  void SetUp() override { surface_.FillWithPattern(); }

  // Every pixel inside `changed` holds `colour`, every other one its pattern value.
  void ExpectOnly(const base::Rect& changed, Colour colour) const {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const Colour expected = changed.contains(x, y) ? colour : surface_.Pattern(x, y);
        ASSERT_EQ(surface_.At(x, y), expected) << "at (" << x << ", " << y << ")";
      }
    }
  }
  // {1, 1, 0, 0} has x1 > x2, so it contains no pixel and every pixel must keep its pattern.
  void ExpectUnchanged() const { ExpectOnly({1, 1, 0, 0}, 0); }
  // The bytes between the surface's right edge and the next row must never be touched.
  void ExpectRowPaddingUntouched() const {
    const auto& e = Engine();
    for (std::int32_t y = 0; y < kHeight; ++y) {
      // Covers the bytes from the end of the row's last pixel up to RowBytes; the test expects
      // them to hold 0 throughout.
      for (std::int32_t i = kWidth * e.BytesPerPixel; i < e.RowBytes; ++i) {
        ASSERT_EQ(surface_.bytes()[y * e.RowBytes + i], 0) << "row " << y << " byte " << i;
      }
    }
  }
  // A colour whose pixel differs from every pattern value's neighbours and fills all bytes.
  Colour Paint() const { return GetParam().white; }

  TestSurface surface_{GetParam().bits_per_pixel, kWidth, kHeight};
};

TEST_P(PixelOpsTest, FillRectWritesExactlyTheRectangleAtEveryRowLength) {
  // Rows of 1 to 9 pixels starting at x = 1, each filled on rows 2 to 5.
  for (std::int32_t x2 = 1; x2 <= 9; ++x2) {
    SCOPED_TRACE(testing::Message() << "x2 = " << x2);
    surface_.FillWithPattern();
    FillRect(1, 2, x2, 5, Paint());
    ExpectOnly({1, 2, x2, 5}, Paint());
  }
}

TEST_P(PixelOpsTest, ClearSurfaceFillsEveryPixel) {
  ClearSurface(Paint());
  ExpectOnly({0, 0, kWidth - 1, kHeight - 1}, Paint());
  // A surface whose size is no whole number of 32-bit words loses no pixel at its end either.
  TestSurface odd(GetParam().bits_per_pixel, 14, 3);
  if (GetParam().bytes_per_pixel < 4) {
    ASSERT_NE(Engine().SurfaceBytes % 4, 0);
  }
  ClearSurface(Paint());
  EXPECT_EQ(odd.At(13, 2), Paint());
}

TEST_P(PixelOpsTest, HLineAndVLineOfOnePixel) {
  // First x1 = x2 = 4 on row 3, then y1 = y2 = 2 in column 6: each draws a single pixel.
  HLine(4, 4, 3, Paint());
  ExpectOnly({4, 3, 4, 3}, Paint());
  surface_.FillWithPattern();
  VLine(6, 2, 2, Paint());
  ExpectOnly({6, 2, 6, 2}, Paint());
  surface_.FillWithPattern();
  VLine(6, 2, 7, Paint());
  ExpectOnly({6, 2, 6, 7}, Paint());
}

// Long runs are filled differently from short ones, and rectangles of whole rows as one run.
TEST_P(PixelOpsTest, LongRunsAndWholeRowsFillExactly) {
  constexpr std::int32_t kWide = 701;
  for (const std::int32_t pad : {0, 3}) {
    TestSurface wide(GetParam().bits_per_pixel, kWide, 4, pad);
    const auto expect_rows = [&](std::int32_t x1, std::int32_t x2, std::int32_t y1,
                                 std::int32_t y2) {
      for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < kWide; ++x) {
          const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
          ASSERT_EQ(wide.At(x, y), inside ? Paint() : wide.Pattern(x, y))
              << "at (" << x << ", " << y << ")";
        }
      }
    };
    // Lengths on both sides of 64, 128 and 256, plus 513 and the whole width, each starting at x =
    // 0 and at x = 1 so both start alignments are covered. A run of 701 from 1 would pass the
    // right edge, so it is skipped.
    for (const std::int32_t length : {63, 64, 65, 127, 128, 129, 255, 256, 257, 513, 700, 701}) {
      for (const std::int32_t x1 : {0, 1}) {
        if (x1 + length > kWide) continue;
        SCOPED_TRACE(testing::Message() << "pad " << pad << ", " << length << " from " << x1);
        wide.FillWithPattern();
        HLine(x1, x1 + length - 1, 2, Paint());
        expect_rows(x1, x1 + length - 1, 2, 2);
      }
    }
    SCOPED_TRACE(testing::Message() << "pad " << pad);
    wide.FillWithPattern();
    // Rows 1 to 2 across the full width, then a rectangle one pixel short at each side so its rows
    // are not whole.
    FillRect(0, 1, kWide - 1, 2, Paint());
    expect_rows(0, kWide - 1, 1, 2);
    wide.FillWithPattern();
    FillRect(1, 1, kWide - 2, 3, Paint());
    expect_rows(1, kWide - 2, 1, 3);
  }
}

struct ClipCase {
  const char* name;
  base::Rect fill;
  base::Rect expected;  // empty (x1 > x2) when nothing may change
};

// ClipRect for these cases is (2, 2)-(9, 6).
constexpr ClipCase kFillClipCases[] = {
    {"inside", {3, 3, 5, 4}, {3, 3, 5, 4}},
    {"over left and top", {-4, -1, 4, 3}, {2, 2, 4, 3}},
    {"over right and bottom", {7, 5, 40, 30}, {7, 5, 9, 6}},
    {"over all edges", {-5, -5, 50, 50}, {2, 2, 9, 6}},
    {"left of the clip", {0, 3, 1, 4}, {1, 1, 0, 0}},
    {"right of the clip", {10, 3, 12, 4}, {1, 1, 0, 0}},
    {"above the clip", {3, 0, 5, 1}, {1, 1, 0, 0}},
    {"below the clip", {3, 7, 5, 8}, {1, 1, 0, 0}},
    // Layouts too small for their parts hand these on; they draw nothing.
    {"inverted across", {6, 3, 4, 4}, {1, 1, 0, 0}},
    {"inverted down", {3, 5, 4, 3}, {1, 1, 0, 0}},
};

TEST_P(PixelOpsTest, FillRectClippedFillsOnlyTheOverlap) {
  for (const ClipCase& c : kFillClipCases) {
    SCOPED_TRACE(c.name);
    surface_.FillWithPattern();
    Engine().Clip = {2, 2, 9, 6};
    FillRectClipped(c.fill.x1, c.fill.y1, c.fill.x2, c.fill.y2, Paint());
    ExpectOnly(c.expected, Paint());
  }
}

TEST_P(PixelOpsTest, HLineClippedFillsOnlyTheOverlap) {
  for (const ClipCase& c : kFillClipCases) {
    // The expected run is the fill's x range cut to clip columns 2 to 9. For "over left and top",
    // -4..4 gives 2..4. For "left of the clip", 0..1 gives 2..1, which is empty, as are the
    // inverted cases.
    const std::int32_t x1 = std::max(c.fill.x1, 2);
    const std::int32_t x2 = std::min(c.fill.x2, 9);
    for (std::int32_t y = 0; y < kHeight; ++y) {
      SCOPED_TRACE(testing::Message() << c.name << ", row " << y);
      surface_.FillWithPattern();
      Engine().Clip = {2, 2, 9, 6};
      HLineClipped(c.fill.x1, c.fill.x2, y, Paint());
      // Only the row is checked against the clip; the case's y values play no part here.
      const bool row_visible = y >= 2 && y <= 6;
      ExpectOnly(row_visible ? base::Rect{x1, y, x2, y} : base::Rect{1, 1, 0, 0}, Paint());
    }
  }
}

TEST_P(PixelOpsTest, SinglePixelsRespectTheClip) {
  Engine().Clip = {2, 2, 9, 6};
  // Each point lies just outside one edge of the clip, or off the surface.
  for (const auto& [x, y] : {std::pair{1, 4}, {10, 4}, {5, 1}, {5, 7}, {-1, -1}}) {
    PutPixelClipped(x, y, Paint());
  }
  ExpectUnchanged();
  // The clip is inclusive, so its corner (2, 6) is drawn.
  PutPixelClipped(2, 6, Paint());
  ExpectOnly({2, 6, 2, 6}, Paint());
  EXPECT_EQ(GetPixelClipped(2, 6), Paint());
  EXPECT_EQ(GetPixelClipped(9, 2), surface_.Pattern(9, 2));
  PutPixel(0, 0, Paint());  // the unclipped write goes anywhere inside the target
  EXPECT_EQ(surface_.At(0, 0), Paint());
}

TEST_P(PixelOpsTest, NothingWritesIntoTheRowPadding) {
  FillRect(0, 0, kWidth - 1, kHeight - 1, Paint());
  HLine(0, kWidth - 1, 3, Paint());
  FillRectClipped(-9, -9, 99, 99, Paint());
  VLine(kWidth - 1, 0, kHeight - 1, Paint());
  ExpectRowPaddingUntouched();
}

// An ImageBlock whose pixel (c, r) is `first` + r * 16 + c, stored one byte into its buffer so
// that no routine may count on aligned pixels.
class TestImage {
 public:
  TestImage(std::int32_t width, std::int32_t height, Colour first = 0x40) : first_(first) {
    const int bytes = Engine().BytesPerPixel;
    // One spare leading byte, then the header and width * height pixels; block() skips the spare
    // byte.
    storage_.assign(1 + kImageHeaderBytes + width * height * bytes, 0);
    WriteImageHeader(block(), width, height);
    for (std::int32_t r = 0; r < height; ++r) {
      for (std::int32_t c = 0; c < width; ++c) Set(c, r, Pixel(c, r));
    }
  }
  // With first set to 0x40, pixel (2, 1) is 0x40 + 16 + 2 = 0x52.
  Colour Pixel(std::int32_t c, std::int32_t r) const { return first_ + r * 16 + c; }
  void Set(std::int32_t c, std::int32_t r, Colour value) {
    const int bytes = Engine().BytesPerPixel;
    // Copies the first BytesPerPixel bytes of value's storage into pixel (c, r) of the block.
    std::memcpy(ImagePixels(block()) + (r * ImageWidth(block()) + c) * bytes, &value, bytes);
  }
  std::uint8_t* block() { return storage_.data() + 1; }

 private:
  Colour first_;
  std::vector<std::uint8_t> storage_;
};

struct PlacementCase {
  const char* name;
  std::int32_t x, y, width, height;
};

// ClipRect for these cases is (2, 2)-(9, 6).
constexpr PlacementCase kPlacementCases[] = {
    {"inside", 3, 3, 4, 3},
    {"over the left edge", 0, 3, 4, 3},
    {"over the top edge", 4, 1, 4, 3},
    {"over the right edge", 8, 3, 4, 3},
    {"over the bottom edge", 4, 5, 4, 3},
    {"over every edge", -1, -2, 13, 11},
    {"left of the clip", -2, 3, 4, 3},
    {"right of the clip", 10, 3, 4, 3},
    {"above the clip", 3, -1, 4, 3},
    {"below the clip", 3, 7, 4, 3},
    {"one pixel", 9, 6, 1, 1},
};

// An empty clip (as cutting a window wholly off the surface leaves) lets nothing through.
TEST_P(PixelOpsTest, AnEmptyClipDrawsNothing) {
  TestImage image(4, 3);
  // The first clip has x1 > x2 and the second has y1 > y2, so each is empty.
  for (const base::Rect clip : {base::Rect{6, 4, 5, 5}, base::Rect{3, 6, 8, 2}}) {
    Engine().Clip = clip;
    FillRectClipped(0, 0, kWidth - 1, kHeight - 1, Paint());
    HLineClipped(0, kWidth - 1, 4, Paint());
    PutPixelClipped(5, 4, Paint());
    PutImageClipped(4, 2, image.block());
    PutImageKeyedClipped(-1, 3, image.block(), 0);
    ExpectUnchanged();
  }
}

TEST_P(PixelOpsTest, ClippedImagesDrawOnlyTheirPartInsideTheClip) {
  const base::Rect clip{2, 2, 9, 6};
  // The keyed pass uses key 0, which no TestImage pixel holds, so it must give the same result as
  // the plain copy.
  for (const bool keyed : {false, true}) {
    for (const PlacementCase& c : kPlacementCases) {
      SCOPED_TRACE(testing::Message() << c.name << (keyed ? ", keyed" : ""));
      surface_.FillWithPattern();
      Engine().Clip = {clip.x1, clip.y1, clip.x2, clip.y2};
      TestImage image(c.width, c.height);
      if (keyed) {
        PutImageKeyedClipped(c.x, c.y, image.block(), 0);  // 0 is no pixel of the image
      } else {
        PutImageClipped(c.x, c.y, image.block());
      }
      const base::Rect placed{c.x, c.y, c.x + c.width - 1, c.y + c.height - 1};
      for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
          // A pixel shows the image only where clip and placement overlap. For "over the left
          // edge" the image covers columns 0 to 3 and the clip starts at 2, so surface columns 2
          // and 3 show image columns 2 and 3.
          const Colour expected = clip.contains(x, y) && placed.contains(x, y)
                                      ? image.Pixel(x - c.x, y - c.y)
                                      : surface_.Pattern(x, y);
          ASSERT_EQ(surface_.At(x, y), expected) << "at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_P(PixelOpsTest, KeyedCopySkipsOnlyPixelsEqualToTheKey) {
  const DepthCase& c = GetParam();
  TestImage image(3, 2);
  // 0x3C is below the first image value 0x40, so only the two pixels set to it match the key.
  const Colour key = 0x3C;
  image.Set(1, 0, key);
  image.Set(2, 1, key);
  PutImageKeyed(5, 4, image.block(), key);
  for (std::int32_t r = 0; r < 2; ++r) {
    for (std::int32_t col = 0; col < 3; ++col) {
      const bool skipped = (col == 1 && r == 0) || (col == 2 && r == 1);
      EXPECT_EQ(surface_.At(5 + col, 4 + r),
                skipped ? surface_.Pattern(5 + col, 4 + r) : image.Pixel(col, r))
          << "image pixel (" << col << ", " << r << ")";
    }
  }

  // A key with bits above the pixel's width matches nothing where pixels are narrower than 32.
  surface_.FillWithPattern();
  PutImageKeyed(5, 4, image.block(), key | c.key_high_bit);
  // With a nonzero key_high_bit the widened key matches neither pixel, so both are drawn holding
  // 0x3C. Otherwise the key is unchanged and both pixels keep the pattern.
  const bool key_is_wider = c.key_high_bit != 0;
  EXPECT_EQ(surface_.At(6, 4), key_is_wider ? key : surface_.Pattern(6, 4));
  EXPECT_EQ(surface_.At(7, 5), key_is_wider ? key : surface_.Pattern(7, 5));
}

TEST_P(PixelOpsTest, GetImageThenPutImageLeavesTheTargetUnchanged) {
  // Corners are inclusive: (2, 1)-(10, 7) is 9 by 7 pixels, as the width and height checks
  // confirm.
  std::vector<std::uint8_t> block(ImageSize(2, 1, 10, 7));
  GetImage(2, 1, 10, 7, block.data());
  EXPECT_EQ(ImageWidth(block.data()), 9);
  EXPECT_EQ(ImageHeight(block.data()), 7);
  // The first byte of pixel data is compared with the pattern value at (2, 1) cut to a byte.
  EXPECT_EQ(ImagePixels(block.data())[0], static_cast<std::uint8_t>(surface_.Pattern(2, 1)));

  FillRect(0, 0, kWidth - 1, kHeight - 1, Paint());
  PutImage(2, 1, block.data());
  surface_.FillWithPattern();  // what it must equal inside the rectangle
  std::vector<std::uint8_t> again(block.size());
  GetImage(2, 1, 10, 7, again.data());
  EXPECT_EQ(again, block);
}

TEST_P(PixelOpsTest, RowsAndColumnsMoveThroughSpans) {
  const int bytes = Engine().BytesPerPixel;
  // Room for the header plus kHeight pixels, enough for the longest span read here.
  std::vector<std::uint8_t> span(kSpanHeaderBytes + kHeight * bytes);

  // Columns 3 to 8 of row 2 give 6 pixels, written back from (1, 7), so surface (x, 7) takes
  // pattern (x + 2, 2). Rows 0 to 4 of column 11 give 5 pixels, written down column 0 from row 3.
  GetRow(3, 8, 2, span.data());
  EXPECT_EQ(SpanCount(span.data()), 6);
  PutRow(1, 7, span.data());
  GetColumn(11, 0, 4, span.data());
  EXPECT_EQ(SpanCount(span.data()), 5);
  PutColumn(0, 3, span.data());

  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      Colour expected = surface_.Pattern(x, y);
      if (y == 7 && x >= 1 && x <= 6) expected = surface_.Pattern(x + 2, 2);
      if (x == 0 && y >= 3 && y <= 7) expected = surface_.Pattern(11, y - 3);
      ASSERT_EQ(surface_.At(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

// The example of a 10x10 image placed 3 pixels left of a full-screen clip.
TEST_P(PixelOpsTest, ImageOverTheLeftScreenEdgeShowsItsRightColumns) {
  // A fresh 20 by 16 surface, never filled with the pattern, so untouched pixels read 0; the clip
  // reaches far past it.
  TestSurface screen(GetParam().bits_per_pixel, 20, 16);
  Engine().Clip = {0, 0, 639, 479};
  TestImage image(10, 10);
  // At x = -3, image columns 0 to 2 fall off the left edge, so surface columns 0 to 6 show image
  // columns 3 to 9 on rows 5 to 14.
  PutImageClipped(-3, 5, image.block());
  for (std::int32_t r = 0; r < 10; ++r) {
    for (std::int32_t x = 0; x <= 6; ++x) {
      ASSERT_EQ(screen.At(x, 5 + r), image.Pixel(x + 3, r)) << "at (" << x << ", " << 5 + r << ")";
    }
    ASSERT_EQ(screen.At(7, 5 + r), 0u);
  }
  EXPECT_EQ(screen.At(0, 4), 0u);
  EXPECT_EQ(screen.At(0, 15), 0u);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, PixelOpsTest, testing::ValuesIn(kDepthCases),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

}  // namespace
}  // namespace gfx::test
