/*
 * Tests line, dashed line, rectangle and frame drawing at every depth in kDepthCases. SetUp points
 * Engine().Ops.PresentRect at RecordPresent, which appends each rectangle it is given to the
 * shared presented list. That lets each test check which areas a routine presents as well as which
 * pixels it changes. Frames follow SaveFrame, DrawFrame, RestoreFrame, and the tests expect the
 * restore to put back every pixel and to present the clipped edges. WalkWholeLine is an
 * independent 64-bit walk that the clipped dashed line is checked against.
 */
#include "gfx/shapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "gfx/depth_cases.h"
#include "gfx/test_surface.h"

namespace base {
// gtest finds this overload in base::Rect's namespace and prints rectangles as (x1, y1)-(x2, y2)
// in failure messages.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}
}  // namespace base

namespace gfx::test {
namespace {

constexpr std::int32_t kWidth = 16;
constexpr std::int32_t kHeight = 12;

using Point = std::pair<std::int32_t, std::int32_t>;

// Filled by RecordPresent; SetUp clears it before each test.
std::vector<base::Rect> presented;

bool RecordPresent(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  presented.push_back({x1, y1, x2, y2});
  return true;
}

class ShapesTest : public testing::TestWithParam<DepthCase> {
 protected:
  void SetUp() override {
    presented.clear();
    Engine().Ops.PresentRect = RecordPresent;
  }

  // The pixels that no longer hold their pattern value.
  std::set<Point> Changed() const {
    std::set<Point> changed;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        // A pixel redrawn in its own pattern colour does not count as changed.
        if (surface_.At(x, y) != surface_.Pattern(x, y)) changed.insert({x, y});
      }
    }
    return changed;
  }
  // A colour that no pattern pixel holds.
  Colour Ink() const { return GetParam().white; }

  TestSurface surface_{GetParam().bits_per_pixel, kWidth, kHeight};
};

struct LineCase {
  const char* name;
  std::int32_t x1, y1, x2, y2;
  std::vector<Point> pixels;
};

// The expected pixels follow WalkWholeLine's stepping. For "steep", major 4 and minor 1 start d at
// -2, giving (2, 1), (2, 2), a diagonal step to (3, 3), then (3, 4) and (3, 5).
const LineCase kLineCases[] = {
    {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {"shallow reversed", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {"one point", 4, 4, 4, 4, {{4, 4}}},
    {"diagonal steps along x", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"steep", 2, 1, 3, 5, {{2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}}},
    {"steep upwards to the left", 3, 5, 2, 1, {{3, 5}, {3, 4}, {2, 3}, {2, 2}, {2, 1}}},
    {"horizontal", 6, 7, 9, 7, {{6, 7}, {7, 7}, {8, 7}, {9, 7}}},
    // Coordinates are 16-bit: 65537 is 1.
    {"cut to 16 bits", 65537, 3, 65539, 3, {{1, 3}, {2, 3}, {3, 3}}},
};

TEST_P(ShapesTest, DrawLineWritesExactlyTheSteppedPixels) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    surface_.FillWithPattern();
    DrawLine(c.x1, c.y1, c.x2, c.y2, Ink());
    // Compared as sets, so a reversed line passes as long as it covers the same pixels.
    EXPECT_EQ(Changed(), std::set<Point>(c.pixels.begin(), c.pixels.end()));
    for (const auto& [x, y] : c.pixels) EXPECT_EQ(surface_.At(x, y), Ink());
  }
  // DrawLine presents nothing itself, and neither does DrawRectangle below.
  EXPECT_TRUE(presented.empty());
}

