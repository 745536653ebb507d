#pragma once

// The wizard: one framed window of 400 x 273 whose list holds five pages (welcome, licence,
// options, progress, finished) stepped through by one page variable; its button procedures; the
// painter of the progress page.

#include <cstdint>

#include "base/rect.h"
#include "base/str255.h"
#include "input/pointer.h"

namespace app {

inline constexpr std::int32_t kWizardWidth = 400;
inline constexpr std::int32_t kWizardHeight = 273;

// Enter presses whatever lies at this point of the wizard window, 80 pixels left of and 10 above
// its bottom-right corner: the right-hand button of every page.
constexpr input::Point DefaultButtonPoint(const base::Rect& wizard) {
  return {wizard.x2 - 80, wizard.y2 - 10};
}

// The host's default destination: the product's folder in the user's home.
base::Str255 DefaultDestination();

void BuildWizard();
// Adds the records of the five pages, in order, to the list being built.
void AddWizardPages();

void StepNext();
void StepBack();
void ConfirmExit();
[[noreturn]] void FinishSetup();
void PaintProgress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

}  // namespace app
