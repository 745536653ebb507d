/*
 * Owns the input layer's single state object; the accessors return its parts by reference, and
 * StartInput resets them all before recording the clock origin.
 */
#include "input/input_state.h"

#include "platform/system_services.h"

namespace input {
namespace {

InputState input;

}  // namespace

void StartInput() {
  input = InputState{};
  input.timing.start_ms = platform::ElapsedMilliseconds();
}

TimingState& Timing() {
  return input.timing;
}
PointerState& Pointer() {
  return input.pointer;
}
InjectedClicksState& InjectedClicks() {
  return input.injected_clicks;
}

}  // namespace input
