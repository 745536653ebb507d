/*
 * Derives the 55 ms tick clock from the host's milliseconds and the origin StartInput stores.
 */
#include "input/timing.h"

#include "platform/system_services.h"

namespace input {
std::int32_t Ticks() {
  const std::uint64_t elapsed = platform::ElapsedMilliseconds() - Timing().start_ms;
  return static_cast<std::int32_t>(elapsed / kTickMs);
}

std::uint32_t MillisecondsUntilTick(std::int32_t tick) {
  const std::uint64_t begins = Timing().start_ms + static_cast<std::uint64_t>(tick) * kTickMs;
  const std::uint64_t now = platform::ElapsedMilliseconds();
  return begins > now ? static_cast<std::uint32_t>(begins - now) : 0;
}

void Delay(std::int32_t ms) {
  // Delay(100) at tick 7 ends at tick 9: one whole tick for 100 / 55, one more so the partly gone
  // tick does not count.
  const std::int32_t end = Ticks() + ms / kTickMs + 1;
  while (Ticks() < end) platform::Sleep(MillisecondsUntilTick(end));
}

}  // namespace input