TEST_P(ShapesTest, DrawLineKeepsInsideTheClip) {
  struct {
    std::int32_t x1, y1, x2, y2;
  } const lines[] = {{-5, -2, 20, 11}, {-3, 4, 30, 4}, {7, -9, 7, 40}, {15, 0, 0, 11}};
  const base::Rect clip{2, 3, 12, 8};
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message()
                 << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")");
    // First the line with the whole surface as clip, then the same line clipped.
    surface_.FillWithPattern();
    Engine().Clip = {0, 0, kWidth - 1, kHeight - 1};
    DrawLine(l.x1, l.y1, l.x2, l.y2, Ink());
    // Keeping only the reference pixels inside (2, 3)-(12, 8) means clipping must not change which
    // pixels the line steps through.
    std::set<Point> expected;
    for (const Point& p : Changed()) {
      if (p.first >= clip.x1 && p.first <= clip.x2 && p.second >= clip.y1 && p.second <= clip.y2) {
        expected.insert(p);
      }
    }
    surface_.FillWithPattern();
    Engine().Clip = clip;
    DrawLine(l.x1, l.y1, l.x2, l.y2, Ink());
    EXPECT_EQ(Changed(), expected);
  }
}

TEST_P(ShapesTest, DashedLineStartsWithThreeBlackThenAlternatesFours) {
  surface_.FillWithPattern();
  DrawDashedLine(1, 2, 12, 2);
  // 'B' is 0 and 'W' is MaxColor. Pixels count from 1 and (i & 7) < 4 is black, so pixels 1 to 3
  // are black, 4 to 7 white, 8 to 11 black and 12 white.
  const char kExpected[] = "BBBWWWWBBBBW";  // pixels 1 to 12
  for (std::int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(surface_.At(1 + i, 2), kExpected[i] == 'B' ? 0 : Engine().MaxColor)
        << "pixel " << i + 1;
  }
  EXPECT_EQ(surface_.At(13, 2), surface_.Pattern(13, 2));
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0], (base::Rect{1, 2, 12, 2}));
}

TEST_P(ShapesTest, DashedLinePresentsItsBoundsCutToTheSurface) {
  DrawDashedLine(20, 9, -4, -1);
  ASSERT_EQ(presented.size(), 1u);
  // The line's bounds (-4, -1)-(20, 9), cut to the 16 by 12 surface, give (0, 0)-(15, 9).
  EXPECT_EQ(presented[0], (base::Rect{0, 0, kWidth - 1, 9}));
}

TEST_P(ShapesTest, DrawRectangleWritesOnlyTheOutline) {
  surface_.FillWithPattern();
  DrawRectangle(2, 3, 6, 5, Ink());
  std::set<Point> outline;
  // Rows 3 and 5 plus columns 2 and 6 between the corners; the set keeps each corner once, for 12
  // pixels.
  for (std::int32_t x = 2; x <= 6; ++x) outline.insert({{x, 3}, {x, 5}});
  for (std::int32_t y = 3; y <= 5; ++y) outline.insert({{2, y}, {6, y}});
  EXPECT_EQ(Changed(), outline);
  EXPECT_TRUE(presented.empty());
}

struct FrameCase {
  const char* name;
  base::Rect clip;
  base::Rect frame;
};

const FrameCase kFrameCases[] = {
    {"inside the clip", {0, 0, kWidth - 1, kHeight - 1}, {2, 1, 13, 9}},
    {"reaching outside the clip", {3, 2, 10, 8}, {1, 4, 14, 11}},
    {"reaching outside the surface", {0, 0, kWidth - 1, kHeight - 1}, {-4, 2, 30, 20}},
};

