#pragma once

// Where a press in a window goes: a title-bar box, the title bar (move), the border (resize) or
// a control of the window's list, whose behaviour runs to its end before DispatchClick returns.
// The main loop hands it the window under the press; modal loops hand it their own window.

#include <cstdint>

#include "gui/window_table.h"

namespace gui {

inline constexpr std::uint16_t kClosedByCloseBox = 255;  // PressResult of the close box

struct DispatchState {
  // 0 at the start of each pass; then the list position of the ResultButton released inside
  // (the first record is 1, every record counts), or kClosedByCloseBox.
  std::uint16_t PressResult = 0;
  bool SoundOn = true;  // refused presses and keys beep
  // Set by a button's procedure: the variable of the entry field of the same window that takes
  // the keyboard when the procedure returns, its text selected as after Tab. Null for none.
  const void* focus_request = nullptr;
};

DispatchState& Dispatch();

// Handles the current press (the held pointer position and ButtonState) in window id.
void DispatchClick(WindowId id);
// The beep of a refused press or key, when sounds are on.
void BeepIfSoundOn();

}  // namespace gui
