#include "input/timing.h"

#include "platform/system_services.h"

namespace input {
namespace {

TimingState timing;

}  // namespace

TimingState& Timing() {
  return timing;
}

void InitTiming() {
  timing = TimingState{};
  timing.start_ms = platform::ElapsedMilliseconds();
}

std::int32_t Ticks() {
  const std::uint64_t elapsed = platform::ElapsedMilliseconds() - timing.start_ms;
  return static_cast<std::int32_t>(elapsed / kTickMs);
}

void Delay(std::int32_t ms) {
  const std::int32_t start = Ticks();
  const std::int32_t whole_ticks = ms / kTickMs;
  while (Ticks() - start <= whole_ticks) platform::Rest();
}

}  // namespace input
