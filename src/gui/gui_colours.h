#pragma once

// The colours and fill images the toolkit paints with. Colours are packed for the display's
// depth, so the application sets them once the display is up; until then they hold the
// toolkit's start values below. Images are ImageBlocks owned by whoever set them; null means
// none.

#include <array>
#include <cstdint>

#include "gfx/display.h"

namespace gui {

// A colour kept as components because the depth it will be packed for is not known yet.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

struct GuiColours {
  gfx::Colour FaceColour = 0;                // raised box fill, sunken bevel outlines
  const std::uint8_t* FaceTile = nullptr;    // when set, raised boxes are tiled with it
  gfx::Colour WindowColour = 0;              // framed window fill
  const std::uint8_t* WindowTile = nullptr;  // when set, fills windows without a plain background
  gfx::Colour GreyColour = 0;           // sunken field outlines, group caption gap, disabled text
  gfx::Colour TextColour = 0;           // title-bar box symbols, default text
  gfx::Colour ButtonTextColour = 0;     // push button captions; 0 = TextColour
  gfx::Colour LabelColourOverride = 0;  // 0 = each control's own colour
  // White at every depth: drawn masked to MaxColor, which keeps it a valid pixel.
  gfx::Colour TitleTextColour = 0xFFFFFFFF;
  Rgb ToolTitleColour = {0, 79, 90};                                       // packed when drawn
  std::array<const std::uint8_t*, 2> CheckBoxImages = {nullptr, nullptr};  // unchecked, checked
  std::array<const std::uint8_t*, 2> RadioImages = {nullptr, nullptr};     // unselected, selected
  gfx::Colour SkinKeyColour = 0;  // transparent pixel value of the two image pairs
  gfx::Colour DesktopColour = 0;  // behind all windows
  const std::uint8_t* DesktopTile = nullptr;
  gfx::Colour PopupColour = 0;  // pop-up choice lists: fill, optional fill image, text
  const std::uint8_t* PopupTile = nullptr;
  gfx::Colour PopupTextColour = 0;
};

GuiColours& Colours();

}  // namespace gui
