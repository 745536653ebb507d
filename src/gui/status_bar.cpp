/*
 * DrawStatusBar paints the bottom strip of the screen: a black line, a grey fill with a lighter
 * top row and darker bottom row, an empty left field, a sunken divider, and
 * StatusBar().StatusText. It then presents only that strip.
 */
#include "gui/status_bar.h"

#include "gfx/display.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"

namespace gui {
namespace {

constexpr std::int32_t kBarRows = 16;  // the black line and 15 grey rows beneath it
constexpr std::int32_t kTextDrop = 12;
constexpr std::int32_t kLeftFieldX = 5;
constexpr std::int32_t kLeftFieldWidth = 95;
constexpr std::int32_t kDividerX = 100;
constexpr std::int32_t kStatusX = 106;
constexpr std::int32_t kStatusRightRoom = 131;

}  // namespace

void DrawStatusBar() {
  const gfx::EngineState& e = gfx::Engine();
  const std::int32_t max_x = e.MaxX;
  const std::int32_t max_y = e.MaxY;
  const std::int16_t shade = Shades().general_medium;
  const GuiColours& colours = Colours();
  const std::int32_t top = max_y - kBarRows;

  gfx::HLineClipped(0, max_x, top, gfx::PackColor(0, 0, 0));
  gfx::FillRectClipped(0, top + 1, max_x, max_y, colours.GreyColour);
  LightenHLine(0, max_x, top + 1, shade);
  DarkenHLine(0, max_x, max_y, shade);
  // Set before any fitting so that the texts are measured in the font they are drawn in.
  Text().CurrentFont = kFontRegular;
  // The left field is kept for a second text; this program never has one to show.
  DrawText(kLeftFieldX, max_y - kTextDrop, FitTextWithEllipsis(base::Str255{}, kLeftFieldWidth),
           colours.TextColour);
  // A darkened column at x 100 beside a lightened one at 101 gives a sunken divider.
  DarkenVLine(kDividerX, top + 1, max_y - 1, shade);
  LightenVLine(kDividerX + 1, top + 1, max_y - 1, shade);
  // With max_x 639, the text may take 508 pixels, from x 106 to 614.
  DrawText(kStatusX, max_y - kTextDrop,
           FitTextWithEllipsis(StatusBar().StatusText, max_x - kStatusRightRoom),
           colours.TextColour);
  gfx::PresentRect(0, top, max_x, max_y);
}

}  // namespace gui
