#include "gui/shading.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "gfx/display.h"
#include "gfx/test_surface.h"

namespace gui {
namespace {

using gfx::Colour;
using gfx::test::TestSurface;

// Every pixel inside `shaded` holds `inside`, every other one `outside`.
void ExpectOnly(const TestSurface& surface, const base::Rect& shaded, Colour inside,
                Colour outside) {
  const auto& e = gfx::Engine();
  for (std::int32_t y = 0; y <= e.MaxY; ++y) {
    for (std::int32_t x = 0; x <= e.MaxX; ++x) {
      ASSERT_EQ(surface.At(x, y), shaded.contains(x, y) ? inside : outside)
          << "at (" << x << ", " << y << ")";
    }
  }
}

// One shading primitive applied to a fixed area of a 12x8 surface.
struct Primitive {
  const char* name;
  base::Rect area;
  std::function<void(std::int16_t)> shade;
  bool lightens;
};

void PrintTo(const Primitive& p, std::ostream* out) {
  *out << p.name;
}

const Primitive kPrimitives[] = {
    {"LightenHLine", {2, 3, 9, 3}, [](std::int16_t a) { LightenHLine(2, 9, 3, a); }, true},
    {"DarkenHLine", {2, 3, 9, 3}, [](std::int16_t a) { DarkenHLine(2, 9, 3, a); }, false},
    {"LightenVLine", {4, 1, 4, 6}, [](std::int16_t a) { LightenVLine(4, 1, 6, a); }, true},
    {"DarkenVLine", {4, 1, 4, 6}, [](std::int16_t a) { DarkenVLine(4, 1, 6, a); }, false},
    {"LightenRect", {1, 2, 10, 5}, [](std::int16_t a) { LightenRect(1, 2, 10, 5, a); }, true},
    {"DarkenRect", {1, 2, 10, 5}, [](std::int16_t a) { DarkenRect(1, 2, 10, 5, a); }, false},
};

struct Rgb {
  std::uint8_t r, g, b;
};

struct ShadeCase {
  const char* name;
  std::int16_t amount;  // lightening amount; the darkening primitives get its negation
  Rgb before;
  Rgb after;
};

void PrintTo(const ShadeCase& c, std::ostream* out) {
  *out << c.name;
}

const ShadeCase kShadeCases[] = {
    {"up_60_clamps_at_255", 60, {250, 100, 0}, {255, 160, 60}},
    {"down_60_clamps_at_0", -60, {20, 100, 200}, {0, 40, 140}},
    {"zero_changes_nothing", 0, {20, 100, 200}, {20, 100, 200}},
    {"up_15", 15, {20, 100, 200}, {35, 115, 215}},
};

// Every test starts from the toolkit's own span packer, whatever an earlier test left.
class ShadingTest : public testing::Test {
 protected:
  ShadingTest() { Shading() = {}; }
};

class ShadingPrimitiveTest : public ShadingTest,
                             public testing::WithParamInterface<std::tuple<Primitive, ShadeCase>> {
 protected:
  TestSurface surface_{32, 12, 8};
};

// A darkening primitive given a negative amount lightens, and the other way round.
TEST_P(ShadingPrimitiveTest, ShadesExactlyItsPixelsAndClamps) {
  const auto& [primitive, c] = GetParam();
  const Colour before = gfx::PackColor(c.before.r, c.before.g, c.before.b);
  gfx::FillRect(0, 0, 11, 7, before);
  primitive.shade(primitive.lightens ? c.amount : static_cast<std::int16_t>(-c.amount));
  ExpectOnly(surface_, primitive.area, gfx::PackColor(c.after.r, c.after.g, c.after.b), before);
}

INSTANTIATE_TEST_SUITE_P(At32Bits, ShadingPrimitiveTest,
                         testing::Combine(testing::ValuesIn(kPrimitives),
                                          testing::ValuesIn(kShadeCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST_F(ShadingTest, ZeroAmountLeavesEveryPixelAlone) {
  TestSurface surface(32, 12, 8);
  surface.FillWithPattern();
  const auto before = surface.bytes();
  LightenRect(0, 0, 11, 7, 0);
  DarkenFrame(0, 0, 11, 7, 0);
  EXPECT_EQ(surface.bytes(), before);
}

// The same shading through each depth's own unpacking and packing: (160, 96, 128) is exact at
// every depth; plus 60 gives (220, 156, 188) and minus 60 gives (100, 36, 68), truncated by the
// depth's packing.
struct DepthShade {
  int bits_per_pixel;
  Colour start;
  Colour lightened;
  Colour darkened;
  Colour white;
};

void PrintTo(const DepthShade& c, std::ostream* out) {
  *out << c.bits_per_pixel << " bpp";
}

class ShadingDepthTest : public ShadingTest, public testing::WithParamInterface<DepthShade> {};

TEST_P(ShadingDepthTest, ShadesThroughTheDepthsPackers) {
  const DepthShade& c = GetParam();
  TestSurface surface(c.bits_per_pixel, 7, 3);
  EXPECT_EQ(gfx::PackColor(160, 96, 128), c.start);
  gfx::FillRect(0, 0, 6, 2, c.start);
  gfx::HLine(6, 6, 0, c.white);
  LightenHLine(0, 6, 0, 60);
  DarkenVLine(3, 1, 2, 60);
  EXPECT_EQ(surface.At(0, 0), c.lightened);
  EXPECT_EQ(surface.At(6, 0), c.white);  // clamped: white stays white
  EXPECT_EQ(surface.At(3, 2), c.darkened);
  EXPECT_EQ(surface.At(2, 2), c.start);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, ShadingDepthTest,
                         testing::Values(DepthShade{8, 0x9D, 0xA6, 0x4B, 0xFF},
                                         DepthShade{15, 0x5190, 0x6E77, 0x3088, 0x7FFF},
                                         DepthShade{16, 0x5190, 0x6E77, 0x3088, 0x7FFF},
                                         DepthShade{32, 0xA06080, 0xDC9CBC, 0x642444, 0xFFFFFF}),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

// With the engine's own span packer the target is shaded in place; any other packer takes the
// round trip through the scratch block. Both must give the same pixels at every depth, whatever
// the stored values (top bytes and high bits included), for every amount up to the extremes.
class ShadingPathsTest : public ShadingTest, public testing::WithParamInterface<int> {};

TEST_P(ShadingPathsTest, InPlaceShadingMatchesTheRoundTrip) {
  TestSurface surface(GetParam(), 40, 24);
  std::uint32_t seed = 12345;
  const auto fill = [&] {
    seed = 12345;
    for (std::int32_t y = 0; y < 24; ++y) {
      for (std::int32_t x = 0; x < 40; ++x) {
        seed = seed * 1664525u + 1013904223u;
        surface.Set(x, y, seed >> 3);
      }
    }
  };
  const auto other_packer =
      +[](const std::uint8_t* source, std::int32_t step, std::int32_t count,
          std::uint8_t* destination) { gfx::PackSpan(source, step, count, destination); };
  const std::function<void(std::int16_t)> primitives[] = {
      [](std::int16_t a) { LightenHLine(1, 38, 2, a); },  // an even count
      [](std::int16_t a) { DarkenHLine(-5, 34, 3, a); },  // odd, cut by the surface
      [](std::int16_t a) { LightenVLine(7, -3, 30, a); },
      [](std::int16_t a) { DarkenRect(3, 5, 35, 20, a); },
      [](std::int16_t a) { LightenFrame(0, 0, 39, 23, a); },
      [](std::int16_t a) {
        ASSERT_TRUE(gfx::PushClip(5, 4, 27, 17));
        LightenRect(0, 0, 39, 23, a);
        gfx::PopClip();
      },
  };
  for (const std::int16_t amount :
       {1, 8, 37, 128, 255, 256, 32767, -1, -8, -37, -128, -255, -256, -32768}) {
    for (std::size_t p = 0; p < std::size(primitives); ++p) {
      SCOPED_TRACE(testing::Message() << "amount " << amount << ", primitive " << p);
      Shading() = {};
      fill();
      primitives[p](amount);
      const auto in_place = surface.bytes();
      Shading().span_packer = other_packer;
      fill();
      primitives[p](amount);
      ASSERT_EQ(in_place, surface.bytes());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllDepths, ShadingPathsTest, testing::Values(8, 15, 16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

TEST_F(ShadingTest, FrameShadesItsCornersTwice) {
  TestSurface surface(32, 8, 8);
  const Colour grey = gfx::PackColor(100, 100, 100);
  gfx::FillRect(0, 0, 7, 7, grey);
  LightenFrame(1, 1, 6, 5, 10);
  EXPECT_EQ(surface.At(1, 1), gfx::PackColor(120, 120, 120));
  EXPECT_EQ(surface.At(6, 5), gfx::PackColor(120, 120, 120));
  EXPECT_EQ(surface.At(3, 1), gfx::PackColor(110, 110, 110));
  EXPECT_EQ(surface.At(6, 3), gfx::PackColor(110, 110, 110));
  EXPECT_EQ(surface.At(3, 3), grey);
}

// Runs longer than the quad buffer are shaded in pieces and rectangles bigger than the scratch
// block band by band, so the whole of each is shaded and nothing next to it.
TEST_F(ShadingTest, RunsBeyondTheScratchLimitsAreShadedWhole) {
  TestSurface surface(32, 3300, 70);
  const Colour grey = gfx::PackColor(100, 100, 100);
  const Colour lighter = gfx::PackColor(110, 110, 110);
  gfx::FillRect(0, 0, 3299, 69, grey);

  LightenHLine(1, 2 * kMaxShadeLength + 1, 0, 10);  // two pieces and one pixel
  LightenVLine(3299, 0, 69, 10);
  for (const std::int32_t x : {1, kMaxShadeLength, kMaxShadeLength + 1, 2 * kMaxShadeLength + 1})
    EXPECT_EQ(surface.At(x, 0), lighter) << x;
  EXPECT_EQ(surface.At(0, 0), grey);
  EXPECT_EQ(surface.At(2 * kMaxShadeLength + 2, 0), grey);
  EXPECT_EQ(surface.At(3299, 69), lighter);

  // 64 x 68 pixels of 4 bytes are 17408 bytes, more than the scratch block holds.
  LightenRect(0, 2, 63, 69, 10);
  for (const auto& [x, y] : {std::pair{0, 2}, {63, 2}, {0, 65}, {63, 66}, {0, 69}, {63, 69}}) {
    EXPECT_EQ(surface.At(x, y), lighter) << x << "," << y;
  }
  EXPECT_EQ(surface.At(64, 69), grey);

  // Rows wider than the quad buffer, in pieces and bands at once.
  LightenRect(100, 10, 100 + kMaxShadeLength + 5, 20, 10);
  for (const auto& [x, y] :
       {std::pair{100, 10}, {100 + kMaxShadeLength, 20}, {105 + kMaxShadeLength, 15}})
    EXPECT_EQ(surface.At(x, y), lighter) << x << "," << y;
  EXPECT_EQ(surface.At(106 + kMaxShadeLength, 15), grey);
  EXPECT_EQ(surface.At(99, 15), grey);
}

// Only the part inside the clip is shaded, wherever the run starts or ends.
TEST_F(ShadingTest, OnlyThePartInsideTheClipIsShaded) {
  TestSurface surface(32, 12, 8);
  const Colour grey = gfx::PackColor(100, 100, 100);
  gfx::FillRect(0, 0, 11, 7, grey);
  ASSERT_TRUE(gfx::PushClip(2, 1, 9, 6));
  LightenHLine(INT32_MIN, INT32_MAX, 3, 50);
  DarkenVLine(5, -100000, 100000, 50);
  LightenRect(-50, -50, 3, 2, 50);
  LightenFrame(-20, -20, 40, 40, 50);  // every edge outside
  gfx::PopClip();
  const Colour light = gfx::PackColor(150, 150, 150);
  const Colour dark = gfx::PackColor(50, 50, 50);
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      Colour expected = grey;
      if (x >= 2 && x <= 9 && y >= 1 && y <= 6) {
        if (y == 3) expected = light;
        if (x == 5) expected = y == 3 ? grey : dark;
        if (x <= 3 && y <= 2) expected = light;
      }
      ASSERT_EQ(surface.At(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace gui
