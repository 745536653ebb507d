#pragma once

// The behaviours of the controls that follow the pointer or open something of their own: spin
// fields, sliders, drop-down fields and scroll bars. DispatchClick runs them on a hit and repaints
// afterwards as each kind requires. Each follows the press until the release and leaves its result
// in the variable its record points to, clamped to the control's range.

#include <cstdint>

#include "gui/control_walker.h"
#include "gui/text_entry.h"
#include "gui/window_table.h"

namespace gui {

// Repaints a window during a scroll-bar drag; null repaints the whole window and presents it.
using ScrollRepaintProc = void (*)(WindowId id);

// The arrow boxes step the value, a press elsewhere types a new one; the editor's answer on
// where the keyboard goes next comes back.
FocusMove TrackSpinField(const ControlView& field, WindowId id);
// A press near the thumb drags it; elsewhere the thumb jumps under the pointer.
void TrackSlider(const ControlView& slider, WindowId id);
// Arrow boxes step (and repeat, faster and faster, while held), the track pages by 15 units,
// the thumb drags. A bar whose position is past its maximum, or whose range is empty, ignores
// the press.
void ScrollBarTrack(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t& position, std::int32_t minimum, std::int32_t& maximum,
                    WindowId id, ScrollRepaintProc repaint);

}  // namespace gui
