#pragma once

// The pop-up hint shown when the pointer has rested: the texts of the title-bar boxes, the
// window's title over its title bar, and the Hint and HintRef records of its control list. A
// ";" in a hint text starts a new line. The hint is drawn over the screen in a black-edged
// gradient box with a shadow and taken away again, pixels restored, as soon as the user acts.

#include <cstdint>

#include "base/str255.h"

namespace gui {

// Texts of the title-bar boxes.
inline constexpr const char* kCloseBoxHint = "Close window.";
inline constexpr const char* kMaximizeBoxHint = "Maximize window.";
inline constexpr const char* kRestoreBoxHint = "Restore window.";
inline constexpr const char* kMinimizeBoxHint = "Minimize window.";

// Shows the hints for the point under the pointer, each until the pointer moves, a button is
// held or a key waits; none of these is consumed. Returns at once where there is no hint.
void ShowHint();

}  // namespace gui
