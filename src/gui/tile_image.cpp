#include "gui/tile_image.h"

#include "gfx/display.h"
#include "gfx/image_block.h"

namespace gui {

void TileImage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               const std::uint8_t* image) {
  const std::int32_t width = gfx::ImageWidth(image);
  const std::int32_t height = gfx::ImageHeight(image);
  if (!gfx::PushClip(x1, y1, x2, y2)) return;  // a full clip stack would let tiles spill out
  for (std::int32_t y = y1; y <= y2; y += height) {
    for (std::int32_t x = x1; x <= x2; x += width) gfx::PutImageClipped(x, y, image);
  }
  gfx::PopClip();
}

}  // namespace gui
