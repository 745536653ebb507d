#include "gui/track_press.h"

#include <vector>

#include "base/rect.h"
#include "gfx/display.h"
#include "gui/bevels.h"
#include "gui/redraw.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "input/waiting.h"

namespace gui {
namespace {

// Long enough for the pressed look to be seen even after the quickest click.
constexpr std::int32_t kPressedLookMs = 100;

// The windows in front of the pressed one are painted again over the pressed look.
void RepaintWindowsInFront(const base::Rect& pressed, WindowId window) {
  const WindowRecord& dispatched = Window(window);
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    const WindowRecord& w = Window(id);
    if (&w == &dispatched || !IsVisible(id) || !IsInFront(w, dispatched)) continue;
    if (w.rect.overlaps(pressed)) RepaintWindow(id, Presenting::kHold);
  }
}

}  // namespace

bool TrackPress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                WindowId window) {
  const base::Rect pressed = {x1, y1, x2, y2};
  // Only what lies on the surface can be saved and shown.
  base::Rect saved_area = pressed;
  const bool on_surface = gfx::ClipToCurrent(saved_area);
  std::vector<std::uint8_t> saved;
  if (on_surface) {
    saved.resize(gfx::ImageSize(saved_area.x1, saved_area.y1, saved_area.x2, saved_area.y2));
    gfx::GetImage(saved_area.x1, saved_area.y1, saved_area.x2, saved_area.y2, saved.data());
  }
  DrawSunkenBevel(x1, y1, x2, y2);
  RepaintWindowsInFront(pressed, window);
  if (on_surface) gfx::PresentRect(saved_area.x1, saved_area.y1, saved_area.x2, saved_area.y2);
  input::Delay(kPressedLookMs);

  while (input::ButtonDown(input::kLeftButton)) input::WaitForInput();

  if (on_surface) {
    gfx::PutImage(saved_area.x1, saved_area.y1, saved.data());
    gfx::PresentRect(saved_area.x1, saved_area.y1, saved_area.x2, saved_area.y2);
  }
  const bool released_inside = input::PointerIn(x1, y1, x2, y2);
  input::Delay(kPressedLookMs);
  return released_inside;
}

}  // namespace gui
