#pragma once

// Everything the input layer keeps between calls: the clock's origin, the pointer and the
// clicks waiting to be handed in.

#include "input/injected_clicks.h"
#include "input/pointer.h"
#include "input/timing.h"

namespace input {

struct InputState {
  TimingState timing;
  PointerState pointer;
  InjectedClicksState injected_clicks;
};

// Every part back to their start-up values; the tick count starts at 0 now. Needs the platform.
void StartInput();

}  // namespace input
