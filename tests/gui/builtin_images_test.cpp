#include "gui/builtin_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/test_surface.h"
#include "gui/builtin_image_data.h"
#include "gui/gui_colours.h"
#include "gui/skin_images.h"

namespace gui {
namespace {

using gfx::Colour;
using gfx::test::DepthCase;
using gfx::test::kDepthCases;
using gfx::test::TestSurface;

// A 3 x 2 picture (wider than high, so swapped sides show) whose transparent colour is not 4,
// so a loader that ignores the header's key shows too.
constexpr std::uint8_t kTinyPicture[] = {
    0x58, 0x49, 0x1A, 3, 0, 2, 0, 8, 57, 0, 0, 0,  // header, key (127, 191, 255)
    0,    63,   3,                                 // (63,63,63) (255,255,255) (255,63,63)
    12,   48,   22,                                // (63,255,63) (63,63,255) (191,127,127)
};

// The six pixels of the tiny picture and its key, packed at one depth.
struct TinyExpected {
  int bits_per_pixel;
  Colour pixels[6];
  Colour key;
};

constexpr TinyExpected kTinyExpected[] = {
    {8, {0x09, 0xFF, 0x0F, 0x39, 0xC9, 0x5D}, 0xEB},
    {15, {0x1CE7, 0x7FFF, 0x7CE7, 0x1FE7, 0x1CFF, 0x5DEF}, 0x3EFF},
    {16, {0x1CE7, 0x7FFF, 0x7CE7, 0x1FE7, 0x1CFF, 0x5DEF}, 0x3EFF},
    {32, {0x3F3F3F, 0xFFFFFF, 0xFF3F3F, 0x3FFF3F, 0x3F3FFF, 0xBF7F7F}, 0x7FBFFF},
};

Colour PixelOf(const std::uint8_t* image, std::int32_t index) {
  const std::int32_t bytes = gfx::Engine().BytesPerPixel;
  Colour value = 0;
  std::memcpy(&value, gfx::ImagePixels(image) + index * bytes, bytes);
  return value;
}

class BuiltinImageDepthTest : public testing::TestWithParam<DepthCase> {
 protected:
  BuiltinImageDepthTest() { Colours() = {}; }
  TestSurface surface_{GetParam().bits_per_pixel, 1, 1};
};

TEST_P(BuiltinImageDepthTest, ColourCodesBecomeThePixelsOfTheDisplay) {
  const TinyExpected* expected = nullptr;
  for (const TinyExpected& e : kTinyExpected) {
    if (e.bits_per_pixel == GetParam().bits_per_pixel) expected = &e;
  }
  ASSERT_NE(expected, nullptr);

  std::unique_ptr<std::uint8_t[]> image;
  LoadBuiltinImage(kTinyPicture, image);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gfx::ImageWidth(image.get()), 3);
  EXPECT_EQ(gfx::ImageHeight(image.get()), 2);
  for (std::int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(PixelOf(image.get(), i), expected->pixels[i]) << "pixel " << i;
  }
  EXPECT_EQ(Colours().SkinKeyColour, expected->key);
}

TEST_P(BuiltinImageDepthTest, SkinImagesLoadWithTheirSizesAndAreWiredToThePainter) {
  SkinImages() = {};
  LoadSkinImages();
  const SkinImagesState& s = SkinImages();
  const std::pair<const std::uint8_t*, std::int32_t> sizes[] = {
      {s.message_icon.get(), 24}, {s.progress_mark.get(), 16}, {s.radio[0].get(), 10},
      {s.radio[1].get(), 10},     {s.check_box[0].get(), 11},  {s.check_box[1].get(), 11},
  };
  for (const auto& [image, side] : sizes) {
    ASSERT_NE(image, nullptr) << side;
    EXPECT_EQ(gfx::ImageWidth(image), side);
    EXPECT_EQ(gfx::ImageHeight(image), side);
  }
  EXPECT_EQ(Colours().RadioImages[0], s.radio[0].get());
  EXPECT_EQ(Colours().RadioImages[1], s.radio[1].get());
  EXPECT_EQ(Colours().CheckBoxImages[0], s.check_box[0].get());
  EXPECT_EQ(Colours().CheckBoxImages[1], s.check_box[1].get());
  // Every picture's key is (63, 127, 63); its corner pixel is that key.
  EXPECT_EQ(Colours().SkinKeyColour, gfx::PackColor(63, 127, 63));
  EXPECT_EQ(PixelOf(s.radio[0].get(), 0), Colours().SkinKeyColour);
  EXPECT_NE(PixelOf(s.radio[0].get(), 5 * 10 + 5), Colours().SkinKeyColour);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BuiltinImageDepthTest, testing::ValuesIn(kDepthCases),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                           return "Bits" + std::to_string(info.param.bits_per_pixel);
                         });

// Data the loader must refuse: the variable ends null even when it held an image, and the key
// colour is left alone.
TEST(BuiltinImageTest, RefusedDataLeavesTheVariableNull) {
  TestSurface surface(32, 1, 1);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"4 bits per pixel", 7, 4},
      {"16 bits per pixel", 7, 16},
      {"wrong signature", 0, 0x42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> data(std::begin(kTinyPicture), std::end(kTinyPicture));
    data[c.at] = c.value;
    auto image = std::make_unique<std::uint8_t[]>(4);
    Colours() = {};
    Colours().SkinKeyColour = 0x123456;
    LoadBuiltinImage(data.data(), image);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(Colours().SkinKeyColour, 0x123456u);
  }
}

