#pragma once

// The picture on the left of every wizard page, made for the display's depth.

#include <cstdint>
#include <vector>

namespace app {

// Fills image with an ImageBlock of the side picture in the display's pixel format. Each pixel
// is packed with the dither of its own place, counted from 1 at the top left, so the dither
// state is left at the last pixel's.
void BuildSidePicture(std::vector<std::uint8_t>& image);

}  // namespace app