TEST_P(ShapesTest, FrameDrawnAndRestoredLeavesTheSurfaceAsItWas) {
  for (const FrameCase& c : kFrameCases) {
    SCOPED_TRACE(c.name);
    surface_.FillWithPattern();
    presented.clear();
    Engine().Clip = c.clip;
    const auto [x1, y1, x2, y2] = c.frame;
    SaveFrame(x1, y1, x2, y2);
    DrawFrame(x1, y1, x2, y2);
    // Each edge that reaches into the clip presents itself; the others draw nothing.
    const auto reaches = [&c](std::int32_t ex1, std::int32_t ey1, std::int32_t ex2,
                              std::int32_t ey2) {
      // An edge reaches the clip when its bounds overlap it. For "reaching outside the clip" only
      // the top edge at y = 4 does, since the bottom is at 11 and the sides at 1 and 14, so one
      // rectangle is presented.
      return ex1 <= c.clip.x2 && ex2 >= c.clip.x1 && ey1 <= c.clip.y2 && ey2 >= c.clip.y1;
    };
    const std::size_t edges_in_clip = reaches(x1, y1, x2, y1) + reaches(x1, y2, x2, y2) +
                                      reaches(x1, y1, x1, y2) + reaches(x2, y1, x2, y2);
    EXPECT_EQ(presented.size(), edges_in_clip);

    const std::set<Point> drawn = Changed();
    EXPECT_FALSE(drawn.empty());
    for (const auto& [x, y] : drawn) {
      EXPECT_TRUE(x >= c.clip.x1 && x <= c.clip.x2 && y >= c.clip.y1 && y <= c.clip.y2)
          << "drew (" << x << ", " << y << ") outside the clip";
    }

    presented.clear();
    RestoreFrame();
    EXPECT_TRUE(Changed().empty());
    // The restored edges are shown again, cut to the clip.
    const base::Rect cut = base::Rect{x1, y1, x2, y2}.intersect(c.clip);
    const std::vector<base::Rect> edges = {{cut.x1, cut.y1, cut.x2, cut.y1},
                                           {cut.x1, cut.y2, cut.x2, cut.y2},
                                           {cut.x1, cut.y1, cut.x1, cut.y2},
                                           {cut.x2, cut.y1, cut.x2, cut.y2}};
    EXPECT_EQ(presented, edges);
  }
}

TEST_P(ShapesTest, FrameWhollyOutsideTheClipTouchesAndShowsNothing) {
  // Right of the clip and off the surface, left of it, below it, and above and left of it; none of
  // these overlaps (8, 8)-(12, 10).
  const base::Rect frames[] = {{20, 1, 30, 5}, {-9, -9, -1, 20}, {2, 13, 9, 40}, {3, 3, 6, 6}};
  for (const base::Rect& f : frames) {
    SCOPED_TRACE(testing::Message() << f.x1 << "," << f.y1 << "-" << f.x2 << "," << f.y2);
    surface_.FillWithPattern();
    presented.clear();
    Engine().Clip = {8, 8, 12, 10};
    SaveFrame(f.x1, f.y1, f.x2, f.y2);
    DrawFrame(f.x1, f.y1, f.x2, f.y2);
    RestoreFrame();
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(presented.empty());
  }
}

