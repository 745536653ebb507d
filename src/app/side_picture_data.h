#pragma once

// The wizard's side picture as the program carries it: a palette of 256 (red, green, blue)
// levels of 0 to 63, and one palette index a pixel, row by row from the top.

#include <array>
#include <cstdint>

namespace app {

inline constexpr int kSidePictureWidth = 81;
inline constexpr int kSidePictureHeight = 216;
inline constexpr int kSidePicturePaletteBytes = 256 * 3;
inline constexpr int kSidePicturePixels = kSidePictureWidth * kSidePictureHeight;

extern const std::array<std::uint8_t, kSidePicturePaletteBytes> kSidePicturePalette;
extern const std::array<std::uint8_t, kSidePicturePixels> kSidePictureIndices;

}  // namespace app