// The artwork, read straight from the data the program carries.
struct Artwork {
  const char* name;
  const std::uint8_t* data;
  std::int32_t side;
  bool round;  // the corners show the face
  bool box;    // fills its square: no pixel shows the face
};

const Artwork kArtwork[] = {
    {"message icon", kMessageIconData, 24, true, false},
    {"progress mark", kProgressMarkData, 16, false, false},
    {"radio, unselected", kRadioUnselectedData, 10, true, false},
    {"radio, selected", kRadioSelectedData, 10, true, false},
    {"check box, unchecked", kCheckBoxUncheckedData, 11, false, true},
    {"check box, checked", kCheckBoxCheckedData, 11, false, true},
};

std::uint8_t Code(const Artwork& a, std::int32_t x, std::int32_t y) {
  return a.data[kBuiltinHeaderBytes + y * a.side + x];
}

TEST(BuiltinArtworkTest, HeadersAreWellFormedAndShareKeyCodeFour) {
  for (const Artwork& a : kArtwork) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(std::memcmp(a.data, kBuiltinSignature, 3), 0);
    EXPECT_EQ(gfx::ReadU16(a.data + 3), a.side);
    EXPECT_EQ(gfx::ReadU16(a.data + 5), a.side);
    EXPECT_EQ(a.data[7], 8);
    EXPECT_EQ(gfx::ReadU32(a.data + 8), 4u);
    for (std::int32_t i = 0; i < a.side * a.side; ++i) {
      ASSERT_LT(a.data[kBuiltinHeaderBytes + i], 64) << "pixel " << i << " is no colour code";
    }
  }
}

// The key may only stand for the face around a picture: a key pixel that the outside cannot
// reach is a hole through which the face would show inside the drawing.
TEST(BuiltinArtworkTest, KeyCodeOnlyAroundTheDrawing) {
  for (const Artwork& a : kArtwork) {
    SCOPED_TRACE(a.name);
    const std::int32_t n = a.side;
    std::vector<bool> outside(n * n, false);
    std::vector<std::pair<std::int32_t, std::int32_t>> todo;
    auto visit = [&](std::int32_t x, std::int32_t y) {
      if (x < 0 || y < 0 || x >= n || y >= n || outside[y * n + x]) return;
      if (Code(a, x, y) != kBuiltinKeyCode) return;
      outside[y * n + x] = true;
      todo.emplace_back(x, y);
    };
    for (std::int32_t i = 0; i < n; ++i) {
      visit(i, 0), visit(i, n - 1), visit(0, i), visit(n - 1, i);
    }
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      visit(x - 1, y), visit(x + 1, y), visit(x, y - 1), visit(x, y + 1);
    }
    std::int32_t keyed = 0;
    for (std::int32_t y = 0; y < n; ++y) {
      for (std::int32_t x = 0; x < n; ++x) {
        if (Code(a, x, y) != kBuiltinKeyCode) continue;
        ++keyed;
        EXPECT_TRUE(outside[y * n + x]) << "a hole at (" << x << ", " << y << ")";
      }
    }
    EXPECT_NE(Code(a, n / 2, n / 2), kBuiltinKeyCode) << "the middle is drawn";
    if (a.box) {
      EXPECT_EQ(keyed, 0);
    }
    if (a.round) {
      for (const auto& [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}}) {
        EXPECT_EQ(Code(a, x, y), kBuiltinKeyCode) << "corner (" << x << ", " << y << ")";
      }
    }
  }
}

// Each pair swaps in place: the sunken edge is the same in both states and only the inside
// changes; the edge is darker at the top and left than at the bottom and right.
TEST(BuiltinArtworkTest, TickBoxPairsShareASunkenEdge) {
  const std::pair<const Artwork&, const Artwork&> pairs[] = {{kArtwork[2], kArtwork[3]},
                                                             {kArtwork[4], kArtwork[5]}};
  // The sum of a code's three levels, a brightness good enough for greys.
  auto level = [](std::uint8_t code) { return (code & 3) + ((code >> 2) & 3) + ((code >> 4) & 3); };
  for (const auto& [off, on] : pairs) {
    SCOPED_TRACE(off.name);
    const std::int32_t n = off.side;
    std::int32_t differing = 0;
    for (std::int32_t y = 0; y < n; ++y) {
      for (std::int32_t x = 0; x < n; ++x) {
        if (Code(off, x, y) == Code(on, x, y)) continue;
        ++differing;
        EXPECT_TRUE(x >= 2 && y >= 2 && x <= n - 3 && y <= n - 3)
            << "the states differ on the edge at (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(differing, 0);
    const std::int32_t mid = n / 2;
    for (std::int32_t ring = 0; ring < 2; ++ring) {
      const std::int32_t far = n - 1 - ring;
      EXPECT_LT(level(Code(off, ring, mid)), level(Code(off, far, mid))) << "ring " << ring;
      EXPECT_LT(level(Code(off, mid, ring)), level(Code(off, mid, far))) << "ring " << ring;
    }
  }
}

}  // namespace
}  // namespace gui