// Every pixel of a dashed line, numbered from 1, as a plain 64-bit walk of the whole line.
std::vector<std::pair<Point, std::int64_t>> WalkWholeLine(std::int64_t x1, std::int64_t y1,
                                                          std::int64_t x2, std::int64_t y2) {
  const std::int64_t dx = std::abs(x2 - x1);
  const std::int64_t dy = std::abs(y2 - y1);
  // Steps along x when the line is no steeper than 45 degrees; ties go to x, so a diagonal steps
  // along x.
  const bool along_x = dy <= dx;
  const std::int64_t major = along_x ? dx : dy;
  const std::int64_t minor = along_x ? dy : dx;
  const std::int64_t sx = x1 > x2 ? -1 : 1;
  const std::int64_t sy = y1 > y2 ? -1 : 1;
  std::vector<std::pair<Point, std::int64_t>> pixels;
  // d is the Bresenham decision: below 0 the walk steps the major axis only, otherwise both axes.
  // For (0, 0)-(5, 2), d starts at -1 and the walk gives (0, 0), (1, 0), (2, 1), (3, 1), (4, 2),
  // (5, 2).
  std::int64_t d = 2 * minor - major;
  std::int64_t x = x1;
  std::int64_t y = y1;
  // Gives major + 1 pixels with both ends included, numbered from 1 as the dash pattern counts
  // them.
  for (std::int64_t i = 1; i <= major + 1; ++i) {
    pixels.push_back({{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, i});
    if (d < 0) {
      d += 2 * minor;
      (along_x ? x : y) += along_x ? sx : sy;
    } else {
      d += 2 * (minor - major);
      x += sx;
      y += sy;
    }
  }
  return pixels;
}

// Only the stretch inside the clip is walked, yet each pixel there, and its dash colour, is the
// one the whole walk gives.
TEST_P(ShapesTest, DashedLineAnyLengthDrawsTheWholeWalksPixelsInsideTheClip) {
  struct {
    std::int32_t x1, y1, x2, y2;
  } const lines[] = {{-3000, 4, 3000, 6}, {14, -2000, 3, 1900}, {-50, -37, 70, 51},
                     {40, 30, -20, -15},  {-7, 9, 9, -7},       {5, -100, 5, 100},
                     {-999, 2, 20, 2},    {2, 3, 2, 3},         {-100, 11, 100, 0}};
  const base::Rect clip{2, 1, 13, 10};
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message()
                 << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")");
    surface_.FillWithPattern();
    Engine().Clip = clip;
    DrawDashedLine(l.x1, l.y1, l.x2, l.y2);
    std::set<Point> expected;
    for (const auto& [p, i] : WalkWholeLine(l.x1, l.y1, l.x2, l.y2)) {
      const auto [x, y] = p;
      if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) continue;
      expected.insert(p);
      // The dash colour depends on the pixel's number in the whole walk, not on where the clip
      // cuts in.
      EXPECT_EQ(surface_.At(x, y), (i & 7) < 4 ? 0 : Engine().MaxColor) << x << "," << y;
    }
    // A dash may repaint a pattern pixel in its own colour, so compare the other way too.
    for (const Point& p : Changed()) EXPECT_TRUE(expected.count(p)) << p.first << "," << p.second;
  }
}

// Lines across the whole coordinate range finish at once and stay in the clip.
TEST_P(ShapesTest, DashedLineAcrossTheWholeCoordinateRange) {
  surface_.FillWithPattern();
  Engine().Clip = {2, 1, 13, 10};
  // The endpoints are 2^32 - 1 apart, so their differences do not fit in 32 bits.
  DrawDashedLine(INT32_MIN, 5, INT32_MAX, 5);
  DrawDashedLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  DrawDashedLine(7, INT32_MAX, 7, INT32_MIN);
  for (const auto& [x, y] : Changed()) {
    EXPECT_TRUE(x >= 2 && x <= 13 && y >= 1 && y <= 10) << x << "," << y;
  }
  // The horizontal line on row 5 must have changed every clip column of that row.
  for (std::int32_t x = 2; x <= 13; ++x) EXPECT_NE(surface_.At(x, 5), surface_.Pattern(x, 5));
}

// A dragged outline: each move restores the old frame before saving under the new one.
TEST_P(ShapesTest, MovingFrameLeavesNoTrace) {
  surface_.FillWithPattern();
  SaveFrame(1, 1, 8, 6);
  DrawFrame(1, 1, 8, 6);
  for (std::int32_t step = 1; step <= 5; ++step) {
    // Restoring before the next SaveFrame means the save reads pattern pixels and not the previous
    // outline, which overlaps the new frame.
    RestoreFrame();
    SaveFrame(1 + step, 1 + step, 8 + step, 6 + step);
    DrawFrame(1 + step, 1 + step, 8 + step, 6 + step);
  }
  RestoreFrame();
  EXPECT_TRUE(Changed().empty());
}

INSTANTIATE_TEST_SUITE_P(AllDepths, ShapesTest, testing::ValuesIn(kDepthCases),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

}  // namespace
}  // namespace gfx::test
