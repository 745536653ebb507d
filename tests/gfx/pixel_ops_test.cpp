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

struct Rect {
  std::int32_t x1, y1, x2, y2;
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
  }
};

class PixelOpsTest : public testing::TestWithParam<DepthCase> {
 protected:
  void SetUp() override { surface_.FillWithPattern(); }

  // Every pixel inside `changed` holds `colour`, every other one its pattern value.
  void ExpectOnly(const Rect& changed, Colour colour) const {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const Colour expected = changed.Contains(x, y) ? colour : surface_.Pattern(x, y);
        ASSERT_EQ(surface_.At(x, y), expected) << "at (" << x << ", " << y << ")";
      }
    }
  }
  void ExpectUnchanged() const { ExpectOnly({1, 1, 0, 0}, 0); }
  // The bytes between the surface's right edge and the next row must never be touched.
  void ExpectRowPaddingUntouched() const {
    const auto& e = Engine();
    for (std::int32_t y = 0; y < kHeight; ++y) {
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
}

TEST_P(PixelOpsTest, HLineAndVLineOfOnePixel) {
  HLine(4, 4, 3, Paint());
  ExpectOnly({4, 3, 4, 3}, Paint());
  surface_.FillWithPattern();
  VLine(6, 2, 2, Paint());
  ExpectOnly({6, 2, 6, 2}, Paint());
  surface_.FillWithPattern();
  VLine(6, 2, 7, Paint());
  ExpectOnly({6, 2, 6, 7}, Paint());
}

struct ClipCase {
  const char* name;
  Rect fill;
  Rect expected;  // empty (x1 > x2) when nothing may change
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
    const std::int32_t x1 = std::max(c.fill.x1, 2);
    const std::int32_t x2 = std::min(c.fill.x2, 9);
    for (std::int32_t y = 0; y < kHeight; ++y) {
      SCOPED_TRACE(testing::Message() << c.name << ", row " << y);
      surface_.FillWithPattern();
      Engine().Clip = {2, 2, 9, 6};
      HLineClipped(c.fill.x1, c.fill.x2, y, Paint());
      const bool row_visible = y >= 2 && y <= 6;
      ExpectOnly(row_visible ? Rect{x1, y, x2, y} : Rect{1, 1, 0, 0}, Paint());
    }
  }
}

TEST_P(PixelOpsTest, SinglePixelsRespectTheClip) {
  Engine().Clip = {2, 2, 9, 6};
  for (const auto& [x, y] : {std::pair{1, 4}, {10, 4}, {5, 1}, {5, 7}, {-1, -1}}) {
    PutPixelClipped(x, y, Paint());
  }
  ExpectUnchanged();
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

INSTANTIATE_TEST_SUITE_P(AllDepths, PixelOpsTest, testing::ValuesIn(kDepthCases),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

}  // namespace
}  // namespace gfx::test
