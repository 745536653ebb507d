#pragma once

// The keyboard's way through a window's controls. Tab and Shift+Tab move the focus over the
// enabled buttons, entry fields, check boxes and scroll bars of the shown page in reading order
// (top to bottom, then left to right), round and round; the focused control wears a dotted
// rectangle, a focused field edits at once. Space presses the focused button or flips the
// focused check box; the scrolling keys and the wheel move a scroll bar. Nothing has the focus
// until the first Tab, and a page that opens starts again with none.

#include <cstdint>

#include "gui/control_walker.h"
#include "gui/window_table.h"

namespace gui {

struct FocusState {
  WindowId window = 0;        // 0: no control has the focus
  std::int32_t position = 0;  // the focused record's place in the window's list
};

FocusState& Focus();

// Whether the control takes the focus: an enabled button, entry field, check box or scroll bar.
bool Focusable(const ControlView& control);

// No control has the focus any more; the caller repaints.
void DropFocus();

enum class FocusKeyAnswer {
  kIgnored,       // not a key of the focus
  kTaken,         // done
  kDefaultButton  // the focused field's edit ended with Enter: the caller presses its default
};

// Acts on one key for window id: a whole key code as PutKey takes it (key_codes.h).
FocusKeyAnswer HandleFocusKey(WindowId id, std::uint32_t key);

// Turns window id's scroll bar (the focused one, else the first of the page) by the wheel:
// three lines a notch, positive notches towards the start.
void ScrollByWheel(WindowId id, std::int32_t notches);

// The dotted rectangle, drawn after the control in window id when it has the focus.
void DrawFocusMark(WindowId id, const ControlView& control);

}  // namespace gui
