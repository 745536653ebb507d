#pragma once

// The status bar along the bottom of the screen: a black line over a grey strip, an empty left
// field, a divider, and the status text (Popup().StatusText), presented at once.

namespace gui {

void DrawStatusBar();

}  // namespace gui
