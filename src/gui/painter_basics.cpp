/*
 * Implements the painters' clip narrowing and the disabled grey, which is packed anew on each
 * call.
 */
#include "gui/painter_basics.h"

#include "base/rect.h"

namespace gui {

bool PushClipWithin(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Intersecting first keeps the pushed clip within the current one.
  const base::Rect inside = base::Rect{x1, y1, x2, y2}.intersect(gfx::Engine().Clip);
  return gfx::PushClip(inside.x1, inside.y1, inside.x2, inside.y2);
}

gfx::Colour DisabledGrey() {
  return gfx::PackColor(191, 191, 191);
}

}  // namespace gui
