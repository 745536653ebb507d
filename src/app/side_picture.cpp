/*
 * Expands the palette-indexed side picture into an image block in the display's pixel format. Each
 * pixel is dithered according to its 1-based position.
 */
#include "app/side_picture.h"

#include <cstring>

#include "app/side_picture_data.h"
#include "gfx/display.h"
#include "gfx/image_block.h"

namespace app {
void BuildSidePicture(std::vector<std::uint8_t>& image) {
  auto& e = gfx::Engine();
  const std::int32_t bytes_per_pixel = e.BytesPerPixel;
  // The image size is computed from inclusive corner coordinates, hence the minus one on the width
  // and the height.
  image.assign(gfx::ImageSize(0, 0, kSidePictureWidth - 1, kSidePictureHeight - 1), 0);
  gfx::WriteImageHeader(image.data(), kSidePictureWidth, kSidePictureHeight);

  const std::uint8_t* index = kSidePictureIndices.data();
  std::uint8_t* pixel = gfx::ImagePixels(image.data());
  for (std::int32_t y = 1; y <= kSidePictureHeight; ++y) {
    for (std::int32_t x = 1; x <= kSidePictureWidth; ++x) {
      const std::uint8_t* entry = &kSidePicturePalette[*index++ * 3];
      const gfx::Colour colour =
          gfx::PackColorDithered(x, y, 4u * entry[0], 4u * entry[1], 4u * entry[2]);
      gfx::StoreImagePixel(pixel, colour, bytes_per_pixel);
      pixel += bytes_per_pixel;
    }
  }
}

}  // namespace app
