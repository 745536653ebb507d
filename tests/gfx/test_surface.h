#pragma once

// A small drawing target in plain memory for pixel tests: the engine is set up for one depth and
// pointed at a buffer whose rows are by default longer than the surface is wide, so a routine
// that mixes up width and row length shows it.

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/display.h"

namespace gfx::test {

class TestSurface {
 public:
  static constexpr std::int32_t kRowPadPixels = 3;

  TestSurface(int bits_per_pixel, std::int32_t width, std::int32_t height,
              std::int32_t row_pad_pixels = kRowPadPixels)
      : width_(width), height_(height) {
    Engine() = {};
    auto& e = Engine();
    e.BitsPerPixel = static_cast<std::uint8_t>(bits_per_pixel);
    SelectPixelOps();
    e.ScreenWidth = static_cast<std::uint16_t>(width);
    e.ScreenHeight = static_cast<std::uint16_t>(height);
    e.MaxX = width - 1;
    e.MaxY = height - 1;
    e.RowBytes = (width + row_pad_pixels) * e.BytesPerPixel;
    for (std::int32_t y = 0; y < height; ++y) e.RowOffsets[y] = y * e.RowBytes;
    e.SurfaceBytes = height * e.RowBytes;
    row_bytes_ = e.RowBytes;
    pixel_bytes_ = e.BytesPerPixel;
    pixels_.assign(e.SurfaceBytes, 0);
    e.PixelBase = pixels_.data();
    e.ScreenPixels = pixels_.data();
    e.Target = {0, 0, e.MaxX, e.MaxY};
    e.Clip = e.Target;
  }

  // The stored pixel, zero-extended, read straight from memory (whatever the engine's target).
  Colour At(std::int32_t x, std::int32_t y) const {
    Colour value = 0;
    std::memcpy(&value, pixels_.data() + y * row_bytes_ + x * pixel_bytes_, pixel_bytes_);
    return value;
  }
  void Set(std::int32_t x, std::int32_t y, Colour value) {
    std::memcpy(pixels_.data() + y * row_bytes_ + x * pixel_bytes_, &value, pixel_bytes_);
  }
  // Gives neighbouring pixels different values, so that a misplaced write or copy shows.
  void FillWithPattern() {
    for (std::int32_t y = 0; y < height_; ++y) {
      for (std::int32_t x = 0; x < width_; ++x) Set(x, y, Pattern(x, y));
    }
  }
  // Never white, which the tests draw with.
  Colour Pattern(std::int32_t x, std::int32_t y) const {
    return static_cast<Colour>(x * 7 + y * 31 + 1) % PackColor(255, 255, 255);
  }
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t row_bytes_ = 0;
  std::int32_t pixel_bytes_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace gfx::test
