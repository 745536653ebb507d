#include "gui/redraw.h"

#include <algorithm>
#include <utility>

#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/offscreen.h"
#include "gui/control_painters.h"
#include "gui/control_painting.h"
#include "gui/gui_colours.h"
#include "gui/tile_image.h"
#include "gui/window_flags.h"

namespace gui {
namespace {

// The rectangle a window occupies on screen: a rolled-up window only its title strip.
base::Rect ShownRect(const WindowRecord& w) {
  base::Rect r = w.rect;
  if (w.rolledUp != 0) r.y2 = r.y1 + kRolledUpHeight;
  return r;
}

// Where to draw a rectangle of the screen: straight onto the surface, or, when windows in
// front cover part of it, into an off-screen buffer of its size that is then copied through a
// mask of those windows, so that the covered pixels stay as they are.
//
// Dithering follows the parity of x + y, so the buffer starts one column early (a column the mask
// keeps off the screen) when the rectangle's corner has an odd sum: every pixel is then dithered
// as it would be on the screen, covered or not.
struct Composition {
  base::Rect screen;
  base::Rect target;  // the drawing rectangle: the screen one, or the buffer's
  bool masked = false;
  std::int32_t shift = 0;  // the buffer's extra first column
};

Composition StartComposition(const base::Rect& screen) {
  return {screen, screen, false, 0};
}

void Cover(Composition& c, const base::Rect& r) {
  const base::Rect& s = c.screen;
  if (!c.masked) {
    c.shift = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(s.x1) + static_cast<std::uint32_t>(s.y1)) & 1);
    gfx::CreateMask(s.width() + c.shift, s.height());
    if (c.shift != 0) gfx::FillMask(0, 0, 0, s.height() - 1, 255);
    c.masked = true;
  }
  gfx::FillMask(r.x1 - s.x1 + c.shift, r.y1 - s.y1, r.x2 - s.x1 + c.shift, r.y2 - s.y1, 255);
}

// Makes the drawing target ready. False when the buffer cannot be had: nothing may be drawn.
bool BeginDrawing(Composition& c) {
  if (!c.masked) return true;
  if (!gfx::BeginOffscreen(c.screen.width() + c.shift, c.screen.height())) {
    gfx::FreeMask();
    return false;
  }
  c.target = {c.shift, 0, c.shift + c.screen.width() - 1, c.screen.height() - 1};
  return true;
}

void FinishDrawing(const Composition& c) {
  if (!c.masked) return;
  gfx::PutOffscreenMasked(c.screen.x1 - c.shift, c.screen.y1);
  gfx::EndOffscreen();
  gfx::FreeMask();
}

// Fills the target with the Desktop background. The tile stays anchored at the Desktop's
// top-left corner wherever the target lies; origin is where the screen's (0, 0) lands in it.
void PaintBackground(const base::Rect& target, std::int32_t origin_x, std::int32_t origin_y) {
  const GuiColours& colours = Colours();
  if (colours.DesktopTile == nullptr) {
    gfx::FillRectClipped(target.x1, target.y1, target.x2, target.y2, colours.DesktopColour);
    return;
  }
  const base::Rect& desktop = Windows().Desktop;
  TileImageAnchored(target.x1, target.y1, target.x2, target.y2, desktop.x1 + origin_x,
                    desktop.y1 + origin_y, colours.DesktopTile);
}

void PresentIfShown(const base::Rect& r, Presenting presenting) {
  if (presenting == Presenting::kShow) gfx::PresentRect(r.x1, r.y1, r.x2, r.y2);
}

void DrawWindowInto(WindowId id, const base::Rect& d) {
  auto& r = Redraw();
  if (id == r.DraggedWindow && r.CaptureDragImage) {
    PaintWindow(id, d.x1, d.y1, d.x2, d.y2);
    // Only a look painted whole can be captured; a window reaching past the clip is painted
    // afresh at every step instead.
    if (gfx::Engine().Clip.contains(d)) {
      // Sized here from what was painted, so the copy can never run past the block.
      r.DragImage.resize(gfx::ImageSize(d.x1, d.y1, d.x2, d.y2));
      gfx::GetImage(d.x1, d.y1, d.x2, d.y2, r.DragImage.data());
    }
    r.CaptureDragImage = false;
  } else if (id == r.DraggedWindow && !r.DragImage.empty()) {
    gfx::PutImageClipped(d.x1, d.y1, r.DragImage.data());
  } else {
    PaintWindow(id, d.x1, d.y1, d.x2, d.y2);
  }
}

