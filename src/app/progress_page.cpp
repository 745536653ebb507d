// The progress page's own drawing: a mark beside each step reached, the file being written, and
// the bar with its percentage.

#include <algorithm>
#include <cmath>

#include "app/wizard.h"
#include "app/wizard_state.h"
#include "base/text_conversions.h"
#include "gfx/display.h"
#include "gui/bevels.h"
#include "gui/control_painters.h"
#include "gui/gui_colours.h"
#include "gui/skin_images.h"
#include "gui/text.h"

namespace app {
namespace {

constexpr std::int32_t kStepPitch = 20;
constexpr double kBarColumnsPerPercent = 2.76;

// Keeps the first three characters, then "...", then as much of the end as fits.
base::Str255 ShortenedFileText(base::Str255 text, std::int32_t room) {
  constexpr std::size_t kKept = 3;
  while (gui::TextWidth(text) > room && text.size() > kKept + 3) {
    std::string shortened(text.view());
    if (shortened[kKept] != '.') shortened.insert(kKept, "...");
    shortened.erase(kKept + 3, 1);
    text = shortened;
  }
  return text;
}

}  // namespace

void PaintProgress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const WizardState& w = Wizard();
  const gui::GuiColours& colours = gui::Colours();
  if (const std::uint8_t* mark = gui::SkinImages().progress_mark.get(); mark != nullptr) {
    for (std::int32_t i = 0; i < w.ProgressLine; ++i) {
      gfx::PutImageKeyedClipped(x1 + 15, y1 + kStepPitch * i, mark, colours.SkinKeyColour);
    }
  }
  const base::Str255 file = ShortenedFileText(w.CurrentFileText, (x2 - x1 + 1) - 10);
  gui::DrawText(x1 + 3, y1 + 165, file, colours.TextColour);
  gui::DrawSunkenField(x1, y1 + 178, x2, y2);
  if (w.ProgressTotal == 0) return;

  const double percent = w.ProgressDone / (w.ProgressTotal / 100.0);
  const base::Str255 figure =
      base::IntToText(static_cast<std::int32_t>(std::nearbyint(percent))) + "%";
  const std::int32_t figure_x = x1 + (x2 - x1) / 2;
  gui::DrawTextCentred(figure_x, y1 + 182, figure, colours.TextColour);
  // The bar is the text colour, and the part of the figure under it is white. (Swapping the two
  // colours pixel by pixel would leave the figure's anti-aliased pixels dark on the bar.)
  const std::int32_t bar_end =
      x1 + 2 + static_cast<std::int32_t>(std::nearbyint(percent * kBarColumnsPerPercent));
  if (!gui::PushClipWithin(x1 + 2, y1 + 180, std::min(bar_end, x2 - 2), y2 - 2)) return;
  gfx::FillRectClipped(x1 + 2, y1 + 180, bar_end, y2 - 2, colours.TextColour);
  gui::DrawTextCentred(figure_x, y1 + 182, figure, gfx::Engine().MaxColor);
  gfx::PopClip();
}

}  // namespace app
