#include "gui/tile_image.h"

#include "gfx/display.h"
#include "gfx/image_block.h"

namespace gui {
namespace {

// The first grid position at or before edge on a grid of step through anchor; wide, as the
// anchor may lie anywhere.
std::int32_t FirstTile(std::int64_t anchor, std::int32_t edge, std::int32_t step) {
  std::int64_t offset = (edge - anchor) % step;
  if (offset < 0) offset += step;
  return static_cast<std::int32_t>(edge - offset);
}

}  // namespace

void TileImage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               const std::uint8_t* image) {
  TileImageAnchored(x1, y1, x2, y2, x1, y1, image);
}

void TileImageAnchored(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t anchor_x, std::int32_t anchor_y, const std::uint8_t* image) {
  const std::int32_t width = gfx::ImageWidth(image);
  const std::int32_t height = gfx::ImageHeight(image);
  base::Rect area{x1, y1, x2, y2};
  if (width < 1 || height < 1 || !gfx::ClipToCurrent(area)) return;
  // A full clip stack would let tiles spill out.
  if (!gfx::PushClip(area.x1, area.y1, area.x2, area.y2)) return;
  // Only the tiles that reach into the rectangle; the others would be clipped away whole.
  for (std::int32_t y = FirstTile(anchor_y, area.y1, height); y <= area.y2; y += height) {
    for (std::int32_t x = FirstTile(anchor_x, area.x1, width); x <= area.x2; x += width) {
      gfx::PutImageClipped(x, y, image);
    }
  }
  gfx::PopClip();
}

}  // namespace gui
