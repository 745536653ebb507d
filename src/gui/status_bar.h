#pragma once

// The status bar along the bottom of the screen: a black line over a grey strip, an empty left
// field, a divider, and the status text, presented at once. Pop-up lists show their entries'
// hints there.

#include <string_view>

#include "base/str255.h"

namespace gui {

inline constexpr std::string_view kRestingStatusText = "Ready.";

struct StatusBarState {
  base::Str255 StatusText = kRestingStatusText;
};

StatusBarState& StatusBar();

void DrawStatusBar();

}  // namespace gui
