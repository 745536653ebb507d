/*
 * Paints raised and sunken 3-D borders by filling in flat colour and then lightening or darkening
 * the pixels already there. Each public routine first returns when its rectangle misses the clip.
 * DrawRaisedBox fills the face and then calls DrawRaisedFrame, which is DrawRaisedEdges with the
 * box amounts; the shadowed forms add DrawDropShadow afterwards. The sunken forms first repaint
 * their border rings in a flat colour, so the shading always starts from the same base whatever
 * lay beneath.
 */
#include "gui/bevels.h"

#include "gfx/display.h"
#include "gfx/shapes.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/tile_image.h"

namespace gui {
namespace {

// The bottom strip stops at x2 and the side strip starts at x2 + 1, so the two do not overlap and
// no pixel is darkened twice.
void DrawDropShadow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int16_t amount = Shades().drop_shadow;
  DarkenRect(x1 + 2, y2 + 1, x2, y2 + 2, amount);
  DarkenRect(x2 + 1, y1 + 2, x2 + 2, y2 + 2, amount);
}

}  // namespace

void DrawRaisedEdges(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     const EdgeShades& light, const EdgeShades& dark) {
  if (!gfx::ReachesClip(x1, y1, x2, y2)) return;
  // Ring k lies k pixels in from the edge and takes amount k: k = 0 is row y1 and column x1. Every
  // line spans the full side, and the dark sides are laid last over the light ones.
  for (int k = 0; k < 3; ++k) LightenHLine(x1, x2, y1 + k, light[k]);
  for (int k = 0; k < 3; ++k) LightenVLine(x1 + k, y1, y2, light[k]);
  for (int k = 0; k < 3; ++k) DarkenVLine(x2 - k, y1, y2, dark[k]);
  for (int k = 0; k < 3; ++k) DarkenHLine(x1, x2, y2 - k, dark[k]);
}

void DrawRaisedFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  DrawRaisedEdges(x1, y1, x2, y2, Shades().box_light, Shades().box_dark);
}

void DrawRaisedBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!gfx::ReachesClip(x1, y1, x2, y2)) return;
  const GuiColours& colours = Colours();
  // A face tile, when one is set, takes the place of the flat face colour.
  if (colours.FaceTile != nullptr) {
    TileImage(x1, y1, x2, y2, colours.FaceTile);
  } else {
    gfx::FillRectClipped(x1, y1, x2, y2, colours.FaceColour);
  }
  DrawRaisedFrame(x1, y1, x2, y2);
}

void DrawRaisedBoxShadowed(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // This test takes in the 2 shadow pixels, so a shadow that reaches the clip is drawn even when
  // the box does not; DrawRaisedBox still makes its own test on the box alone.
  if (!gfx::ReachesClip(x1, y1, x2 + 2, y2 + 2)) return;
  DrawRaisedBox(x1, y1, x2, y2);
  DrawDropShadow(x1, y1, x2, y2);
}

void DrawRaisedFrameShadowed(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!gfx::ReachesClip(x1, y1, x2 + 2, y2 + 2)) return;
  DrawRaisedFrame(x1, y1, x2, y2);
  DrawDropShadow(x1, y1, x2, y2);
}

void DrawSunkenBevel(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!gfx::ReachesClip(x1, y1, x2, y2)) return;
  const ShadeSettings& shades = Shades();
  const gfx::Colour face = Colours().FaceColour;
  // Three one-pixel rings in FaceColour reset the border before the cumulative shading, so
  // painting the same control twice gives the same pixels.
  for (int k = 0; k < 3; ++k) gfx::DrawRectangleClipped(x1 + k, y1 + k, x2 - k, y2 - k, face);
  for (int k = 0; k < 3; ++k) DarkenHLine(x1, x2, y1 + k, shades.box_dark[k]);
  for (int k = 0; k < 3; ++k) DarkenVLine(x1 + k, y1, y2, shades.box_dark[k]);
  for (int k = 0; k < 3; ++k) LightenVLine(x2 - k, y1, y2, shades.box_light[k]);
  for (int k = 0; k < 3; ++k) LightenHLine(x1, x2, y2 - k, shades.box_light[k]);
}

void DrawSunkenField(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!gfx::ReachesClip(x1, y1, x2, y2)) return;
  const std::int16_t amount = Shades().general_strong;
  const gfx::Colour grey = Colours().GreyColour;
  gfx::DrawRectangleClipped(x1, y1, x2, y2, grey);
  // The dark top and left lines stop one pixel short, so the corners (x2, y1) and (x1, y2) get
  // only the light amount from the right and bottom lines.
  DarkenHLine(x1, x2 - 1, y1, amount);
  DarkenVLine(x1, y1, y2 - 1, amount);
  LightenVLine(x2, y1, y2, amount);
  LightenHLine(x1, x2, y2, amount);
  // The second grey ring at inset 1 and the fill from inset 2 leave only the outer ring shaded.
  gfx::DrawRectangleClipped(x1 + 1, y1 + 1, x2 - 1, y2 - 1, grey);
  gfx::FillRectClipped(x1 + 2, y1 + 2, x2 - 2, y2 - 2, gfx::Engine().MaxColor);
}

}  // namespace gui
