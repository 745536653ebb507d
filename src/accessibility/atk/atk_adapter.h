#pragma once

// The accessibility tree on the desktop's bus: the toolkit's tree (access_tree.h) served as ATK
// objects through the AT-SPI bridge, whose requests are answered from the program's one wait.
// Only the real program links this; nothing starts it unless assistive technology is wanted.

#include <cstdint>

namespace accessibility::atk {

// Where the window's client area lies on the screen and how many screen pixels a surface pixel
// takes; false while there is no window.
using WindowPlacementProc = bool (*)(std::int32_t& x, std::int32_t& y, std::int32_t& scale);

// Whether the desktop says assistive technology is on (the session bus's accessibility status).
// False at once when there is no session bus to ask.
bool DesktopWantsAccessibility();

// Starts the bridge and joins its connection to the wait. False when it could not start (no
// accessibility bus): the program runs on as without it.
bool StartAccessibility(WindowPlacementProc placement);

}  // namespace accessibility::atk
