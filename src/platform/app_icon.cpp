#include "platform/app_icon.h"

#include <algorithm>

#include "platform/png_writer.h"

namespace platform {
namespace {

// The shapes are laid out on a 32-pixel grid and scaled with the icon, so the window's icon
// keeps the exact pixels it was drawn with.
constexpr int kGrid = 32;

// A coordinate of the grid at this size.
int At(int grid, int size) {
  return grid * size / kGrid;
}

// Outside the rounded corners the icon is clear.
bool InsideRoundedSquare(int x, int y, int size) {
  const int radius = At(5, size);
  const int last = size - 1;
  // Distance to the nearest point of the square shrunk by the radius.
  const int dx = x - std::clamp(x, radius, last - radius);
  const int dy = y - std::clamp(y, radius, last - radius);
  return dx * dx + dy * dy <= radius * radius;
}

// A white T: a bar across the top and a stem down the middle.
bool InsideLetter(int x, int y, int size) {
  const auto within = [&](int v, int from, int to) {
    return v >= At(from, size) && v < At(to + 1, size);
  };
  const bool bar = within(y, 7, 10) && within(x, 7, 24);
  const bool stem = within(y, 7, 25) && within(x, 14, 17);
  return bar || stem;
}

// The backdrop's blue, light at the top and dark at the bottom.
std::uint32_t Blue(int y, int size) {
  const int r = 64 - 48 * y / (size - 1);
  const int g = 112 - 80 * y / (size - 1);
  const int b = 224 - 96 * y / (size - 1);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

std::vector<std::uint32_t> AppIconPixels(int size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      pixels[static_cast<std::size_t>(y) * size + x] = !InsideRoundedSquare(x, y, size) ? 0
                                                       : InsideLetter(x, y, size) ? 0xFFFFFFFFu
                                                                                  : Blue(y, size);
    }
  }
  return pixels;
}

std::string AppIconPng(int size) {
  return PngBytes(AppIconPixels(size).data(), size, size);
}

}  // namespace platform
