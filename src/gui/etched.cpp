#include "gui/etched.h"

#include "gfx/display.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"

namespace gui {

void DrawGroupFrame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    const base::Str255& caption) {
  const std::int16_t amount = Shades().general_medium;
  LightenFrame(x1 + 1, y1 + 5, x2, y2, amount);
  DarkenFrame(x1, y1 + 4, x2 - 1, y2 - 1, amount);
  if (caption.empty()) return;
  const GuiColours& colours = Colours();
  Text().CurrentFont = kFontRegular;
  gfx::FillRectClipped(x1 + 10, y1 + 4, x1 + 20 + TextWidth(caption), y1 + 5, colours.GreyColour);
  DrawText(x1 + 15, y1, caption, colours.LabelColourOverride);
}

// Done as two one-row frames, so each row is shaded twice along its length and its two end
// pixels a third time.
void DrawEtchedLine(std::int32_t x1, std::int32_t x2, std::int32_t y) {
  if (!gfx::ReachesClip(x1, y, x2, y + 1)) return;
  const std::int16_t amount = Shades().general_medium;
  DarkenFrame(x1, y, x2, y, amount);
  LightenFrame(x1, y + 1, x2, y + 1, amount);
}

}  // namespace gui
