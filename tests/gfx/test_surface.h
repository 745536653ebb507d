#pragma once

// A small drawing target in plain memory for pixel tests: the engine is set up for one depth and
// pointed at a buffer whose rows are longer than the surface is wide, so a routine that mixes
// up width and row length shows it.

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/display.h"

namespace gfx::test {

class TestSurface {
 public:
  static constexpr std::int32_t kRowPadPixels = 3;

  TestSurface(int bits_per_pixel, std::int32_t width, std::int32_t height) {
    InitEngine();
    auto& e = Engine();
    e.BitsPerPixel = static_cast<std::uint8_t>(bits_per_pixel);
    SelectPixelOps();
    e.ScreenWidth = static_cast<std::uint16_t>(width);
    e.ScreenHeight = static_cast<std::uint16_t>(height);
    e.MaxX = width - 1;
    e.MaxY = height - 1;
    e.RowBytes = (width + kRowPadPixels) * e.BytesPerPixel;
    for (std::int32_t y = 0; y < height; ++y) e.RowOffsets[y] = y * e.RowBytes;
    e.SurfaceBytes = height * e.RowBytes;
    pixels_.assign(e.SurfaceBytes, 0);
    e.PixelBase = pixels_.data();
    e.ScreenPixels = pixels_.data();
    e.Clip = {0, 0, e.MaxX, e.MaxY};
  }

  // The stored pixel, zero-extended, read straight from memory.
  Colour At(std::int32_t x, std::int32_t y) const {
    const auto& e = Engine();
    Colour value = 0;
    std::memcpy(&value, pixels_.data() + y * e.RowBytes + x * e.BytesPerPixel, e.BytesPerPixel);
    return value;
  }
  void Set(std::int32_t x, std::int32_t y, Colour value) {
    const auto& e = Engine();
    std::memcpy(pixels_.data() + y * e.RowBytes + x * e.BytesPerPixel, &value, e.BytesPerPixel);
  }
  // Gives every pixel a different value, so that any misplaced write or copy shows.
  void FillWithPattern() {
    const auto& e = Engine();
    for (std::int32_t y = 0; y <= e.MaxY; ++y) {
      for (std::int32_t x = 0; x <= e.MaxX; ++x) Set(x, y, Pattern(x, y));
    }
  }
  Colour Pattern(std::int32_t x, std::int32_t y) const {
    return static_cast<Colour>(x * 7 + y * 31 + 1) & Engine().MaxColor;
  }
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace gfx::test
