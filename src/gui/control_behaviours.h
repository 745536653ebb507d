#pragma once

// The behaviours of the controls that follow the pointer or open something of their own: spin
// fields, sliders, drop-down fields and scroll bars. DispatchClick runs them on a hit and repaints
// afterwards as each kind requires.
//
// Not interactive yet: each takes the press and leaves its variable as it is.

#include <cstdint>

#include "gui/control_walker.h"
#include "gui/window_table.h"

namespace gui {

// Repaints a window during a scroll-bar drag; null repaints the whole window.
using ScrollRepaintProc = void (*)(WindowId id);

// The arrow boxes step the value, a press elsewhere types a new one.
void TrackSpinField(const ControlView& field, WindowId id);
void TrackSlider(const ControlView& slider, WindowId id);
void OpenDropDown(const ControlView& drop_down, WindowId id);
void ScrollBarTrack(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int16_t& position, std::int16_t minimum, std::int16_t& maximum,
                    WindowId id, ScrollRepaintProc repaint);

}  // namespace gui