// The windows that reach into the region, from the back to the front.
std::vector<WindowId> BackToFront(const base::Rect& region) {
  std::vector<WindowId> ids;
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    if (IsVisible(id) && !IsReservedRecord(id) && ShownRect(Window(id)).overlaps(region)) {
      ids.push_back(id);
    }
  }
  std::stable_sort(ids.begin(), ids.end(), [](WindowId a, WindowId b) {
    return IsInFront(Window(b), Window(a)) && !IsInFront(Window(a), Window(b));
  });
  return ids;
}

// Everything in the region is drawn anew, so the windows can simply be painted over each other
// from the back to the front, inside the region, with no off-screen composition.
void RebuildRegion(const base::Rect& region) {
  PaintBackground(region, 0, 0);
  if (!PushClipWithin(region.x1, region.y1, region.x2, region.y2)) return;
  for (const WindowId id : BackToFront(region)) DrawWindowInto(id, ShownRect(Window(id)));
  gfx::PopClip();
}

}  // namespace

void RepaintWindow(WindowId id, Presenting presenting) {
  // A pop-up list's record only holds its place: the list paints itself.
  if (!IsVisible(id) || IsReservedRecord(id)) return;
  const WindowRecord& w = Window(id);
  const base::Rect shown = ShownRect(w);
  Composition composition = StartComposition(shown);
  for (WindowId other = 1; other <= kMaxWindows; ++other) {
    const WindowRecord& o = Window(other);
    if (other == id || !IsVisible(other) || !IsInFront(o, w)) continue;
    if (const base::Rect covering = ShownRect(o); covering.overlaps(shown))
      Cover(composition, covering);
  }
  if (BeginDrawing(composition)) {
    DrawWindowInto(id, composition.target);
    FinishDrawing(composition);
  }
  PresentIfShown(shown, presenting);
}

void RedrawRegion(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  auto& r = Redraw();
  const bool below_only = std::exchange(r.BelowOnlyRedraw, false);
  const base::Rect& desktop = Windows().Desktop;
  const base::Rect region = base::Rect{x1, y1, x2, y2}.intersect(desktop);
  if (region.empty()) return;

  if (!below_only) {
    RebuildRegion(region);
    gfx::PresentRect(region.x1, region.y1, region.x2, region.y2);
    return;
  }
  // While a window is dragged only what lies below it changes; the windows in front of it keep
  // their pixels and the dragged one is copied from its captured look.
  const WindowRecord& moved = Window(r.MovedWindow);
  const bool below_moved = !IsTool(moved);
  DrawDesktopAround(region.x1, region.y1, region.x2, region.y2, Presenting::kHold);
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    const WindowRecord& w = Window(id);
    if (!IsVisible(id) || IsReservedRecord(id) || !ShownRect(w).overlaps(region)) continue;
    if (below_moved && (IsTool(w) || w.layer > moved.layer)) continue;
    RepaintWindow(id, Presenting::kHold);
  }
  gfx::PresentRect(region.x1, region.y1, region.x2, region.y2);
}

void RedrawDesktop() {
  const base::Rect& d = Windows().Desktop;
  RedrawRegion(d.x1, d.y1, d.x2, d.y2);
}

void DrawDesktopAround(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       Presenting presenting) {
  const base::Rect area = {x1, y1, x2, y2};
  if (area.empty()) return;
  Composition composition = StartComposition(area);
  for (WindowId id = 1; id <= kMaxWindows; ++id) {
    if (!IsVisible(id)) continue;
    if (const base::Rect shown = ShownRect(Window(id)); shown.overlaps(area))
      Cover(composition, shown);
  }
  if (BeginDrawing(composition)) {
    const base::Rect& target = composition.target;
    PaintBackground(target, target.x1 - area.x1, target.y1 - area.y1);
    FinishDrawing(composition);
  }
  PresentIfShown(area, presenting);
}

}  // namespace gui
