#include "gui/bevels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/test_surface.h"
#include "gui/etched.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/tile_image.h"

namespace gui {
namespace {

using gfx::Colour;
using gfx::test::TestSurface;

// A 32-bit surface of uniform grey 191 and the toolkit's default amounts.
class BevelTest : public testing::Test {
 protected:
  BevelTest() {
    Shading() = {};
    Shades() = {};
    Colours() = {};
    Colours().FaceColour = Grey(191);
    Colours().GreyColour = Grey(191);
    gfx::FillRect(0, 0, kSize - 1, kSize - 1, Grey(191));
  }
  static Colour Grey(std::uint32_t level) { return gfx::PackColor(level, level, level); }
  Colour At(std::int32_t x, std::int32_t y) const { return surface_.At(x, y); }

  struct Probe {
    std::int32_t x, y;
    std::uint32_t grey;
  };
  void ExpectGreys(const std::vector<Probe>& probes) const {
    for (const Probe& p : probes) {
      EXPECT_EQ(At(p.x, p.y), Grey(p.grey)) << "at (" << p.x << ", " << p.y << ")";
    }
  }

  static constexpr std::int32_t kSize = 50;
  TestSurface surface_{32, kSize, kSize};
};

TEST_F(BevelTest, RaisedBoxLightensTopLeftAndDarkensBottomRight) {
  DrawRaisedBox(10, 10, 40, 30);
  ExpectGreys({
      {10, 10, 255},  // lightened by 60 twice, clamped
      {40, 30, 71},   // darkened by 60 twice
      {40, 10, 191},  // lightened then darkened
      {10, 30, 191},
      {20, 10, 251},
      {11, 20, 221},
      {12, 12, 221},  // inner lines: 15 twice
      {20, 28, 176},
      {20, 20, 191},  // the face
      {9, 9, 191},    // outside untouched
      {41, 31, 191},
  });
}

// Over a light face the order of the steps shows: the top-right corner is first lightened to the
// clamp and then darkened, the bottom-left likewise.
TEST_F(BevelTest, RaisedBoxLightensBeforeItDarkens) {
  Colours().FaceColour = Grey(250);
  DrawRaisedBox(10, 10, 40, 30);
  ExpectGreys({{40, 10, 195}, {10, 30, 195}, {10, 10, 255}, {40, 30, 130}});
}

TEST_F(BevelTest, RaisedBoxFillsWithTheFaceTileWhenSet) {
  // A 2x1 tile of black and white.
  std::vector<std::uint8_t> tile(gfx::kImageHeaderBytes + 2 * 4);
  gfx::WriteImageHeader(tile.data(), 2, 1);
  const Colour white = Grey(255);
  std::memcpy(gfx::ImagePixels(tile.data()) + 4, &white, 4);
  Colours().FaceTile = tile.data();
  DrawRaisedBox(10, 10, 40, 30);
  EXPECT_EQ(At(20, 20), Grey(0));
  EXPECT_EQ(At(21, 20), Grey(255));
  EXPECT_EQ(At(10, 10), Grey(120));  // the bevel is shaded over the tile
}

TEST_F(BevelTest, RaisedFrameShadesWhatLiesBeneath) {
  surface_.FillWithPattern();
  const Colour inside = At(20, 20);
  DrawRaisedFrame(10, 10, 40, 30);
  EXPECT_EQ(At(20, 20), inside);
  EXPECT_NE(At(10, 20), surface_.Pattern(10, 20));
}

TEST_F(BevelTest, DropShadowStripsLieBelowAndRightOffsetByTwo) {
  DrawRaisedBoxShadowed(10, 10, 40, 30);
  ExpectGreys({
      {12, 31, 175},
      {40, 32, 175},  // under the box, from x1 + 2 to x2
      {11, 31, 191},
      {20, 33, 191},
      {41, 12, 175},
      {42, 32, 175},  // right of it, from y1 + 2 to y2 + 2
      {41, 11, 191},
      {43, 20, 191},
      {40, 30, 71},  // the box itself is as without shadow
  });
  gfx::FillRect(0, 0, kSize - 1, kSize - 1, Grey(191));
  DrawRaisedFrameShadowed(10, 10, 40, 30);
  ExpectGreys({{12, 31, 175}, {42, 32, 175}, {11, 31, 191}, {20, 20, 191}});
}

TEST_F(BevelTest, SunkenBevelDarkensTopLeftAndKeepsTheInside) {
  surface_.FillWithPattern();
  DrawSunkenBevel(10, 10, 40, 30);
  ExpectGreys({{10, 10, 71}, {40, 30, 255}, {20, 11, 161}, {39, 20, 221}, {40, 10, 191}});
  EXPECT_EQ(At(13, 13), surface_.Pattern(13, 13));
  EXPECT_EQ(At(20, 20), surface_.Pattern(20, 20));
}

TEST_F(BevelTest, SunkenFieldHasAShadedRimAGreyRimAndAWhiteInside) {
  surface_.FillWithPattern();
  DrawSunkenField(10, 10, 40, 30);
  ExpectGreys({
      {10, 10, 71},   // top and left darkened, the corner twice
      {39, 10, 131},  // top row stops one short of the right column
      {40, 10, 251},  // the right column and bottom row are lightened
      {10, 30, 251},
      {40, 30, 255},
      {11, 11, 191},  // the inner rim stays grey
      {39, 29, 191},
  });
  for (std::int32_t y = 12; y <= 28; ++y) {
    for (std::int32_t x = 12; x <= 38; ++x) ASSERT_EQ(At(x, y), gfx::Engine().MaxColor);
  }
  EXPECT_EQ(At(9, 9), surface_.Pattern(9, 9));
}

TEST_F(BevelTest, EtchedLineIsDarkAboveLightAndShadesItsEndsOnceMore) {
  DrawEtchedLine(10, 20, 5);
  ExpectGreys({
      {10, 5, 101},
      {15, 5, 131},
      {20, 5, 101},  // darkened twice, the ends three times
      {10, 6, 255},
      {15, 6, 251},
      {20, 6, 255},  // lightened twice, the ends clamp
      {9, 5, 191},
      {21, 6, 191},
      {15, 4, 191},
      {15, 7, 191},
  });
}

TEST_F(BevelTest, GroupFrameWithoutCaptionIsAnEtchedRectangle) {
  DrawGroupFrame(10, 10, 40, 40, "");
  // Dark frame (10, 14)-(39, 39), light frame (11, 15)-(40, 40), both by 30.
  ExpectGreys({{10, 14, 131},
               {20, 14, 161},
               {20, 15, 221},
               {40, 40, 251},
               {39, 39, 131},
               {25, 25, 191},
               {20, 13, 191}});
}

TEST(TileImageTest, CoversTheRectangleFromItsCornerAndRestoresTheClip) {
  TestSurface surface(32, 12, 9);
  surface.FillWithPattern();
  // A 3x2 image whose pixels are 1..6.
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + 6 * 4);
  gfx::WriteImageHeader(image.data(), 3, 2);
  for (std::uint32_t i = 0; i < 6; ++i) {
    const Colour value = i + 1;
    std::memcpy(gfx::ImagePixels(image.data()) + i * 4, &value, 4);
  }
  const base::Rect clip = gfx::Engine().Clip;
  TileImage(2, 1, 8, 5, image.data());
  for (std::int32_t y = 0; y < 9; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x <= 8 && y >= 1 && y <= 5;
      const Colour expected =
          inside ? static_cast<Colour>(((y - 1) % 2) * 3 + (x - 2) % 3 + 1) : surface.Pattern(x, y);
      ASSERT_EQ(surface.At(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(gfx::Engine().Clip.x2, clip.x2);
  EXPECT_EQ(gfx::Engine().ClipDepth, 0);
}

}  // namespace
}  // namespace gui
