#pragma once

// The single-line editor that an entry field runs while it has the keyboard: Str255 text, and
// numbers edited as text. It commits on Enter, Tab or a press outside the field and cancels on
// Escape; Tab asks DispatchClick for the next or previous field through FocusRequest.
//
// Not interactive yet: an edit ends at once and leaves the value as it is.

#include <cstdint>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/control_walker.h"

namespace gui {

void EditLine(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
              base::Str255& text, gfx::Colour colour, gfx::Colour background);
void EditInteger(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                 std::int32_t& value, gfx::Colour colour, gfx::Colour background);
void EditReal(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2, double& value,
              gfx::Colour colour, gfx::Colour background);

// Edits the variable an EditField is bound to with the editor of its type, in black on white
// inside the field's sunken border.
void EditFieldVariable(const ControlView& field);

}  // namespace gui
