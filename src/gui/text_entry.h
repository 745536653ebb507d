#pragma once

// The single-line editor that an entry field runs while it has the keyboard: Str255 text, and
// numbers edited as text. It commits on Enter, Tab or a press outside the field and cancels on
// Escape; after Tab or Shift+Tab it answers that the focus should move to the next or previous
// field. While it waits, the caret blinks (4 ticks on, 3 off) and nothing else of the program
// runs.

#include <cstdint>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/control_walker.h"

namespace gui {

// Where the keyboard goes once an edit has ended: Tab asks for the next field, Shift+Tab for the
// previous one, Enter for the window's default button (a caller that has none lets it be).
enum class FocusMove { kStay, kNext, kPrevious, kDefaultButton };

// Edits text in the rectangle (x1, y1)-(x2, y2) in colour on background; text is left as it
// was after Escape. Typing may insert any code 1..255.
FocusMove EditLine(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                   base::Str255& text, gfx::Colour colour, gfx::Colour background);
// A number typed as text: digits, "-" and "$" (hexadecimal). Text that is not a number, or
// does not fit, gives 0.
FocusMove EditInteger(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                      std::int32_t& value, gfx::Colour colour, gfx::Colour background);
FocusMove EditReal(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                   double& value, gfx::Colour colour, gfx::Colour background);

// How the number editors read their text back.
std::int32_t IntegerOfText(const base::Str255& text);
double RealOfText(const base::Str255& text);

// Edits the variable an EditField is bound to with the editor of its type, in black on white
// inside the field's sunken border.
FocusMove EditFieldVariable(const ControlView& field);

}  // namespace gui
