/*
 * Runs an offscreen pass at every depth in kDepthCases, in a fixed order. CreateMask sizes a mask
 * and FillMask marks covered pixels. BeginOffscreen sends drawing into a buffer, and
 * PutOffscreenMasked copies the buffer's uncovered pixels onto the surface at a given point.
 * EndOffscreen and FreeMask end the pass. The tests keep that order and compare the surface pixel
 * by pixel with TestSurface's pattern, so any pixel the pass must not reach has to keep its
 * pattern value; they also check that the engine's PixelBase, RowBytes and RowOffsets come back
 * after a pass, including one that BeginOffscreen refuses.
 */
#include "gfx/offscreen.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/test_surface.h"

namespace gfx::test {
namespace {

constexpr std::int32_t kWidth = 16;
constexpr std::int32_t kHeight = 12;
// Where the buffer goes on the surface, and its size.
constexpr std::int32_t kAtX = 6;
constexpr std::int32_t kAtY = 3;
constexpr std::int32_t kBufferWidth = 7;
constexpr std::int32_t kBufferHeight = 5;

struct MaskRect {
  std::int32_t x1, y1, x2, y2;
  std::uint32_t value;
};

struct MaskCase {
  const char* name;
  std::vector<MaskRect> fills;
};

const MaskCase kMaskCases[] = {
    {"empty mask", {}},
    {"partly covered", {{-2, -1, 1, 1, 255}, {4, 3, 20, 20, 1}, {3, 0, 3, 0, 255}}},
    {"fully covered", {{-5, -5, 50, 50, 255}}},
    {"covers wholly outside the mask",
     {{7, 0, 9, 4, 255}, {-3, -3, -1, 10, 255}, {0, 5, 6, 9, 255}}},
    // Only the value's low byte is stored, and 0 means uncovered.
    {"value with a zero low byte", {{0, 0, 6, 4, 0x100}}},
};

class OffscreenTest : public testing::TestWithParam<DepthCase> {
 protected:
  void SetUp() override {
    // The offscreen state is global, so it is reset before each test; later checks expect its
    // buffer and mask to be null once a pass has ended.
    Offscreen() = {};
    surface_.FillWithPattern();
  }
  // What the window paints into the buffer: a value per pixel that the surface never holds.
  Colour Painted(std::int32_t c, std::int32_t r) const {
    // Counts down by the pixel's row-major index, masked to MaxColor: pixel (2, 1) has index 1 * 7
    // + 2 = 9 and gets (white - 10) & MaxColor.
    return (GetParam().white - 1 - static_cast<Colour>(r * kBufferWidth + c)) & Engine().MaxColor;
  }
  void PaintBuffer() {
    for (std::int32_t r = 0; r < kBufferHeight; ++r) {
      for (std::int32_t c = 0; c < kBufferWidth; ++c) PutPixel(c, r, Painted(c, r));
    }
  }

