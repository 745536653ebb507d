#include "app/side_picture.h"

#include <cstring>

#include "app/side_picture_data.h"
#include "gfx/display.h"
#include "gfx/image_block.h"

namespace app {
namespace {

// Pixels are kept as the drawing routines keep them: the depth's pixel type in the machine's
// byte order.
void StorePixel(std::uint8_t* at, gfx::Colour colour, std::int32_t bytes_per_pixel) {
  if (bytes_per_pixel == 1) {
    *at = static_cast<std::uint8_t>(colour);
  } else if (bytes_per_pixel == 2) {
    const auto pixel = static_cast<std::uint16_t>(colour);
    std::memcpy(at, &pixel, sizeof pixel);
  } else {
    std::memcpy(at, &colour, sizeof colour);
  }
}

}  // namespace

void BuildSidePicture(std::vector<std::uint8_t>& image) {
  auto& e = gfx::Engine();
  const std::int32_t bytes_per_pixel = e.BytesPerPixel;
  image.assign(gfx::ImageSize(0, 0, kSidePictureWidth - 1, kSidePictureHeight - 1), 0);
  gfx::WriteImageHeader(image.data(), kSidePictureWidth, kSidePictureHeight);

  const std::uint8_t* index = kSidePictureIndices.data();
  std::uint8_t* pixel = gfx::ImagePixels(image.data());
  for (std::int32_t y = 1; y <= kSidePictureHeight; ++y) {
    for (std::int32_t x = 1; x <= kSidePictureWidth; ++x) {
      const std::uint8_t* entry = &kSidePicturePalette[*index++ * 3];
      e.DitherX = x;
      e.DitherY = y;
      const gfx::Colour colour =
          gfx::PackColorDithered(4u * entry[0], 4u * entry[1], 4u * entry[2]);
      StorePixel(pixel, colour, bytes_per_pixel);
      pixel += bytes_per_pixel;
    }
  }
}

}  // namespace app
