#pragma once

#include <cstdint>

namespace input {

// The program's clock: 55 ms ticks since start-up, from the host's monotonic clock, so it
// neither jumps nor wraps while the program runs.
inline constexpr std::int32_t kTickMs = 55;
// A tick that never comes: no deadline.
inline constexpr std::int32_t kNoDeadline = INT32_MAX;

struct TimingState {
  std::uint64_t start_ms = 0;  // the host's clock at start-up
};

TimingState& Timing();
std::int32_t Ticks();
// How long from now until tick `tick` begins; 0 once it has.
std::uint32_t MillisecondsUntilTick(std::int32_t tick);
// Waits until ms / 55 whole ticks have passed and the tick changes once more, asleep; processes
// no messages meanwhile.
void Delay(std::int32_t ms);

}  // namespace input
