#pragma once

// Every change on screen repaints whole windows from the table into the one frame buffer and
// presents the changed rectangle. A window covered by others is composed off-screen and copied
// through a mask, so the windows in front are never touched.

#include <cstdint>
#include <vector>

#include "gui/window_table.h"

namespace gui {

struct RedrawState {
  WindowId DraggedWindow = 0;           // dragged with its contents
  std::vector<std::uint8_t> DragImage;  // ImageBlock of the dragged window's look; empty = none
  bool CaptureDragImage = false;        // one-shot: the next repaint of DraggedWindow captures it
  bool BelowOnlyRedraw = false;         // one-shot request to RedrawRegion while dragging
  WindowId MovedWindow = 0;
};

RedrawState& Redraw();

// Whether a repaint shows its rectangle at once, or leaves that to a caller that repaints more
// and presents the whole at the end.
enum class Presenting { kShow, kHold };

void RepaintWindow(WindowId id, Presenting presenting = Presenting::kShow);
void RedrawRegion(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void RedrawDesktop();
void DrawDesktopAround(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       Presenting presenting = Presenting::kShow);

}  // namespace gui
