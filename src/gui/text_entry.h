#pragma once

// The single-line editor that an entry field runs while it has the keyboard: Str255 text, and
// numbers edited as text. It commits on Enter, Tab or a press outside the field and cancels on
// Escape; Tab asks DispatchClick for the next or previous field through FocusRequest. While it
// waits, the caret blinks (4 ticks on, 3 off) and nothing else of the program runs.

#include <cstdint>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/control_walker.h"

namespace gui {

struct TextEntryState {
  // The characters typing may insert: every code 1..255 until a number editor narrows it for
  // the length of one edit.
  base::Str255 AllowedChars = AllCharacterCodes();

  static base::Str255 AllCharacterCodes();
};

TextEntryState& TextEntry();

// Edits text in the rectangle (x1, y1)-(x2, y2) in colour on background; text is left as it
// was after Escape.
void EditLine(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
              base::Str255& text, gfx::Colour colour, gfx::Colour background);
// A number typed as text: digits, "-" and "$" (hexadecimal). Text that is not a number, or
// does not fit, gives 0.
void EditInteger(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                 std::int32_t& value, gfx::Colour colour, gfx::Colour background);
void EditReal(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2, double& value,
              gfx::Colour colour, gfx::Colour background);

// How the number editors read their text back.
std::int32_t IntegerOfText(const base::Str255& text);
double RealOfText(const base::Str255& text);

// Edits the variable an EditField is bound to with the editor of its type, in black on white
// inside the field's sunken border.
void EditFieldVariable(const ControlView& field);

}  // namespace gui
