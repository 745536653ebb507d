#pragma once

// The painters behind PaintWindow: one per control kind, and the helpers they share.

#include <cstdint>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/control_walker.h"
#include "gui/painter_basics.h"
#include "gui/window_table.h"

namespace gui {

// Paints one shown record that is not a Page; kinds that draw nothing are skipped.
void PaintControl(const ControlView& control, const PaintTarget& target);

void DrawButton(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                const base::Str255& caption, gfx::Colour colour, std::uint16_t flags);
void DrawSlider(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t value,
                std::int16_t minimum, std::int16_t maximum);
void DrawRadioButton(std::int32_t x, std::int32_t y, const base::Str255& text, bool selected,
                     std::uint16_t flags);
// Where a Slider's thumb stands, in pixels right of x1 (0 for an empty range).
std::int32_t SliderThumbOffset(std::int32_t x1, std::int32_t x2, std::int32_t value,
                               std::int32_t minimum, std::int32_t maximum);

}  // namespace gui
