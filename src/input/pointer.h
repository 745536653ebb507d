#pragma once

// The pointer as the display bridge last reported it (clamped to a limit rectangle) and the
// button and modifier tests built on it. The tests read the state as the messages pumped so far
// left it; the loops that wait for the user pump (see waiting.h).

#include <cstdint>

namespace input {

inline constexpr std::uint16_t kLeftButton = 1;
inline constexpr std::uint16_t kRightButton = 2;
inline constexpr std::uint16_t kMiddleButton = 4;
// A held button is reported again only after this many ticks.
inline constexpr std::int32_t kPressRepeatTicks = 4;

struct PointerState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t ButtonState = 0;
  // Buttons pressed since ButtonClicked last took them, released since or not: a quick tap whose
  // press and release arrive together is still a click.
  std::uint32_t pressed = 0;
  std::uint32_t reported = 0;  // the buttons as the last message had them
  std::int32_t last_press_tick = 0;
  std::int32_t limit_x1 = 0;
  std::int32_t limit_y1 = 0;
  std::int32_t limit_x2 = 0;
  std::int32_t limit_y2 = 0;
};

PointerState& Pointer();

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// The pointer's position as the program holds it.
inline Point PointerNow() {
  return {Pointer().x, Pointer().y};
}
// Moves the held position (not the system pointer).
inline void SetPointerNow(Point p) {
  Pointer().x = p.x;
  Pointer().y = p.y;
}

std::int32_t HandlePointerMessage(std::int32_t fourth, std::int32_t x, std::int32_t y,
                                  std::int32_t buttons);
void GetPointerPos(std::int32_t* x, std::int32_t* y);
void SetPointerLimits(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A button of the mask is down, or was pressed since the last call: at most once every
// kPressRepeatTicks.
bool ButtonClicked(std::uint16_t mask);
// The press has been handled: holding the button on does not repeat it.
void ClearButtonState();
// The tick at which ButtonClicked(mask) may answer true again for a button held now;
// kNoDeadline while none of them is held.
std::int32_t ClickRepeatTick(std::uint16_t mask);
bool ButtonDown(std::uint16_t mask);
bool PointerIn(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
bool CtrlDown();
bool ShiftDown();

}  // namespace input
