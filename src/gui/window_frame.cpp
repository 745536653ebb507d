#include "gui/window_frame.h"

#include "gfx/display.h"
#include "gfx/shapes.h"
#include "gui/bevels.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/tile_image.h"
#include "gui/window_flags.h"
#include "gui/window_table.h"

namespace gui {
namespace {

constexpr std::int32_t kBoxStride = 13;  // box width 12 and a 1-pixel gap

// A maximized window has the Desktop's size. Its size, not its place, is compared: a window
// covered by another is painted off-screen at (0, 0), where its rectangle can no longer equal
// the Desktop's, yet it must still show the restore symbol.
bool IsMaximized(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const base::Rect& desktop = Windows().Desktop;
  return x2 - x1 == desktop.x2 - desktop.x1 && y2 - y1 == desktop.y2 - desktop.y1;
}

void DrawTitleInset(std::int32_t x1, std::int32_t y1, std::int32_t x2) {
  const std::int16_t amount = Shades().title_inset;
  DarkenHLine(x1 + 3, x2 - 3, y1 + 3, amount);
  DarkenVLine(x1 + 3, y1 + 3, y1 + 18, amount);
  LightenVLine(x2 - 3, y1 + 3, y1 + 18, amount);
  LightenHLine(x1 + 3, x2 - 3, y1 + 18, amount);
}

// Draws the boxes from the right edge leftwards; returns where the title's room ends.
std::int32_t DrawTitleBarBoxes(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::int32_t flags) {
  const gfx::Colour ink = Colours().TextColour;
  std::int32_t x = x2 - 5;
  if (flags & WIN_CLOSE_BOX) {
    DrawRaisedBox(x - 11, y1 + 5, x, y1 + 16);
    gfx::DrawLine(x - 8, y1 + 8, x - 3, y1 + 13, ink);
    gfx::DrawLine(x - 3, y1 + 8, x - 8, y1 + 13, ink);
    x -= kBoxStride;
  }
  if (flags & WIN_MAXIMIZE_BOX) {
    DrawRaisedBox(x - 11, y1 + 5, x, y1 + 16);
    if (IsMaximized(x1, y1, x2, y2)) {
      gfx::DrawRectangleClipped(x - 6, y1 + 8, x - 3, y1 + 11, ink);
      gfx::DrawRectangleClipped(x - 8, y1 + 10, x - 5, y1 + 13, ink);
    } else {
      gfx::DrawRectangleClipped(x - 8, y1 + 8, x - 3, y1 + 13, ink);
      gfx::HLineClipped(x - 7, x - 4, y1 + 9, ink);
    }
    x -= kBoxStride;
  }
  if (flags & WIN_MINIMIZE_BOX) {
    DrawRaisedBox(x - 11, y1 + 5, x, y1 + 16);
    gfx::HLineClipped(x - 8, x - 3, (flags & WIN_ROLLED_UP) ? y1 + 8 : y1 + 13, ink);
    x -= kBoxStride;
  }
  return x - 2;
}

}  // namespace

void DrawWindowFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     const base::Str255& title, bool active, std::int32_t flags) {
  if (!gfx::ReachesClip(x1, y1, x2, y2)) return;
  const GuiColours& colours = Colours();
  if ((flags & WIN_PLAIN_BACKGROUND) || colours.WindowTile == nullptr) {
    gfx::FillRectClipped(x1, y1, x2, y2, colours.WindowColour);
  } else {
    TileImage(x1, y1, x2, y2, colours.WindowTile);
  }
  DrawRaisedEdges(x1, y1, x2, y2, Shades().window_light, Shades().window_dark);
  DrawTitleInset(x1, y1, x2);

  if (flags & WIN_TOOL) {
    const Rgb& tool = colours.ToolTitleColour;
    gfx::FillRectClipped(x1 + 4, y1 + 4, x2 - 4, y1 + 17, gfx::PackColor(tool.r, tool.g, tool.b));
  } else {
    DrawGradient(x1 + 4, y1 + 4, x2 - 4, y1 + 17,
                 active ? kActiveTitleGradient : kInactiveTitleGradient);
  }

  const std::int32_t title_end = DrawTitleBarBoxes(x1, y1, x2, y2, flags);
  Text().CurrentFont = kFontBold;
  // Masked so that the all-bits-set white stays a valid pixel at 15 and 16 bits.
  DrawText(x1 + 8, y1 + 6, FitTextWithEllipsis(title, title_end - x1 - 7),
           colours.TitleTextColour & gfx::Engine().MaxColor);
  Text().CurrentFont = kFontRegular;
}

}  // namespace gui
