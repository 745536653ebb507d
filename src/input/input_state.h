#pragma once

// Everything the input layer keeps between calls: the clock's origin and the pointer.

#include "input/pointer.h"
#include "input/timing.h"

namespace input {

struct InputState {
  TimingState timing;
  PointerState pointer;
};

// Both parts back to their start-up values; the tick count starts at 0 now. Needs the platform.
void StartInput();

}  // namespace input
