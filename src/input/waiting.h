#pragma once

// The one place where every loop that waits for the user spends its idle time: the main loop,
// the press feedback and the modal boxes all call WaitForInput once per pass, so how the program
// waits (pumping, resting, blocking) is decided here alone.

namespace input {

// Lets pending display messages reach the pointer state and the key queue.
void WaitForInput();

}  // namespace input
