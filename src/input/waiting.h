#pragma once

// The one place where every loop that waits for the user spends its idle time: the main loop,
// the press feedback and the modal boxes call WaitForInput when a pass found nothing to do, so
// how the program waits is decided here alone. It sleeps in the window system until a message
// comes or the loop's deadline falls due, then lets the messages in.

#include <cstdint>

#include "input/timing.h"

namespace input {

// Waits for the next display message or until tick `deadline` (a Ticks() value) begins, then
// pumps the messages.
void WaitForInput(std::int32_t deadline = kNoDeadline);

}  // namespace input
