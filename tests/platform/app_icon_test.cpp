#include "platform/app_icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The PNG's pixels as ARGB values, read by the library's own decoder.
std::vector<std::uint32_t> Decoded(const std::string& png, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
  image.format = PNG_FORMAT_BGRA;  // little-endian ARGB words
  std::vector<std::uint32_t> pixels(image.width * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// The file an installation keeps holds the very pixels the window shows, at any size: clear
// corners, an opaque blue square and the white letter, each channel where it belongs.
TEST(AppIconTest, PngHoldsTheDrawnPixels) {
  for (const int size : {32, 64}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> drawn = platform::AppIconPixels(size);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(Decoded(platform::AppIconPng(size), size), drawn);
    const auto at = [&](int x, int y) { return drawn[y * size + x]; };
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(size - 1, size - 1), 0u);
    EXPECT_EQ(at(size / 2, size / 2), 0xFFFFFFFFu) << "the stem of the T";
    const std::uint32_t square = at(size / 8, size / 2);
    EXPECT_EQ(square >> 24, 0xFFu);
    EXPECT_GT(square & 0xFF, (square >> 16) & 0xFF) << "blue more than red";
  }
}

}  // namespace
