/*
 * Tests CopyToWindowPixels. It copies an inclusive source rectangle x1..x2, y1..y2 of a
 * MemorySurface into an SDL window surface at to_x, to_y. It may scale each pixel into a block,
 * and it converts colours through PixelToXrgb. It returns the window rectangle it wrote. Each
 * window is first filled with a grey marker, so a pixel outside the reported rectangle can be
 * checked as unwritten. The parameterised tests repeat for source depths 8, 15, 16 and 32.
 */
#include "platform/sdl/sdl_window_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using platform::MemorySurface;
using platform::PixelToXrgb;
using platform::sdl::CopyToWindowPixels;

// The grey fill seen through the low 24 bits of an XRGB8888 pixel, which is how the exact-colour
// tests compare. For other formats the tests map it through SDL_MapRGB instead.
constexpr std::uint32_t kUntouched = 0x00A5A5A5;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using WindowPixels = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface is made directly in the requested format, so the copy must handle that layout. Every
// pixel starts as the grey marker.
WindowPixels MakeWindowPixels(Uint32 format, int width, int height) {
  WindowPixels window(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  SDL_FillRect(window.get(), nullptr, SDL_MapRGB(window->format, 0xA5, 0xA5, 0xA5));
  return window;
}

// Copies only BytesPerPixel bytes into a zeroed value, so a 3-byte RGB24 pixel leaves the top byte
// 0 and compares like the value SDL_MapRGB gives.
std::uint32_t RawPixel(const SDL_Surface& s, int x, int y) {
  std::uint32_t value = 0;
  std::memcpy(
      &value,
      static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * s.format->BytesPerPixel,
      s.format->BytesPerPixel);
  return value;
}

// A surface whose every pixel differs, with values that exercise each depth's table.
std::unique_ptr<MemorySurface> MakeSource(int bits, int width, int height) {
  auto s = platform::MakeMemorySurface(width, height, bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // n is the row-major index, so the value depends on both x and y and a shifted copy shows up
      // as a wrong colour.
      const std::uint32_t n = static_cast<std::uint32_t>(y * width + x);
      const std::uint32_t value = bits == 8    ? n * 37 + 5
                                  : bits == 32 ? n * 0x0A1B2C + 0x0F
                                               : n * 1031 + 7;
      // Only pixel_bytes bytes of the value are stored, so the pixel holds no more than its depth
      // keeps. SourcePixel reads it back the same way.
      std::memcpy(s->pixels.data() + y * s->row_bytes + x * s->pixel_bytes, &value, s->pixel_bytes);
    }
  }
  return s;
}

std::uint32_t SourcePixel(const MemorySurface& s, int x, int y) {
  std::uint32_t value = 0;
  std::memcpy(&value, s.pixels.data() + y * s.row_bytes + x * s.pixel_bytes, s.pixel_bytes);
  return value;
}

// The parameter is the source depth in bits per pixel.
class SdlWindowCopyTest : public ::testing::TestWithParam<int> {};

// The rectangle (1,1)-(5,3) is inclusive, hence 5x3. Window pixel (x,y) inside it holds source
// (x-1, y-3): window (2,4) gets source (1,1). The top byte of the XRGB pixel is masked off and not
// checked.
TEST_P(SdlWindowCopyTest, XrgbWindowGetsOurExactColours) {
  const int bits = GetParam();
  const auto source = MakeSource(bits, 7, 5);
  const auto window = MakeWindowPixels(SDL_PIXELFORMAT_XRGB8888, 10, 8);
  const SDL_Rect shown = CopyToWindowPixels(*source, 1, 1, 5, 3, window.get(), 2, 4);
  EXPECT_EQ(shown.x, 2);
  EXPECT_EQ(shown.y, 4);
  EXPECT_EQ(shown.w, 5);
  EXPECT_EQ(shown.h, 3);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x <= 6 && y >= 4 && y <= 6;
      const std::uint32_t expected =
          inside ? PixelToXrgb(SourcePixel(*source, x - 1, y - 3), bits) : kUntouched;
      ASSERT_EQ(RawPixel(*window, x, y) & 0xFFFFFF, expected)
          << bits << " bpp at " << x << "," << y;
    }
  }
}

