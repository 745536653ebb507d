#include "gui/control_behaviours.h"

namespace gui {

void TrackSpinField(const ControlView&, WindowId) {}

void TrackSlider(const ControlView&, WindowId) {}

void OpenDropDown(const ControlView&, WindowId) {}

void ScrollBarTrack(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int16_t&,
                    std::int16_t, std::int16_t&, WindowId, ScrollRepaintProc) {}

}  // namespace gui
