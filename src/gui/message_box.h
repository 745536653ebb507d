#pragma once

// The toolkit's message boxes: a small tool window "Message" with the information icon and the
// text, either a yes-or-no question with the buttons Yes and No, answered with the mouse or the
// Y and N keys, or a notice with one button OK. Nothing is saved under the box; the screen
// beneath is rebuilt from the window table when it closes.

#include <array>
#include <cstdint>

#include "base/str255.h"

namespace gui {

inline constexpr int kMaxMessageLines = 16;

// The box laid out from its text: ";" starts a new line (a final one adds none), widths are
// measured in the regular font. Client coordinates, as the control list takes them.
struct MessageLayout {
  std::array<base::Str255, kMaxMessageLines> lines;
  std::int32_t line_count = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t buttons_top = 0;
};

MessageLayout LayOutMessage(const base::Str255& text);

// The text with its lines broken at spaces (a word wider than the width anywhere in it), so that
// none is wider than width in the regular font.
base::Str255 WrapMessage(const base::Str255& text, std::int32_t width);

// Asks the question and waits for the answer: true for yes. Lines past the sixteenth are not
// shown.
bool AskYesNo(const base::Str255& text);
// Tells the user something and waits until it is taken note of: the OK button, or the O, Enter
// or Escape key.
void ShowMessageOk(const base::Str255& text);

}  // namespace gui
