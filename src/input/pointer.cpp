/*
 * Keeps the position and buttons from the messages HandlePointerMessage receives and answers the
 * toolkit's button tests from them. ButtonClicked alone consumes state: it takes pressed bits and
 * stamps last_press_tick, which ClickRepeatTick and the injected clicks time against.
 */
#include "input/pointer.h"

#include "base/rect.h"

#include "input/timing.h"
#include "platform/display_bridge.h"

namespace input {

std::int32_t HandlePointerMessage(std::int32_t, std::int32_t x, std::int32_t y,
                                  std::int32_t buttons) {
  auto& p = Pointer();
  // Until SetPointerLimits is called all limits are 0, so every position clamps to (0, 0).
  if (x < p.limit_x1) x = p.limit_x1;
  if (x > p.limit_x2) x = p.limit_x2;
  if (y < p.limit_y1) y = p.limit_y1;
  if (y > p.limit_y2) y = p.limit_y2;
  p.x = x;
  p.y = y;
  const auto now_down = static_cast<std::uint32_t>(buttons);
  // Only buttons down now but not in the previous message are added. E.g. buttons 1 then 0:
  // pressed keeps bit 1 after the release.
  p.pressed |= now_down & ~p.reported;
  p.reported = now_down;
  p.ButtonState = now_down;
  return 0;
}

void GetPointerPos(std::int32_t* x, std::int32_t* y) {
  *x = Pointer().x;
  *y = Pointer().y;
}

void SetPointerLimits(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  auto& p = Pointer();
  p.limit_x1 = x1;
  p.limit_y1 = y1;
  p.limit_x2 = x2;
  p.limit_y2 = y2;
}

bool ButtonClicked(std::uint16_t mask) {
  auto& p = Pointer();
  if (((p.ButtonState | p.pressed) & mask) == 0) return false;
  // The bits are taken before the repeat check, so a press inside the repeat interval is consumed
  // rather than kept: last press at tick 100, called at 102, gives false and drops it.
  p.pressed &= ~static_cast<std::uint32_t>(mask);
  const std::int32_t now = Ticks();
  if (now - p.last_press_tick < kPressRepeatTicks) return false;
  p.last_press_tick = now;
  return true;
}

void ClearButtonState() {
  auto& p = Pointer();
  p.ButtonState = 0;
  p.pressed = 0;
}

std::int32_t ClickRepeatTick(std::uint16_t mask) {
  const auto& p = Pointer();
  return (p.ButtonState & mask) != 0 ? p.last_press_tick + kPressRepeatTicks : kNoDeadline;
}

bool ButtonDown(std::uint16_t mask) {
  return (Pointer().ButtonState & mask) != 0;
}

bool PointerIn(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const auto& p = Pointer();
  return base::Rect{x1, y1, x2, y2}.contains(p.x, p.y);
}

bool CtrlDown() {
  return platform::ModifierDown(platform::kModifierCtrl);
}

bool ShiftDown() {
  return platform::ModifierDown(platform::kModifierLeftShift) ||
         platform::ModifierDown(platform::kModifierRightShift);
}

}  // namespace input
