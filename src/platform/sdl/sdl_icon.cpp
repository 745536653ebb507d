#include "platform/sdl/sdl_icon.h"

#include <algorithm>
#include <cstdint>

namespace platform::sdl {
namespace {

constexpr int kSize = 32;
constexpr int kCornerRadius = 5;

// Outside the rounded corners the icon is clear.
bool InsideRoundedSquare(int x, int y) {
  const int last = kSize - 1;
  // Distance to the nearest point of the square shrunk by the radius.
  const int dx = x - std::clamp(x, kCornerRadius, last - kCornerRadius);
  const int dy = y - std::clamp(y, kCornerRadius, last - kCornerRadius);
  return dx * dx + dy * dy <= kCornerRadius * kCornerRadius;
}

// A white T: a bar across the top and a stem down the middle.
bool InsideLetter(int x, int y) {
  const bool bar = y >= 7 && y <= 10 && x >= 7 && x <= 24;
  const bool stem = y >= 7 && y <= 25 && x >= 14 && x <= 17;
  return bar || stem;
}

// The backdrop's blue, light at the top and dark at the bottom.
std::uint32_t Blue(int y) {
  const int r = 64 - 48 * y / (kSize - 1);
  const int g = 112 - 80 * y / (kSize - 1);
  const int b = 224 - 96 * y / (kSize - 1);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

SDL_Surface* MakeAppIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                 y * icon->pitch);
    for (int x = 0; x < kSize; ++x) {
      row[x] = !InsideRoundedSquare(x, y) ? 0 : InsideLetter(x, y) ? 0xFFFFFFFFu : Blue(y);
    }
  }
  return icon;
}

}  // namespace platform::sdl