TEST_P(SdlWindowCopyTest, OtherWindowFormatsGetOurColoursNarrowed) {
  const int bits = GetParam();
  const auto source = MakeSource(bits, 6, 4);
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGB24}) {
    const auto window = MakeWindowPixels(format, 6, 4);
    // x2 = 5 and y2 = 3 cover the whole 6x4 window, so all 24 raw pixels, including any alpha or
    // padding, must equal SDL_MapRGB of the converted colour.
    const SDL_Rect shown = CopyToWindowPixels(*source, 0, 0, 5, 3, window.get(), 0, 0);
    ASSERT_EQ(shown.w * shown.h, 24) << SDL_GetPixelFormatName(format);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const std::uint32_t xrgb = PixelToXrgb(SourcePixel(*source, x, y), bits);
        const std::uint32_t expected =
            SDL_MapRGB(window->format, xrgb >> 16, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
        ASSERT_EQ(RawPixel(*window, x, y), expected)
            << bits << " bpp into " << SDL_GetPixelFormatName(format) << " at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, SdlWindowCopyTest, ::testing::Values(8, 15, 16, 32));

// Scale 3 into a 10x8 window: 4x3 surface pixels cover it, the last column and row of blocks
// cut short by its edge; the window's own format does not change which pixels are written.
TEST_P(SdlWindowCopyTest, ScaledCopyShowsEachPixelAsABlockCutAtTheWindowsEdge) {
  const int bits = GetParam();
  const auto source = MakeSource(bits, 5, 5);
  // Destinations are in surface pixels and are multiplied by the scale. "Moved" sends source 1..3
  // to (2,1), so blocks start at window (6,3). They are 9 wide and high but cut to 10-6 = 4 and
  // 8-3 = 5. With to_x = -1, two blocks span -3..2, leaving 0..2. to_x = 4 starts at 12, past the
  // 10-pixel width.
  const struct {
    const char* name;
    int x1, y1, x2, y2, to_x, to_y;
    SDL_Rect expected;  // in the window
  } cases[] = {
      {"whole window from a corner", 0, 0, 4, 4, 0, 0, {0, 0, 10, 8}},
      {"moved, cut at the right and bottom", 1, 1, 3, 3, 2, 1, {6, 3, 4, 5}},
      {"one pixel", 2, 2, 2, 2, 1, 1, {3, 3, 3, 3}},
      {"moved left of the window", 0, 0, 1, 0, -1, 0, {0, 0, 3, 3}},
      {"past the blocks that cover the window", 0, 0, 1, 1, 4, 0, {0, 0, 0, 0}},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_RGB565}) {
    for (const auto& c : cases) {
      const auto window = MakeWindowPixels(format, 10, 8);
      const SDL_Rect shown =
          CopyToWindowPixels(*source, c.x1, c.y1, c.x2, c.y2, window.get(), c.to_x, c.to_y, 3);
      const std::string name = std::string(c.name) + " into " + SDL_GetPixelFormatName(format);
      ASSERT_EQ(shown.w, c.expected.w) << name;
      ASSERT_EQ(shown.h, c.expected.h) << name;
      // The position of an empty result is not specified, so it is checked only when something was
      // written.
      if (shown.w > 0) {
        EXPECT_EQ(shown.x, c.expected.x) << name;
        EXPECT_EQ(shown.y, c.expected.y) << name;
      }
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
          const bool inside =
              x >= shown.x && x < shown.x + shown.w && y >= shown.y && y < shown.y + shown.h;
          // Dividing by 3 undoes the scale. In the "moved" case, window x = 7 gives 7/3 - 2 + 1 =
          // 1, source column 1.
          const std::uint32_t xrgb =
              inside ? PixelToXrgb(
                           SourcePixel(*source, x / 3 - c.to_x + c.x1, y / 3 - c.to_y + c.y1), bits)
                     : kUntouched;
          const std::uint32_t expected =
              SDL_MapRGB(window->format, xrgb >> 16, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
          // Masking with the channel masks ignores bits that carry no colour, such as XRGB8888's
          // unused byte, so both formats compare the same way.
          const std::uint32_t colour =
              window->format->Rmask | window->format->Gmask | window->format->Bmask;
          ASSERT_EQ(RawPixel(*window, x, y) & colour, expected & colour)
              << name << " at " << x << "," << y;
        }
      }
    }
  }
}

// A 32-bit 4x4 source goes into a 6x5 window with no scaling, and clipping is checked on both
// sides. A source rectangle past the surface is cut to 0..3, and its destination moves with it. A
// destination at (4,3) keeps 6-4 = 2 by 5-3 = 2. One at (-3,-2) keeps 1 by 2. x1 > x2 gives
// nothing.
TEST(SdlWindowCopyClipTest, OnlyWhatLiesInsideBothIsCopiedAndReported) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2, to_x, to_y;
    SDL_Rect expected;  // in the window
  } const cases[] = {
      {"whole", 0, 0, 3, 3, 0, 0, {0, 0, 4, 4}},
      {"source past the surface's edges", -2, -1, 9, 9, -2, -1, {0, 0, 4, 4}},
      {"destination past the window's right and bottom", 0, 0, 3, 3, 4, 3, {4, 3, 2, 2}},
      {"destination left of and above the window", 0, 0, 3, 3, -3, -2, {0, 0, 1, 2}},
      {"one pixel", 2, 1, 2, 1, 5, 4, {5, 4, 1, 1}},
      {"empty rectangle", 3, 0, 2, 3, 0, 0, {0, 0, 0, 0}},
      {"entirely outside the window", 0, 0, 3, 3, 6, 0, {0, 0, 0, 0}},
  };
  const auto source = MakeSource(32, 4, 4);
  for (const Case& c : cases) {
    const auto window = MakeWindowPixels(SDL_PIXELFORMAT_XRGB8888, 6, 5);
    const SDL_Rect shown =
        CopyToWindowPixels(*source, c.x1, c.y1, c.x2, c.y2, window.get(), c.to_x, c.to_y);
    EXPECT_EQ(shown.w, c.expected.w) << c.name;
    EXPECT_EQ(shown.h, c.expected.h) << c.name;
    // An empty result has no defined position, and the untouched check is skipped with it.
    if (shown.w == 0) continue;
    EXPECT_EQ(shown.x, c.expected.x) << c.name;
    EXPECT_EQ(shown.y, c.expected.y) << c.name;
    // Every window pixel holds the source pixel that the move puts there, or is untouched.
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside =
            x >= shown.x && x < shown.x + shown.w && y >= shown.y && y < shown.y + shown.h;
        // The expected colour here is the raw 32-bit source value's low 24 bits, not run through
        // PixelToXrgb.
        const std::uint32_t expected =
            inside ? SourcePixel(*source, x - c.to_x + c.x1, y - c.to_y + c.y1) & 0xFFFFFF
                   : kUntouched;
        ASSERT_EQ(RawPixel(*window, x, y) & 0xFFFFFF, expected)
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
