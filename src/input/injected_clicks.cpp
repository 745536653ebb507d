/*
 * Turns each requested click into three queued pointer messages and gives them one at a time to
 * HandlePointerMessage.
 */
#include "input/injected_clicks.h"

#include "input/pointer.h"

namespace input {

void InjectClick(std::int32_t x, std::int32_t y) {
  auto& pending = InjectedClicks().pending;
  pending.push_back({x, y, 0});
  pending.push_back({x, y, kLeftButton});
  pending.push_back({x, y, 0});
}

std::int32_t InjectedMessageDue() {
  const auto& pending = InjectedClicks().pending;
  if (pending.empty()) return kNoDeadline;
  // A move or release is due at once (tick 0); a press waits for the repeat tick after the last
  // press ButtonClicked took, e.g. last press at tick 100 gives 104.
  return pending.front().buttons != 0 ? Pointer().last_press_tick + kPressRepeatTicks : 0;
}

void DeliverInjectedMessage() {
  auto& pending = InjectedClicks().pending;
  const InjectedMessage message = pending.front();
  pending.pop_front();
  HandlePointerMessage(0, message.x, message.y, message.buttons);
}

}  // namespace input
