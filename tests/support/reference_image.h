#pragma once

// Whole-screen reference images: the stored value of every pixel of the drawing surface (palette
// index at 8 bits, packed value at 15/16, the 32-bit value at 32), kept as PNG files a person can
// look at and read back exactly:
//   8 bits:     a palette PNG; the pixel is the index, the palette is the engine's.
//   15/16 bits: 8-bit RGB; the top five bits of each channel are the packed field, and bit 2 of
//               red holds bit 15 of the value.
//   32 bits:    8-bit RGB of the low three bytes; when a pixel's top byte is set, 16-bit RGB
//               instead, whose high bytes are the colour and whose red low byte is the top byte.
// Setting TAVREL_UPDATE_REFERENCES=1 in the environment rewrites the references instead of
// comparing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct StoredImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bits_per_pixel = 0;
  std::vector<std::uint32_t> values;  // row by row

  std::uint32_t at(std::int32_t x, std::int32_t y) const { return values[y * width + x]; }
};

// The screen surface of the graphics engine as it is stored.
StoredImage CaptureSurface();

bool SaveStoredImage(const std::string& path, const StoredImage& image);
// Reads a file written by SaveStoredImage for a surface of `bits_per_pixel`.
bool LoadStoredImage(const std::string& path, int bits_per_pixel, StoredImage* image);

// Compares `actual` with the reference file `reference_path`, exactly. On a mismatch both images
// go to <build>/reference-mismatch/<name>.expected.png and .actual.png and the first differing
// pixel is named. With TAVREL_UPDATE_REFERENCES=1 the reference is written and the check passes.
::testing::AssertionResult MatchesReference(const std::string& reference_path,
                                            const StoredImage& actual, const std::string& name);

}  // namespace testing_support
