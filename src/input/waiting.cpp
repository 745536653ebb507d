#include "input/waiting.h"

#include "platform/display_bridge.h"

namespace input {

void WaitForInput(std::int32_t deadline) {
  const std::int32_t timeout =
      deadline == kNoDeadline ? -1 : static_cast<std::int32_t>(MillisecondsUntilTick(deadline));
  platform::WaitForMessage(timeout);
  platform::PumpMessages();
}

}  // namespace input
