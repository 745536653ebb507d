#include "input/waiting.h"

#include <algorithm>

#include "input/injected_clicks.h"
#include "platform/display_bridge.h"

namespace input {

void WaitForInput(std::int32_t deadline) {
  // A queued click is input already there: no sleep once it is due, one of its messages per
  // pass; until then it is one more deadline.
  const std::int32_t injected = InjectedMessageDue();
  if (injected != kNoDeadline && Ticks() >= injected) {
    platform::PumpMessages();
    DeliverInjectedMessage();
    return;
  }
  deadline = std::min(deadline, injected);
  const std::int32_t timeout =
      deadline == kNoDeadline ? -1 : static_cast<std::int32_t>(MillisecondsUntilTick(deadline));
  platform::WaitForMessage(timeout);
  platform::PumpMessages();
}

}  // namespace input