  // The free drawing calls are checked by reading surface_, so this surface is what they draw on
  // outside a pass.
  TestSurface surface_{GetParam().bits_per_pixel, kWidth, kHeight};
};

TEST_P(OffscreenTest, MaskedCopyPutsOnlyUncoveredPixels) {
  // Each case refills the pattern and builds a fresh mask, so no case sees another's output.
  for (const MaskCase& m : kMaskCases) {
    SCOPED_TRACE(m.name);
    surface_.FillWithPattern();
    std::vector<bool> covered(kBufferWidth * kBufferHeight, false);
    CreateMask(kBufferWidth, kBufferHeight);
    for (const MaskRect& f : m.fills) {
      FillMask(f.x1, f.y1, f.x2, f.y2, f.value);
      // The model clips each fill to the buffer and lets a later fill overwrite an earlier one:
      // {-2, -1, 1, 1} covers columns 0 to 1 of rows 0 to 1, and the 0x100 fill marks its pixels
      // uncovered.
      for (std::int32_t r = std::max(f.y1, 0); r <= std::min(f.y2, kBufferHeight - 1); ++r) {
        for (std::int32_t c = std::max(f.x1, 0); c <= std::min(f.x2, kBufferWidth - 1); ++c) {
          covered[r * kBufferWidth + c] = (f.value & 0xFF) != 0;
        }
      }
    }
    ASSERT_TRUE(BeginOffscreen(kBufferWidth, kBufferHeight));
    PaintBuffer();
    // The buffer lands on columns 6 to 12 and rows 3 to 7 of the 16 by 12 surface, leaving pattern
    // pixels on every side.
    PutOffscreenMasked(kAtX, kAtY);
    EndOffscreen();
    FreeMask();

    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const std::int32_t c = x - kAtX;
        const std::int32_t r = y - kAtY;
        const bool in_buffer = c >= 0 && c < kBufferWidth && r >= 0 && r < kBufferHeight;
        // Only a buffer pixel that the mask leaves uncovered shows the painted value; every other
        // pixel keeps its pattern.
        const Colour expected =
            in_buffer && !covered[r * kBufferWidth + c] ? Painted(c, r) : surface_.Pattern(x, y);
        ASSERT_EQ(surface_.At(x, y), expected) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

// Long rows, whose mask is read many bytes at a time: covered runs that start and end on and
// off every word boundary.
TEST_P(OffscreenTest, WideRowsKeepEveryCoveredPixel) {
  constexpr std::int32_t kWide = 100;
  // Two columns wider than the buffer and one row taller, so the buffer placed at (1, 1) leaves a
  // pattern column on each side and row 0 untouched; buffer row r lands on surface row r + 1.
  TestSurface wide(GetParam().bits_per_pixel, kWide + 2, 3);
  wide.FillWithPattern();
  const std::vector<std::pair<std::int32_t, std::int32_t>> covers = {
      {0, 0}, {7, 8}, {31, 32}, {40, 47}, {63, 63}, {65, 66}, {90, 99}};
  CreateMask(kWide, 2);
  for (const auto& [from, to] : covers) FillMask(from, 1, to, 1, 255);
  // One covered pixel in row 0 checks that the first row's mask is read on its own and not taken
  // from row 1.
  FillMask(33, 0, 33, 0, 255);
  ASSERT_TRUE(BeginOffscreen(kWide, 2));
  FillRect(0, 0, kWide - 1, 1, GetParam().white);
  PutOffscreenMasked(1, 1);
  EndOffscreen();
  FreeMask();

  for (std::int32_t c = 0; c < kWide; ++c) {
    bool covered = false;
    for (const auto& [from, to] : covers) covered = covered || (c >= from && c <= to);
    EXPECT_EQ(wide.At(1 + c, 2), covered ? wide.Pattern(1 + c, 2) : GetParam().white)
        << "column " << c << " of the second row";
    EXPECT_EQ(wide.At(1 + c, 1), c == 33 ? wide.Pattern(1 + c, 1) : GetParam().white)
        << "column " << c << " of the first row";
  }
  EXPECT_EQ(wide.At(0, 1), wide.Pattern(0, 1));
  EXPECT_EQ(wide.At(kWide + 1, 1), wide.Pattern(kWide + 1, 1));
}

TEST_P(OffscreenTest, DrawingDuringThePassLeavesTheSurfaceAlone) {
  CreateMask(kBufferWidth, kBufferHeight);
  ASSERT_TRUE(BeginOffscreen(kBufferWidth, kBufferHeight));
  FillRect(0, 0, kBufferWidth - 1, kBufferHeight - 1, GetParam().white);
  PaintBuffer();
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      ASSERT_EQ(surface_.At(x, y), surface_.Pattern(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
  EndOffscreen();
  FreeMask();
}

TEST_P(OffscreenTest, EndOffscreenMakesTheSurfaceTheTargetAgain) {
  const auto& e = Engine();
  const std::int32_t row_bytes = e.RowBytes;
  const auto row_offsets = e.RowOffsets;
  CreateMask(kBufferWidth, kBufferHeight);
  ASSERT_TRUE(BeginOffscreen(kBufferWidth, kBufferHeight));
  EXPECT_NE(e.PixelBase, e.ScreenPixels);
  // Buffer rows are packed with no padding: 7 pixels take 7 * bytes_per_pixel bytes.
  EXPECT_EQ(e.RowBytes, kBufferWidth * GetParam().bytes_per_pixel);
  EndOffscreen();
  FreeMask();

  EXPECT_EQ(e.PixelBase, e.ScreenPixels);
  EXPECT_EQ(e.RowBytes, row_bytes);
  EXPECT_EQ(e.RowOffsets, row_offsets);
  PutPixel(9, 7, GetParam().white);
  EXPECT_EQ(surface_.At(9, 7), GetParam().white);
  EXPECT_EQ(Offscreen().buffer, nullptr);
  EXPECT_EQ(Offscreen().mask, nullptr);
}

TEST_P(OffscreenTest, BufferTallerThanTheRowTableIsRefused) {
  const auto& e = Engine();
  const auto row_offsets = e.RowOffsets;
  const std::int32_t row_bytes = e.RowBytes;
  CreateMask(4, kMaxSurfaceRows + 1);
  // A refused pass leaves the surface as the target, with its row table and row length unchanged.
  EXPECT_FALSE(BeginOffscreen(4, kMaxSurfaceRows + 1));
  EXPECT_EQ(e.PixelBase, e.ScreenPixels);
  EXPECT_EQ(e.RowBytes, row_bytes);
  EXPECT_EQ(e.RowOffsets, row_offsets);
  // The rest of the pass does nothing to the surface.
  PutOffscreenMasked(0, 0);
  EndOffscreen();
  FreeMask();
  EXPECT_EQ(e.PixelBase, e.ScreenPixels);
  EXPECT_EQ(e.RowBytes, row_bytes);
  EXPECT_EQ(e.RowOffsets, row_offsets);
  EXPECT_EQ(surface_.At(0, 0), surface_.Pattern(0, 0));

  // The tallest buffer the table can address still works.
  CreateMask(2, kMaxSurfaceRows);
  // Exactly kMaxSurfaceRows rows is accepted, and the buffer's last row can be written.
  ASSERT_TRUE(BeginOffscreen(2, kMaxSurfaceRows));
  PutPixel(1, kMaxSurfaceRows - 1, GetParam().white);
  EndOffscreen();
  FreeMask();
}

INSTANTIATE_TEST_SUITE_P(AllDepths, OffscreenTest, testing::ValuesIn(kDepthCases),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

}  // namespace
}  // namespace gfx::test
