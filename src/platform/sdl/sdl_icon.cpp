/*
 * Makes a kWindowIconSize-square ARGB surface and fills it from AppIconPixels one row at a time,
 * because the surface's pitch may be wider than a row of pixels; null when the surface cannot be
 * made.
 */
#include "platform/sdl/sdl_icon.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/app_icon.h"

namespace platform::sdl {

SDL_Surface* MakeAppIcon() {
  constexpr int kSize = kWindowIconSize;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return nullptr;
  const std::vector<std::uint32_t> pixels = AppIconPixels(kSize);
  for (int y = 0; y < kSize; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(icon->pixels) + y * icon->pitch, &pixels[y * kSize],
                kSize * sizeof(std::uint32_t));
  }
  return icon;
}

}  // namespace platform::sdl
