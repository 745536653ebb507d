#pragma once

// Clicks asked for by something other than the mouse: the accessibility layer acting for a
// screen reader. Each click becomes the pointer messages a real one makes (a move onto the
// point, the press, the release), handed in one per wait, so every loop of the toolkit sees the
// press and then the release exactly as the mouse would give them, and the click is performed by
// whichever loop is running, never from inside the request that asked for it.

#include <cstdint>
#include <deque>

#include "input/timing.h"

namespace input {

struct InjectedMessage {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t buttons = 0;
};

struct InjectedClicksState {
  std::deque<InjectedMessage> pending;
};

InjectedClicksState& InjectedClicks();

// Queues a left click at (x, y), surface pixels.
void InjectClick(std::int32_t x, std::int32_t y);
// The tick from which the next queued message may be handed in: a press waits until a held
// press would repeat, as a second press of the mouse that soon would not count either.
// kNoDeadline when none is queued.
std::int32_t InjectedMessageDue();
// Hands the next queued message to the pointer handler.
void DeliverInjectedMessage();

}  // namespace input
