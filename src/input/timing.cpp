#include "input/timing.h"

#include "platform/backend.h"

namespace input {
namespace {

struct TimingState {
  std::uint64_t start_ms = 0;
};

TimingState& State() {
  static TimingState state;
  return state;
}

}  // namespace

void InitTiming() {
  State().start_ms = platform::Host().ElapsedMilliseconds();
}

std::int32_t Ticks() {
  const std::uint64_t elapsed = platform::Host().ElapsedMilliseconds() - State().start_ms;
  return static_cast<std::int32_t>(elapsed / kTickMs);
}

void Delay(std::int32_t ms) {
  const std::int32_t start = Ticks();
  const std::int32_t whole_ticks = ms / kTickMs;
  while (Ticks() - start <= whole_ticks) platform::Host().Rest();
}

}  // namespace input
